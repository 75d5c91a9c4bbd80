// Scene 26: in an undersea cave the shades of three numerals wait on the rock; the child puts each
// numeral card onto its own shade, where it grows to fill it. Five levels from one to three up to
// seven, nine and ten, with six and nine side by side.
#include <vector>

#include "games/numbers_puzzles_cards/number_shade/number_shade_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

/// The cards of each level, left to right, and the shades, left to right.
const std::vector<std::vector<int>> Cards = {{1, 2, 3}, {4, 2, 5}, {7, 6, 4}, {6, 8, 9}, {10, 9, 7}};
const std::vector<std::vector<int>> Shades = {{3, 1, 2}, {2, 5, 4}, {4, 7, 6}, {9, 6, 8}, {7, 10, 9}};
constexpr float Gap = 7.4f;
constexpr float ShadeY = 1.8f;
constexpr float SlotY = -5.0f;
constexpr float ShadeScale = 1.4f;  // a placed card grows to the shade's size

}  // namespace

void BuildNumberShade(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = sea::Basics(stage, sea::Corner::Cave);
  sea::SeaBedSides(stage);

  engine::Object& levels = stage.Empty("Levels");
  for (size_t k = 0; k < Shades.size(); ++k) {
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform(), .active = false});
    engine::Object& holder = stage.Empty("Shades", {.parent = &level.transform()});
    for (size_t i = 0; i < Shades[k].size(); ++i) {
      const int n = Shades[k][i];
      stage.Picture("underwater/shade-" + std::to_string(n), {.at = {Gap * (static_cast<float>(i) - 1), ShadeY},
                                                              .order = kit::Order::Hollow,
                                                              .scale = ShadeScale,
                                                              .parent = &holder.transform(),
                                                              .name = std::to_string(n)});
    }
  }

  std::vector<engine::Ref<engine::Transform>> slots;
  for (int i = 0; i < 3; ++i)
    slots.emplace_back(
        &stage.Empty("Slot_" + std::to_string(i), {.at = {Gap * static_cast<float>(i - 1), SlotY}}).transform());
  engine::Object& card = stage.Template("Card", sea::Card(1), Pick::Box);
  card.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item;

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Underwater::Game5::TableSprites>();
  table.setSize = 3;
  for (const auto& set : Cards)
    for (int n : set) table.sets.push_back({n, Stage::Sprite(sea::Card(n))});
  auto& controller = game.Add<Underwater::Game6::SceneController>();
  sea::HookDragGame(controller, basics, levels.transform(), slots, card.transform());
  game.SetActive(true);
}

}  // namespace scenes
