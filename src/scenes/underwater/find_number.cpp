// Scene 21: a row of bubbles drifts on the reef, each with a numeral and a small fish inside. The
// gold coin at the top shows the number to find; its bubble bursts and the fish swims free. Six
// rows, from one to three up to six to ten; a found row swims off to the left with its fish.
#include <vector>

#include "games/numbers_puzzles_cards/find_number/find_number_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

/// The bubbles of each row, left to right; every number of a row is asked once.
const std::vector<std::vector<int>> Rows = {{2, 1, 3},    {3, 5, 2, 4},  {6, 4, 3, 5},
                                            {5, 8, 7, 6}, {9, 7, 10, 8}, {8, 6, 10, 7, 9}};
constexpr float Spacing = 4.9f;
constexpr float RowY = -1.2f;
constexpr float Wave = 0.7f;  // bubbles sit alternately higher and lower
constexpr float ItemZ = 1;
constexpr float FishScale = 0.55f;
constexpr engine::Vec2 FishRest{0.4f, -1.2f};
constexpr engine::Vec2 CoinAt{0, 4.9f};
constexpr float CoinScale = 1.7f;
/// The game grows the numeral asked for to twice its size; it stands on a holder that takes that
/// back to 1.4 times, so that the numeral fits the coin's cream middle.
constexpr float NumeralOnCoin = 0.7f;

}  // namespace

void BuildFindNumber(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = sea::Basics(stage, sea::Corner::Reef);
  stage.Picture("underwater/starfish", {.at = {-13.5f, -6.8f}, .z = 3, .order = kit::Order::Scenery, .rotation = -14});

  stage.Picture("numbers/coin", {.at = CoinAt, .z = 2, .order = kit::Order::Board, .scale = CoinScale});
  engine::Object& onCoin = stage.Empty("OnCoin", {.at = CoinAt, .z = 1, .scale = NumeralOnCoin});
  engine::Object& display =
      stage.Picture(sea::Numeral(1), {.order = kit::Order::Item, .scale = 2, .parent = &onCoin.transform()});

  engine::Object& levels = stage.Empty("Levels");
  for (size_t k = 0; k < Rows.size(); ++k) {
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform(), .active = false});
    engine::Object& row = stage.Empty("Row", {.parent = &level.transform()});
    const auto& numbers = Rows[k];
    const float left = -Spacing * static_cast<float>(numbers.size() - 1) / 2;
    for (size_t i = 0; i < numbers.size(); ++i) {
      const int n = numbers[i];
      const engine::Vec2 at{left + Spacing * static_cast<float>(i), RowY + (i % 2 == 0 ? Wave : -Wave)};
      engine::Object& bubble = stage.Picture(
          "underwater/big-bubble",
          {.at = at, .z = ItemZ, .order = kit::Order::Item + 2, .parent = &row.transform(), .pick = Pick::Circle});
      stage.Picture(sea::Numeral(n), {.at = {0, 0.25f},
                                      .order = kit::Order::Item + 1,
                                      .scale = 1.25f,
                                      .parent = &bubble.transform(),
                                      .name = std::to_string(n)});
      stage.Picture("underwater/fish", {.at = FishRest,
                                        .order = kit::Order::Item,
                                        .scale = FishScale,
                                        .parent = &bubble.transform(),
                                        .name = "Fish",
                                        .flipX = true});
    }
  }

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Underwater::Game1::TableSprites>();
  for (const auto& numbers : Rows) {
    Underwater::Game1::Set set;
    for (int n : numbers) set.numberIteams.emplace_back(n, Stage::Sprite(sea::Numeral(n)));
    table.numberIteams.push_back(set);
  }
  auto& controller = game.Add<Underwater::Game1::ScaneController>();
  controller.levels = levels.transform();
  controller.moveTo = {-30, 0, 0};
  controller.numbers = display.Get<engine::SpriteRenderer>();
  controller.bubblePrefab = &sea::BubbleBurst(stage);
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
