// Scene 27: by the wreck the numbers one to four (later up to ten) stand in a row; the child puts
// each card of counted sea creatures onto its number, and the cards come in a new order each
// level. Five levels.
#include <string>
#include <vector>

#include "games/numbers_puzzles_cards/number_order/number_order_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

struct OrderLevel {
  int first;  // the row counts up from here, four numbers
  const char* thing;
};
const std::vector<OrderLevel> Levels = {{1, "fish"}, {2, "shell"}, {4, "crab"}, {5, "blowfish"}, {7, "octopus"}};
constexpr int RowLength = 4;
constexpr float Gap = 6;
constexpr float RowY = 2.6f;
constexpr float CardScale = 1.55f;
constexpr float PlaceScale = 1.6f;  // a placed card grows to its place's size

}  // namespace

void BuildNumberOrder(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = sea::Basics(stage, sea::Corner::Wreck);

  engine::Object& levels = stage.Empty("Levels");
  std::vector<engine::Ref<engine::Transform>> slots;
  for (int i = 0; i < RowLength; ++i) slots.emplace_back(&stage.Empty("Slot_" + std::to_string(i)).transform());
  for (size_t k = 0; k < Levels.size(); ++k) {
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform(), .active = false});
    engine::Object& row = stage.Empty("Row", {.parent = &level.transform()});
    engine::Object& starts = stage.Empty("Starts", {.parent = &level.transform()});
    for (int i = 0; i < RowLength; ++i) {
      const int n = Levels[k].first + i;
      stage.Picture("underwater/shade-" + std::to_string(n), {.at = {Gap * (static_cast<float>(i) - 1.5f), RowY},
                                                              .order = kit::Order::Hollow,
                                                              .scale = PlaceScale,
                                                              .parent = &row.transform(),
                                                              .name = std::to_string(n)});
      stage.Empty("Start_" + std::to_string(i), {.parent = &starts.transform()});
    }
  }

  engine::Object& card = stage.Template("Card", sea::Count("fish", 1), Pick::Box);
  card.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item;
  card.transform().localScale = engine::Vec3(CardScale);

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Underwater::Game5::TableSprites>();
  table.setSize = RowLength;
  for (const auto& l : Levels)
    for (int i = 0; i < RowLength; ++i)
      table.sets.push_back({l.first + i, Stage::Sprite(sea::Count(l.thing, l.first + i))});
  auto& controller = game.Add<Underwater::Game7::SceneController>();
  controller.innerPlases = true;
  sea::HookDragGame(controller, basics, levels.transform(), slots, card.transform());
  game.SetActive(true);
}

}  // namespace scenes
