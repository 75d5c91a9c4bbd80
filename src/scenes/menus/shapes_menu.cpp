// Scene 57: the shapes train.
#include "scenes/menus/trains.h"

namespace scenes {

// Passes BuildTrain a fixed description of this menu; each car's colour completes both a
// menu/wagon- and a menu/wheel- picture name, so a new colour needs both pictures.
void BuildShapesMenu(engine::Scene& scene) {
  // Eight cars give lround(360 * 7 / 115) = 22 wheel slots, so the camera and hill shrink to 16 /
  // 22, about 0.73; adding or removing a car changes that scale and the cars' size.
  BuildTrain(scene, {.menu = SceneId::ShapesMenu,
                     .category = MenuCategory::Shapes,
                     .world = "shapes",
                     .music = "shapes",
                     .cars = {{SceneId::Silhouettes, "shapes/circle.2", "green"},
                              {SceneId::Pizza, "pizza/base", "orange"},
                              {SceneId::Robots, "robots/robot-blue", "blue"},
                              {SceneId::ShapeSorting, "wooden/sorter", "purple"},
                              {SceneId::ShapeVehicles, "vehicles/car-yellow", "yellow"},
                              {SceneId::WoodenForms, "wooden/block.1-red", "pink"},
                              {SceneId::Pairs, "menu/game-pairs", "green"},
                              {SceneId::Buildings, "buildings/castle-tower", "red"}}});
}

}  // namespace scenes
