// The scenes of this family, in scene-number order.
#include "scenes/families.h"
#include "scenes/menus/menus.h"
#include "scenes/menus/trains.h"

namespace scenes {

// Builds the table that ties each menu's scene id to a scene name and to the function that fills
// the scene. The name is a string of its own and need not match the id: OlderTapMenu is listed as
// "ClassicMenu".
std::vector<SceneEntry> MenuScenes() {
  return {{SceneId::OlderTapMenu, "ClassicMenu", BuildOlderTapMenu},
          {SceneId::PuzzleMenu, "PuzzleMenu", BuildPuzzleMenu},
          {SceneId::NumbersMenu, "NumbersMenu", BuildNumbersMenu},
          {SceneId::MainMenu, "MainMenu", BuildMainMenu},
          {SceneId::AnimalHousesMenu, "AnimalHousesMenu", BuildAnimalHousesMenu},
          {SceneId::FlashCardsMenu, "FlashCardsMenu", BuildFlashCardsMenu},
          {SceneId::ColorsMenu, "ColorsMenu", BuildColorsMenu},
          {SceneId::ShapesMenu, "ShapesMenu", BuildShapesMenu},
          {SceneId::BigSmallMenu, "BigSmallMenu", BuildBigSmallMenu},
          {SceneId::ContactForm, "ContactForm", BuildContactForm}};
}

}  // namespace scenes
