// The scenes of this family, in scene-number order.
#include "scenes/families.h"
#include "scenes/shapes_sizes/shapes_sizes.h"

namespace scenes {

// Lists the shape and size scenes as rows of id, title and builder, without running a builder.
std::vector<SceneEntry> ShapeAndSizeScenes() {
  // Robots is scene 58 and Pool, five rows later, is scene 64, so a row's position does not give
  // its number.
  return {{SceneId::Robots, "Robots", BuildRobots},
          {SceneId::ShapeSorting, "ShapeSorting", BuildShapeSorting},
          {SceneId::ShapeVehicles, "ShapeVehicles", BuildShapeVehicles},
          {SceneId::WoodenForms, "WoodenForms", BuildWoodenForms},
          {SceneId::VehiclesBySize, "VehiclesBySize", BuildVehiclesBySize},
          {SceneId::Pool, "Pool", BuildPool},
          {SceneId::Sandwich, "Sandwich", BuildSandwich},
          {SceneId::School, "School", BuildSchool}};
}

}  // namespace scenes
