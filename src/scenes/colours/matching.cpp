// Scene 54: four painter's palettes, each in a place of its own along a wide world; paint drops
// grow in beside each palette and go onto the spots of their colours. At the end four cars of
// four colours drive off across the meadow.
#include <array>
#include <string>

#include "engine/physics.h"
#include "engine/resources.h"
#include "games/colours_shapes_sizes/matching/matching_game.h"
#include "scenes/colours/colours.h"
#include "scenes/kit/kit.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

struct Board {
  const char* backdrop;
  std::vector<const char*> colours;
};
/// The boards in play order, each farther along the world; every board a colour more.
const std::array<Board, 4> Boards{{{"beach", {"red", "yellow", "blue"}},
                                   {"park", {"green", "orange", "purple", "pink"}},
                                   {"farm", {"blue", "red", "green", "yellow", "orange"}},
                                   {"classroom", {"pink", "purple", "orange", "blue", "yellow", "red"}}}};
/// Boards lie this far apart, so that no two share the screen; the meadow of the end is at 0.
constexpr float BoardSpacing = 40;
/// The palette's place in its stage, and the spots on it, in units from its middle (clear of the thumb hole).
constexpr engine::Vec2 PaletteAt{-4.6f, -0.4f};
constexpr std::array<engine::Vec2, 6> SpotsAt{
    {{-3.1f, 1.3f}, {-0.5f, 2.2f}, {2.3f, 1.95f}, {4.15f, 0.0f}, {2.45f, -1.95f}, {-0.25f, -1.3f}}};
/// The drops' starting places: two columns beside the palette.
constexpr std::array<engine::Vec2, 6> StartsAt{
    {{5.2f, 3.6f}, {8.8f, 3.6f}, {5.2f, 0.0f}, {8.8f, 0.0f}, {5.2f, -3.6f}, {8.8f, -3.6f}}};
constexpr float ItemZ = 1;
/// A spot shows its colour faintly until its drop lies on it.
constexpr float SpotAlpha = 0.6f;
constexpr int SpotOrder = kit::Order::Hollow;
/// The cars of the end, on the meadow's ground.
const std::array<const char*, 4> Cars{"red", "yellow", "blue", "green"};
constexpr float CarSpacing = 6;
constexpr float CarY = -4.6f;
constexpr float CarScale = 0.8f;
/// In front of the celebration's shade.
constexpr float CarZ = -3;
constexpr float WheelLeft = -1.6f;
constexpr float WheelRight = 1.8f;

std::string PaintPath(const char* colour) { return std::string("colours/paint-") + colour; }

}  // namespace

void BuildMatchingColours(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ColorsMenu, .backdrop = "meadow", .music = "colors", .words = {}});

  // The recordings are filed under the pictures' names, so that each drop says its colour.
  auto& words = stage.Empty("ColourWords").Add<kivro::AudioSpellData>();
  for (const char* colour : {"red", "orange", "yellow", "green", "blue", "purple", "pink"})
    words.spellData.emplace_back(Stage::Sprite(PaintPath(colour))->name,
                                 engine::Resources::LoadClip(std::string("voice/") + colour));

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Colors::Matching::TableSprite>();
  table.setSize = 1;
  for (size_t b = 0; b < Boards.size(); ++b) {
    const engine::Vec2 middle{BoardSpacing * static_cast<float>(b + 1), 0};
    engine::Object& holder = stage.Empty("Stage_" + std::to_string(b), {.at = middle});
    kit::Backdrop(stage, Boards[b].backdrop, {.parent = &holder.transform(), .name = "Back"});
    engine::Object& palette = stage.Picture("colours/palette", {.at = PaletteAt,
                                                                .z = 2,
                                                                .order = kit::Order::Board,
                                                                .parent = &holder.transform(),
                                                                .name = "Palette_" + std::to_string(b)});
    Colors::Matching::GameSet record;
    record.gameTransform = palette.transform();
    for (size_t c = 0; c < Boards[b].colours.size(); ++c) {
      const std::string path = PaintPath(Boards[b].colours[c]);
      engine::Object& cell =
          stage.Empty("Cell_" + std::to_string(c), {.at = SpotsAt[c], .z = -1, .parent = &palette.transform()});
      engine::Color faint{1, 1, 1, SpotAlpha};
      stage.Picture(path, {.z = 0, .order = SpotOrder, .parent = &cell.transform(), .name = "Spot", .color = faint});
      record.colorsSprite.push_back(Stage::Sprite(path));
    }
    for (size_t s = 0; s < Boards[b].colours.size(); ++s)
      record.colorsPlaces.push_back(
          stage.Empty("Start_" + std::to_string(s), {.at = StartsAt[s], .z = ItemZ, .parent = &holder.transform()})
              .transform());
    table.sets.push_back(record);
  }

  engine::Transform& party = *basics.celebration;
  stage.Empty("Back", {.parent = &party});
  for (size_t n = 0; n < Cars.size(); ++n) {
    const engine::Vec2 at{-CarSpacing * 1.5f + CarSpacing * static_cast<float>(n), CarY};
    engine::Object& car =
        stage.Picture("vehicles/car-" + std::string(Cars[n]), {.at = at,
                                                               .z = CarZ,
                                                               .order = kit::Order::Celebration - 20,
                                                               .scale = CarScale,
                                                               .parent = &party,
                                                               .name = "Car" + std::to_string(n + 1)});
    for (const float x : {WheelLeft, WheelRight})
      stage.Picture("vehicles/tyre",
                    {.at = {x, 0}, .z = -0.1f, .order = kit::Order::Celebration - 21, .parent = &car.transform()});
  }

  engine::Object& piece = stage.Template("Paint", PaintPath("red"), Pick::Box);
  if (auto* r = piece.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;

  auto& controller = game.Add<Colors::Matching::SceneController>();
  controller.iteamPrefab = piece;
  controller.clickReaction = basics.reaction;
  controller.HowToPlay = basics.hand;
  controller.trueAnswParticle = basics.effect;
  controller.partyScreenTransform = basics.celebration;
  game.SetActive(true);
}

}  // namespace scenes
