// Scene 22: in a cave a row of five pearls counts up, with two pearls missing. The two numeral
// cards wait on clam shells; each goes into its gap, where its pearl appears, and its shell sinks
// into the sand. Five rows, from one to five up to six to ten.
#include <vector>

#include "games/numbers_puzzles_cards/number_row/number_row_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

struct Row {
  int first;    // the row counts up from here, five numbers
  int gaps[2];  // the places in the row that are missing
};
const std::vector<Row> Rows = {{1, {2, 4}}, {2, {1, 4}}, {3, {1, 3}}, {5, {0, 3}}, {6, {1, 4}}};
constexpr int RowLength = 5;
constexpr float Gap = 4.6f;
constexpr float RowY = 1.8f;
constexpr float PearlScale = 0.82f;
constexpr float NumeralScale = 1.5f;  // on the pearl, which is scaled itself
constexpr float SlotY = -4.4f;
constexpr float SlotX = 5.2f;

/// A pearl with a numeral on it, as the row shows its numbers.
engine::Object& Pearl(Stage& stage, int n, engine::Vec2 at, engine::Transform& parent, bool active = true,
                      int order = kit::Order::Board) {
  engine::Object& pearl = stage.Picture(
      "underwater/pearl",
      {.at = at, .order = order, .scale = PearlScale, .parent = &parent, .name = std::to_string(n), .active = active});
  stage.Picture(sea::Numeral(n), {.order = order + 1, .scale = NumeralScale, .parent = &pearl.transform()});
  return pearl;
}

}  // namespace

void BuildNumberRow(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = sea::Basics(stage, sea::Corner::Cave);
  sea::SeaBedSides(stage);

  engine::Object& levels = stage.Empty("Levels");
  for (size_t k = 0; k < Rows.size(); ++k) {
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform(), .active = false});
    engine::Object& gaps = stage.Empty("Gaps", {.parent = &level.transform()});
    engine::Object& row = stage.Empty("Row", {.parent = &level.transform()});
    for (int i = 0; i < RowLength; ++i) {
      const int n = Rows[k].first + i;
      const engine::Vec2 at{Gap * (static_cast<float>(i) - 2), RowY};
      if (i == Rows[k].gaps[0] || i == Rows[k].gaps[1]) {
        // A gap: a round empty place whose first child is its pearl, hidden until the card lands;
        // the pearl then covers it whole, as bright as the others.
        engine::Object& gap =
            stage.Picture("underwater/pearl-gap",
                          {.at = at, .order = kit::Order::Hollow, .parent = &gaps.transform(), .name = "Gap"});
        Pearl(stage, n, {0, 0}, gap.transform(), false, kit::Order::Hollow + 1);
      } else {
        Pearl(stage, n, at, row.transform());
      }
    }
  }

  std::vector<engine::Ref<engine::Transform>> slots;
  for (int i = 0; i < 2; ++i)
    slots.emplace_back(&stage
                            .Picture("underwater/clam", {.at = {i == 0 ? -SlotX : SlotX, SlotY},
                                                         .order = kit::Order::Hollow,
                                                         .name = "Shell_" + std::to_string(i)})
                            .transform());
  engine::Object& card = stage.Template("Card", sea::Card(1), Pick::Box);
  card.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item;

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Underwater::Game2::TableSprites>();
  table.setSize = 2;
  for (const Row& r : Rows)
    for (int g : r.gaps) table.sets.push_back({r.first + g, Stage::Sprite(sea::Card(r.first + g))});
  auto& controller = game.Add<Underwater::Game2::SceneController>();
  sea::HookDragGame(controller, basics, levels.transform(), slots, card.transform());
  game.SetActive(true);
}

}  // namespace scenes
