// Scene 29: pearls on the reef, each with a numeral; the child finds the two that show the same
// number, six levels from one to ten, while a starfish crawls in and bubbles rise.
#include <string>
#include <vector>

#include "engine/text.h"
#include "games/numbers_puzzles_cards/same_number/same_number_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

/// The numbers of each level: exactly one pair, two on the last.
const std::vector<std::vector<int>> Levels = {{1, 2, 1},       {3, 2, 3, 1},    {4, 5, 3, 4},
                                              {6, 5, 7, 6, 4}, {8, 9, 7, 8, 6}, {10, 9, 7, 10, 9}};
constexpr float Spacing = 4.6f;
constexpr float RowY = -0.2f;
constexpr float Wave = 0.9f;  // items sit alternately higher and lower
constexpr float NumeralSize = 2.9f;
constexpr float ItemZ = 1;
/// Each number keeps its own colour, so that a pair also looks alike.
const engine::Color Inks[] = {{0.89f, 0.26f, 0.24f, 1}, {0.95f, 0.55f, 0.13f, 1}, {0.25f, 0.62f, 0.27f, 1},
                              {0.18f, 0.45f, 0.85f, 1}, {0.55f, 0.33f, 0.82f, 1}, {0.88f, 0.33f, 0.6f, 1},
                              {0.16f, 0.27f, 0.55f, 1}, {0.8f, 0.42f, 0.1f, 1},   {0.1f, 0.55f, 0.55f, 1},
                              {0.75f, 0.2f, 0.35f, 1}};

void Numeral(Stage& stage, engine::Transform& item, int n) {
  engine::Object& text = stage.Empty("Numeral", {.parent = &item});
  auto& mesh = text.Add<engine::TextMesh>();
  mesh.text = std::to_string(n);
  mesh.color = Inks[(n - 1) % 10];
  mesh.shadow.color = {1, 1, 1, 0.9f};
  mesh.layout.fontSize = n >= 10 ? NumeralSize * 0.75f : NumeralSize;  // two digits fit the pearl
  mesh.layout.bold = true;
  mesh.sortingOrder = kit::Order::Item + 1;
}

}  // namespace

void BuildSameNumber(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = sea::Basics(stage, sea::Corner::Reef);
  engine::Object& star =
      stage.Picture("underwater/starfish", {.at = {14, -7.5f}, .z = 3, .order = kit::Order::Scenery, .rotation = 12});

  engine::Object& levels = stage.Empty("Levels");
  for (size_t k = 0; k < Levels.size(); ++k) {
    engine::Object& level =
        stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform(), .active = k == 0});
    engine::Object& holder = stage.Empty("Obj", {.parent = &level.transform()});
    const auto& numbers = Levels[k];
    const float left = -Spacing * static_cast<float>(numbers.size() - 1) / 2;
    for (size_t i = 0; i < numbers.size(); ++i) {
      const engine::Vec2 at{left + Spacing * static_cast<float>(i), RowY + (i % 2 == 0 ? Wave : -Wave)};
      engine::Object& item = stage.Picture("underwater/pearl", {.at = at,
                                                                .z = ItemZ,
                                                                .order = kit::Order::Item,
                                                                .parent = &holder.transform(),
                                                                .name = std::to_string(numbers[i]),
                                                                .pick = Pick::Circle});
      Numeral(stage, item.transform(), numbers[i]);
    }
  }

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<SceneController>();
  controller.starFish = star.transform();
  controller.starFishPosition = {4, -6.3f, 3};
  controller.levels = levels.transform();
  controller.bubblesPrefabs = &sea::BubbleBurst(stage);
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
