// Scene 28: at the submarine's berth bubbles with numerals rise from the sea floor in three lanes;
// the gold coin above them shows the number to pop. Seven numbers from one to eight, three
// bubbles each; a wrong bubble is pushed aside and the coin's numeral blushes.
#include <vector>

#include "games/numbers_puzzles_cards/bubbles/bubbles_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

/// Above the middle of the three lanes, which rise at x -5, -2 and 1; the bubbles pass behind it.
constexpr engine::Vec2 CoinAt{-2, 5.2f};
constexpr float CoinScale = 1.6f;
constexpr float NumeralScale = 1.25f;
/// The bubbles start below the screen and come up out of the three mouths of a rock ridge; its
/// middle mouth is on the middle lane.
constexpr engine::Vec2 VentsAt{-2, -5.3f};

}  // namespace

void BuildBubbles(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = sea::Basics(stage, sea::Corner::Submarine);
  stage.Picture("underwater/starfish", {.at = {9.5f, -6.6f}, .z = 3, .order = kit::Order::Scenery, .rotation = 18});
  stage.Picture("underwater/kelp", {.at = {-8.6f, -6.8f}, .z = 3, .order = kit::Order::Scenery + 2, .scale = 0.8f});
  stage.Picture("underwater/kelp", {.at = {5.6f, -6.6f}, .z = 3, .order = kit::Order::Scenery + 2, .flipX = true});
  stage.Picture("underwater/vents", {.at = VentsAt, .order = kit::Order::Item + 4});

  stage.Picture("numbers/coin", {.at = CoinAt, .z = 2, .order = kit::Order::Effect - 4, .scale = CoinScale});
  engine::Object& display =
      stage.Picture(sea::Numeral(1), {.at = CoinAt, .z = 1, .order = kit::Order::Effect - 3, .scale = 0});

  engine::Object& bubble = stage.Template("Bubble", "underwater/big-bubble", Pick::Circle);
  bubble.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item + 1;
  stage.Picture(sea::Numeral(1), {.at = {0, 0},
                                  .order = kit::Order::Item,
                                  .scale = NumeralScale,
                                  .parent = &bubble.transform(),
                                  .name = "Numeral"});

  engine::Object& game = stage.Empty("Game", {.active = false});
  game.Add<Underwater::Game5::TableSprites>();  // declared for this game; it reads none
  auto& controller = game.Add<Underwater::Game5::SceneController>();
  for (int n = 1; n <= 10; ++n) {
    controller.numberSprites.push_back(Stage::Sprite(sea::Numeral(n)));
    controller.numberSpritesPlase1.push_back(Stage::Sprite(sea::Numeral(n)));
  }
  controller.drugObjPrefab = bubble.transform();
  controller.numberSprite = display.Get<engine::SpriteRenderer>();
  controller.bubblePrefab = &sea::BubbleBurst(stage);
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
