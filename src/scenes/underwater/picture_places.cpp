// Scene 30: on the reef three rocks carry the pale shades of counted groups; the child puts each
// card of sea creatures onto the shade of the same group, and the rock wobbles. Groups of the same
// creature differ only in their count. Five levels, from one to three up to eight to ten.
#include <string>
#include <vector>

#include "games/numbers_puzzles_cards/picture_places/picture_places_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

struct Group {
  const char* thing;
  int n;
};
/// The cards of each level, in table order, and the rocks left to right.
const std::vector<std::vector<Group>> Cards = {{{"fish", 1}, {"fish", 2}, {"crab", 3}},
                                               {{"shell", 4}, {"octopus", 3}, {"shell", 2}},
                                               {{"crab", 5}, {"blowfish", 6}, {"crab", 4}},
                                               {{"fish", 7}, {"fish", 6}, {"shell", 8}},
                                               {{"octopus", 9}, {"crab", 8}, {"octopus", 10}}};
const std::vector<std::vector<int>> RockOrder = {{2, 0, 1}, {1, 2, 0}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
constexpr float Gap = 7.2f;
constexpr float RockY = 0.2f;
constexpr float RockScale = 1.2f;
constexpr float PlaceAbove = 2.2f;   // on the rock, in its units
constexpr float PlaceScale = 1.25f;  // of the rock's size
constexpr float SlotY = -3.9f;
constexpr float CardScale = 1.15f;  // the cards grow to 1.3 times this, the places' size

}  // namespace

void BuildPicturePlaces(engine::Scene& scene) {
  Stage stage(scene);
  std::vector<sea::Spoken> spoken;
  for (const auto& level : Cards)
    for (const Group& g : level) spoken.push_back({Stage::Sprite(sea::Count(g.thing, g.n))->name, sea::Word(g.n)});
  const kit::Game basics = sea::Basics(stage, sea::Corner::Reef, spoken);

  engine::Object& levels = stage.Empty("Levels");
  for (size_t k = 0; k < Cards.size(); ++k) {
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform(), .active = false});
    for (size_t i = 0; i < RockOrder[k].size(); ++i) {
      const Group& g = Cards[k][static_cast<size_t>(RockOrder[k][i])];
      engine::Object& rock = stage.Picture("underwater/rock", {.at = {Gap * (static_cast<float>(i) - 1), RockY},
                                                               .order = kit::Order::Board,
                                                               .scale = RockScale,
                                                               .parent = &level.transform()});
      stage.Picture(sea::Group(g.thing, g.n), {.at = {0, PlaceAbove},
                                               .order = kit::Order::Hollow,
                                               .scale = PlaceScale,
                                               .parent = &rock.transform(),
                                               .name = Stage::Sprite(sea::Count(g.thing, g.n))->name});
    }
  }

  std::vector<engine::Ref<engine::Transform>> slots;
  for (int i = 0; i < 3; ++i)
    slots.emplace_back(
        &stage.Empty("Slot_" + std::to_string(i), {.at = {Gap * static_cast<float>(i - 1), SlotY}}).transform());
  engine::Object& card = stage.Template("Card", sea::Count("fish", 1), Pick::Box);
  card.transform().localScale = engine::Vec3(CardScale);
  card.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item;

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Underwater::Game10::TableSprite>();
  table.setSize = 3;
  for (const auto& level : Cards)
    for (const Group& g : level) table.sets.push_back(Stage::Sprite(sea::Count(g.thing, g.n)));
  auto& controller = game.Add<Underwater::Game10::SceneController>();
  controller.LevelsTransform = levels.transform();
  controller.plasesPtransfroms = slots;
  controller.druagObjectPrefab = card.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
