// The scenes of this family, in scene-number order.
#include "scenes/classic/classic.h"
#include "scenes/families.h"

namespace scenes {

std::vector<SceneEntry> ClassicScenes() {
  return {{SceneId::Silhouettes, "Shapes", BuildShapes},           {SceneId::Aeroplane, "Airplane", BuildAeroplane},
          {SceneId::GoodNight, "Good Night", BuildGoodNight},      {SceneId::Pizza, "Pizza", BuildPizza},
          {SceneId::FruitBasket, "FruitBasket", BuildFruitBasket}, {SceneId::FoodMenu, "FoodMenu", BuildFoodMenu}};
}

}  // namespace scenes
