// Scene 25: a submarine is built in the shipyard. Its three windows show dots; the child puts the
// window with the numeral of each count into it, and the finished submarine sails away trailing
// bubbles. Five submarines, from one to three up to eight to ten.
#include <vector>

#include "engine/particles.h"
#include "games/numbers_puzzles_cards/number_ship/number_ship_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

/// The windows of each submarine, front to back; the table asks for them in the order of `Asked`.
const std::vector<std::vector<int>> Windows = {{2, 1, 3}, {4, 2, 3}, {5, 6, 4}, {7, 8, 6}, {10, 8, 9}};
const std::vector<std::vector<int>> Asked = {{1, 2, 3}, {2, 3, 4}, {4, 5, 6}, {6, 7, 8}, {8, 9, 10}};
constexpr engine::Vec2 SubAt{0.5f, 1.9f};
constexpr float WindowGap = 3.6f;
constexpr float WindowDrop = -0.3f;
constexpr float SlotY = -5.2f;
constexpr float SlotGap = 6.5f;
constexpr float SubScale = 1.2f;
constexpr float CardScale = 1.9f;  // the cards grow to 0.6 of this

void Trail(Stage& stage, engine::Transform& parent) {
  engine::Object& trail = stage.Empty("Trail", {.at = {7.6f, 0.3f}, .parent = &parent});
  auto& bubbles = trail.Add<engine::ParticleSystem>();
  bubbles.sprite = Stage::Sprite("kit/bubble");
  bubbles.rateOverTime = 2;
  bubbles.looping = true;
  bubbles.duration = 1;
  bubbles.startLifetime = 1.6f;
  bubbles.startSpeedMin = 0.5f;
  bubbles.startSpeedMax = 1.5f;
  bubbles.startSizeMin = 0.2f;
  bubbles.startSizeMax = 0.5f;
  bubbles.gravity = 1.5f;
  bubbles.startColor = {1, 1, 1, 0.9f};
  bubbles.endColor = {1, 1, 1, 0};
  bubbles.sortingOrder = kit::Order::Hollow;
}

}  // namespace

void BuildNumberShip(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = sea::Basics(stage, sea::Corner::Shipyard);

  engine::Object& levels = stage.Empty("Levels");
  for (size_t k = 0; k < Windows.size(); ++k) {
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform(), .active = false});
    // The submarine itself holds its windows, which are the drop places, and its trail.
    engine::Object& sub =
        stage.Picture("underwater/submarine",
                      {.at = SubAt, .order = kit::Order::Board, .scale = SubScale, .parent = &level.transform()});
    for (size_t i = 0; i < Windows[k].size(); ++i) {
      const int n = Windows[k][i];
      stage.Picture(sea::Porthole(n), {.at = {WindowGap * (static_cast<float>(i) - 1), WindowDrop},
                                       .order = kit::Order::Hollow,
                                       .parent = &sub.transform(),
                                       .name = std::to_string(n)});
    }
    Trail(stage, sub.transform().GetChild(0));
  }

  std::vector<engine::Ref<engine::Transform>> slots;
  for (int i = 0; i < 3; ++i)
    slots.emplace_back(
        &stage.Empty("Slot_" + std::to_string(i), {.at = {SlotGap * static_cast<float>(i - 1), SlotY}}).transform());
  engine::Object& card = stage.Template("Card", "underwater/lid-1", Pick::Circle);
  card.transform().localScale = engine::Vec3(CardScale);
  card.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item;

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Underwater::Game5::TableSprites>();
  table.setSize = 3;
  for (const auto& set : Asked)
    for (int n : set) table.sets.push_back({n, Stage::Sprite("underwater/lid-" + std::to_string(n))});
  auto& controller = game.Add<Underwater::Game8::SceneController>();
  sea::HookDragGame(controller, basics, levels.transform(), slots, card.transform());
  game.SetActive(true);
}

}  // namespace scenes
