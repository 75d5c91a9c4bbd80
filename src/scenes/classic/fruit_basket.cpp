// Scene 6: four baskets of four colours in the park; three fruits a level wait in front of
// them, and each fruit goes into the basket of its colour, which then shows it.
#include <array>

#include "games/classic/fruit_basket/fruit_basket_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"

namespace scenes {
namespace {

/// A basket: its colour id, its picture's colour and where it stands.
struct Basket {
  // The same numbering as the colour ids in colour_pens.cpp, where 3 is blue; no basket here has
  // that colour, so the ids skip from 2 to 4.
  int id;
  const char* colour;
  float x;
};
// The order is left to right on screen, 5.4 units apart, and not by id: yellow (2) stands before
// green (1).
constexpr std::array<Basket, 4> Baskets{
    {{0, "red", -8.1f}, {2, "yellow", -2.7f}, {1, "green", 2.7f}, {4, "orange", 8.1f}}};
constexpr float BasketY = -2.4f;
constexpr float BasketScale = 1.05f;
/// A fruit of the table: its picture and its colour id.
struct Fruit {
  const char* picture;
  int colour;
};
// Read in threes, one three a level, which makes four levels. The colours within a three differ,
// so no two of its fruits share a basket: the second is 4, 0, 2. Keep this when adding or moving
// rows.
constexpr std::array<Fruit, 12> Fruits{{{"red-apple", 0},
                                        {"banana", 2},
                                        {"pear", 1},
                                        {"tangerine", 4},
                                        {"strawberry", 0},
                                        {"lemon", 2},
                                        {"green-apple", 1},
                                        {"peach", 4},
                                        {"cherries", 0},
                                        {"kiwi-fruit", 1},
                                        {"banana", 2},
                                        {"tangerine", 4}}};
// Each start lies midway between two neighbouring baskets: -5.4 is halfway from -8.1 to -2.7.
constexpr std::array<engine::Vec2, 3> Starts{{{-5.4f, -5.4f}, {0.0f, -5.4f}, {5.4f, -5.4f}}};
constexpr float Z = 1;
constexpr int BasketOrder = -10;

}  // namespace

void BuildFruitBasket(engine::Scene& scene) {
  Stage stage(scene);
  // The words are the ids of the four baskets, so a basket of a new colour needs its id here too.
  const kit::Game basics = kit::GameBasics(
      stage, {.menu = SceneId::ColorsMenu, .backdrop = "park", .music = "colors", .words = {"0", "1", "2", "4"}});

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game9::TableSprite>();
  // Taken from the starts, so that each fruit of a level has a place; the length of Fruits must
  // stay a multiple of it.
  levels.setSize = static_cast<int>(Starts.size());
  for (const Fruit& f : Fruits)
    levels.sets.push_back({.sprite = Stage::Sprite(std::string("basket/fruit-") + f.picture + ".sticker"),
                           .toChange = Stage::Sprite(std::string("basket/basket-with-") + f.picture),
                           .color = f.colour});

  engine::Object& fruit =
      stage.Template("Fruit", std::string("basket/fruit-") + Fruits[0].picture + ".sticker", Pick::Circle);

  // Stays inactive until the last statement, when the controller's lists and references are
  // filled.
  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game9::SceneController>();
  for (const Basket& b : Baskets) {
    // The object's name carries the colour id, "2" for the yellow basket, in the same numbering as
    // the color of the table's sets.
    engine::Object& basket = stage.Picture(
        std::string("basket/basket-") + b.colour,
        {.at = {b.x, BasketY}, .z = Z, .order = BasketOrder, .scale = BasketScale, .name = std::to_string(b.id)});
    controller.plaseObjectsTransform.emplace_back(&basket.transform());
  }
  for (size_t i = 0; i < Starts.size(); ++i)
    controller.positions.emplace_back(&stage.Empty("Start" + std::to_string(i), {.at = Starts[i], .z = Z}).transform());
  controller.drugObjectPrefab = fruit.transform();
  controller.HowToPlay = basics.hand;
  controller.partyTransfrom = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
