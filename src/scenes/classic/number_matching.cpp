// Scene 72: a board of four windows in the toy room, with one, two, three and four of a thing; the
// numerals wait below in a mixed row, and each goes onto the seat under the window of its number.
// Four boards: apples, ducks, stars and fish.
#include <array>
#include <string>

#include "games/classic/number_matching/number_matching_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "shell/audio_manager.h"

namespace scenes {
namespace {

constexpr std::array<const char*, 4> Boards{"apples", "ducks", "stars", "fish"};
/// The number each place asks for, and the word that says it: place i has i + 1 things.
constexpr std::array<const char*, 4> Numbers{"one", "two", "three", "four"};
constexpr engine::Vec2 BoardAt{0, 2.0f};
constexpr float WindowSpacing = 5.4f;
constexpr float SeatBelow = 2.1f;
/// Where numeral i waits: a mixed row, none under its own window.
constexpr std::array<float, 4> StartX{-2.7f, 8.1f, -8.1f, 2.7f};
constexpr float StartY = -5.0f;
constexpr float Z = 1;

}  // namespace

void BuildNumberMatching(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::NumbersMenu, .backdrop = "toyroom", .music = "numbers", .words = {}});
  kit::OlderHintHand(stage);

  // A placed numeral says its number: the name of place i is spoken as the number i + 1.
  for (size_t i = 0; i < Numbers.size(); ++i) SpeakAs(stage, std::to_string(i), Numbers[i]);

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game12::TableSprite>();
  levels.setSize = static_cast<int>(Numbers.size());
  for (const char* board : Boards) {
    levels.backgrounds.push_back(Stage::Sprite(std::string("numbers/board-") + board));
    for (size_t i = 0; i < Numbers.size(); ++i)
      levels.sets.push_back(Stage::Sprite("numbers/numeral-" + std::to_string(i + 1) + ".sticker"));
  }

  engine::Object& board =
      stage.Picture(std::string("numbers/board-") + Boards[0], {.at = BoardAt, .z = Z, .order = kit::Order::Board});
  engine::Object& numeral = stage.Template("Numeral", "numbers/numeral-1.sticker", Pick::Box);
  if (auto* r = numeral.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  // Each numeral rides on a wooden tile, so that it reads as a thing to pick up.
  stage.Picture("numbers/token", {.order = kit::Order::Item - 1, .parent = &numeral.transform(), .name = "Tile"});

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game12::SceneController>();
  for (size_t i = 0; i < Numbers.size(); ++i) {
    const float x = (static_cast<float>(i) - 1.5f) * WindowSpacing;
    controller.hidenObjects.emplace_back(
        &stage.Empty(std::to_string(i), {.at = {x, BoardAt.y - SeatBelow}, .z = Z}).transform());
    controller.parentPosition.emplace_back(
        &stage.Empty("Start" + std::to_string(i), {.at = {StartX[i], StartY}, .z = Z}).transform());
  }
  controller.parentPrefab = numeral.transform();
  controller.background = board.Get<engine::SpriteRenderer>();
  controller.partyTransfrom = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  // What the sound service does for a game that offers its end: the small fanfare.
  controller.AddGameEnd([] { kivro::AudioManager::PlayEffect(kivro::Effect::Win); });
  game.SetActive(true);
}

}  // namespace scenes
