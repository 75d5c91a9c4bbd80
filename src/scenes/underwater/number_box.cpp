// Scene 23: by the wreck a fox walks along the sea floor past crates of gems. Each level shows
// three crates over three places and one numeral card; the card goes on the place under the crate
// of its count, and that crate jumps and rocks. Six levels, from one to three up to eight to ten.
#include <vector>

#include "games/numbers_puzzles_cards/number_box/number_box_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

struct BoxLevel {
  std::vector<int> crates;  // left to right
  int card;
};
const std::vector<BoxLevel> Levels = {{{1, 2, 3}, 1}, {{3, 2, 4}, 4}, {{4, 6, 5}, 5},
                                      {{8, 6, 7}, 8}, {{7, 9, 8}, 9}, {{10, 8, 9}, 10}};
constexpr float Gap = 6.2f;
constexpr float CrateY = 2.4f;
/// The crates are 4.8 units across, so that up to ten gems in one are large enough to count, and
/// stand low enough that the turtle above the play swims clear of them.
constexpr float CrateScale = 1.5f;
constexpr float PlaceY = -1.9f;
constexpr engine::Vec2 SlotAt{-10, -4.6f};
constexpr engine::Vec2 FoxAt{12.5f, -6.9f};
constexpr float FoxHeight = 3.4f;

}  // namespace

void BuildNumberBox(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = sea::Basics(stage, sea::Corner::Wreck);

  engine::Object& levels = stage.Empty("Levels");
  std::vector<Underwater::Game3::Box> boxes;
  for (size_t k = 0; k < Levels.size(); ++k) {
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform(), .active = false});
    engine::Object& places = stage.Empty("Places", {.parent = &level.transform()});
    Underwater::Game3::Box box;
    const auto& crates = Levels[k].crates;
    for (size_t i = 0; i < crates.size(); ++i) {
      const float x = Gap * (static_cast<float>(i) - 1);
      stage.Picture("underwater/hole", {.at = {x, PlaceY},
                                        .order = kit::Order::Hollow,
                                        .parent = &places.transform(),
                                        .name = std::to_string(crates[i])});
    }
    // The crates are the level object's children 1, 2, 3, one for each place, and its box.
    for (size_t i = 0; i < crates.size(); ++i) {
      const float x = Gap * (static_cast<float>(i) - 1);
      engine::Object& crate =
          stage.Picture("underwater/crate-gem-" + std::to_string(crates[i]), {.at = {x, CrateY},
                                                                              .order = kit::Order::Board,
                                                                              .scale = CrateScale,
                                                                              .parent = &level.transform(),
                                                                              .name = std::to_string(crates[i])});
      box.tr.emplace_back(crate.transform());
    }
    boxes.push_back(box);
  }

  engine::Object& slot = stage.Picture("underwater/clam", {.at = SlotAt, .order = kit::Order::Hollow, .name = "Slot"});
  engine::Object& card = stage.Template("Card", sea::Card(1), Pick::Box);
  card.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item;
  engine::Animator& fox = kit::Character(stage, {.character = "fox", .at = FoxAt, .height = FoxHeight, .flipX = true});

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Underwater::Game3::TableSprites>();
  table.setSize = 1;
  for (const BoxLevel& l : Levels) table.sets.push_back({l.card, Stage::Sprite(sea::Card(l.card))});
  auto& controller = game.Add<Underwater::Game3::SceneController>();
  sea::HookDragGame(controller, basics, levels.transform(), {slot.transform()}, card.transform());
  controller.boxes = boxes;
  controller.foxTransform = fox.transform();
  game.SetActive(true);
}

}  // namespace scenes
