// Scene 74: a big clock face in the classroom with twelve empty seats; one numeral at a time grows
// in on its plate beside the clock and goes onto the seat of its number, which then takes its colour.
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "games/classic/clock/clock_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "shell/audio_manager.h"

namespace scenes {
namespace {

constexpr int Numerals = 12;
constexpr std::array<const char*, Numerals> Words{"one",   "two",   "three", "four", "five",   "six",
                                                  "seven", "eight", "nine",  "ten",  "eleven", "twelve"};
/// The numerals' colours, as drawn (pictures numbers/numeral-<n>).
constexpr std::array<const char*, 6> Colours{"red", "orange", "green", "blue", "purple", "pink"};
/// The face is 11 units across, which leaves a column of bare wall on each side, between its rim
/// and the classroom's window, table and bookshelf.
constexpr engine::Vec2 FaceAt{0, 0.2f};
constexpr float FaceScale = 1.1f;
/// The seats stand 3.9 units from the middle of the face at its own size.
constexpr float SeatRadius = 3.9f * FaceScale;
/// A placed numeral fills its seat.
constexpr float PlacedScale = 0.55f;
/// A numeral grows in on a plate 2.9 units across, at one of three heights in each wall column.
constexpr float PlateScale = 1.8f;
constexpr float SpawnX = 7.2f;
constexpr std::array<engine::Vec2, 6> Spawns{
    {{-SpawnX, 3.5f}, {-SpawnX, 0}, {-SpawnX, -3.5f}, {SpawnX, 3.5f}, {SpawnX, 0}, {SpawnX, -3.5f}}};
constexpr float Z = 1;

}  // namespace

void BuildClock(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::NumbersMenu, .backdrop = "classroom", .music = "numbers", .words = {}});
  kit::OlderHintHand(stage);

  // A placed numeral says its number.
  for (int n = 1; n <= Numerals; ++n) SpeakAs(stage, std::to_string(n), Words[static_cast<size_t>(n - 1)]);

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game13::TableSprite>();
  levels.setSize = 1;
  for (int n = 1; n <= Numerals; ++n)
    levels.sets.push_back({.sprite = Stage::Sprite("numbers/numeral-" + std::to_string(n) + ".sticker"),
                           .clock = Stage::Sprite(std::string("clock/seat-done-") +
                                                  Colours[static_cast<size_t>(n - 1) % Colours.size()])});

  stage.Picture("clock/face", {.at = FaceAt, .z = Z, .order = kit::Order::Board, .scale = FaceScale});

  engine::Object& numeral = stage.Template("Numeral", "numbers/numeral-1.sticker", Pick::Box);
  if (auto* r = numeral.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  stage.Picture("clock/plate", {.order = kit::Order::Item - 1, .scale = PlateScale, .parent = &numeral.transform()});

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game13::SceneController>();
  for (int n = 1; n <= Numerals; ++n) {
    const float angle = (90.0f - 30.0f * static_cast<float>(n)) * std::numbers::pi_v<float> / 180.0f;
    const engine::Vec2 at = FaceAt + SeatRadius * engine::Vec2(std::cos(angle), std::sin(angle));
    engine::Object& seat = stage.Picture("clock/seat", {.at = at, .z = Z, .order = kit::Order::Board + 1});
    engine::Object& slot = stage.Empty(std::to_string(n), {.scale = PlacedScale, .parent = &seat.transform()});
    controller.placeTransforms.emplace_back(&slot.transform());
  }
  for (size_t i = 0; i < Spawns.size(); ++i)
    controller.spawnPlaces.emplace_back(
        &stage.Empty("Spawn" + std::to_string(i), {.at = Spawns[i], .z = Z}).transform());
  controller.drugObjectProfab = numeral.transform();
  controller.partyTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  // What the sound service does for a game that offers its end: the small fanfare.
  controller.AddGameEnd([] { kivro::AudioManager::PlayEffect(kivro::Effect::Win); });
  game.SetActive(true);
}

}  // namespace scenes
