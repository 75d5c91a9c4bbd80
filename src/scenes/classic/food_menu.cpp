// Scene 7: a kitchen counter with a small and a big placemat under a shelf of crockery; each level
// brings the same food on a small and on a big plate, and each plate goes onto the mat of its size.
#include <array>

#include "games/classic/food_menu/food_menu_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"

namespace scenes {
namespace {

constexpr std::array<const char*, 6> Foods{"pizza", "hamburger", "spaghetti", "pancakes", "birthday-cake", "sandwich"};
/// A big plate (about 6.4 units across) at either spawn stays on screen at 4:3 and clear of the mats.
constexpr std::array<engine::Vec2, 2> SpawnAt{{{-8.7f, -1.7f}, {8.7f, -1.7f}}};
/// The mats: "0" takes the small plate, "1" the big one.
constexpr std::array<engine::Vec2, 2> MatAt{{{-3.0f, -2.1f}, {2.55f, -2.1f}}};
constexpr std::array<float, 2> MatScale{1.15f, 1.8f};
/// The wall shelf between the window and the lamp.
constexpr engine::Vec2 ShelfAt{-0.3f, 3.3f};
constexpr float Z = 1;
constexpr int MatOrder = -15;
constexpr int DishOrder = -9;

}  // namespace

void BuildFoodMenu(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::BigSmallMenu, .backdrop = "kitchen", .music = "bigsmall", .words = {}});

  stage.Picture("foodmenu/shelf", {.at = ShelfAt, .z = Z, .order = kit::Order::Scenery});

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game11::TableSprite>();
  levels.setSize = 2;
  for (const char* food : Foods) {
    const engine::SpritePtr dish = Stage::Sprite(std::string("foodmenu/dish-") + food);
    levels.sets.push_back(dish);
    levels.sets.push_back(dish);
  }

  engine::Object& dish = stage.Template("Dish", std::string("foodmenu/dish-") + Foods[0], Pick::Box);
  if (auto* r = dish.Get<engine::SpriteRenderer>()) r->sortingOrder = DishOrder;

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game11::SceneController>();
  for (size_t i = 0; i < MatAt.size(); ++i) {
    engine::Object& mat = stage.Picture(
        "foodmenu/mat", {.at = MatAt[i], .z = Z, .order = MatOrder, .scale = MatScale[i], .name = std::to_string(i)});
    controller.hidenObjects.emplace_back(&mat.transform());
    controller.parentPosition.emplace_back(
        &stage.Empty("Spawn" + std::to_string(i), {.at = SpawnAt[i], .z = Z}).transform());
  }
  controller.parentPrefab = dish.transform();
  controller.HowToPlay = basics.hand;
  controller.partyTransfrom = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
