// Scene 58: a small green planet in space; each turn brings a robot built of faint shape slots
// onto its landing pad, and the painted blocks beside it are dragged into the slots of their shape.
#include <array>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "games/colours_shapes_sizes/robots/robots_game.h"
#include "scenes/kit/kit.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

using shapes::KindWords;

constexpr std::array<const char*, 4> Colours{"red", "blue", "yellow", "green"};

/// One slot of a robot: a block of a kind and colour, placed above the robot's pad.
struct Slot {
  int kind;
  const char* colour;
  engine::Vec2 at;
  float scale;
};

/// The four robots to build, then the one that arrives for the celebration. No block shows
/// twice on one robot; each stands on its pad, on its wheels or on its lowest block.
const std::vector<std::vector<Slot>>& Robots() {
  static const std::vector<std::vector<Slot>> robots{
      {{1, "red", {0, 2.2f}, 1.0f},
       {1, "blue", {0, 4.55f}, 0.7f},
       {2, "yellow", {-0.85f, 0.5f}, 0.42f},
       {2, "green", {0.85f, 0.5f}, 0.42f}},
      {{3, "green", {0, 1.45f}, 1.05f},
       {2, "red", {0, 3.55f}, 0.7f},
       {4, "yellow", {0, 5}, 0.5f},
       {4, "red", {-1.75f, 1.55f}, 0.45f},
       {1, "blue", {1.75f, 1.55f}, 0.4f}},
      {{2, "yellow", {0, 1.45f}, 1.0f},
       {1, "green", {0, 3.8f}, 0.7f},
       {3, "red", {0, 5.1f}, 0.42f},
       {4, "blue", {-1.8f, 1.85f}, 0.5f},
       {4, "red", {1.8f, 1.85f}, 0.5f}},
      {{1, "blue", {-0.6f, 0.55f}, 0.4f},
       {1, "yellow", {0.6f, 0.55f}, 0.4f},
       {1, "green", {0, 2.45f}, 0.95f},
       {2, "blue", {0, 4.7f}, 0.68f},
       {3, "yellow", {0, 6.05f}, 0.45f},
       {4, "green", {1.75f, 2.7f}, 0.45f}},
      {{4, "yellow", {0, 1.65f}, 1.05f},
       {2, "blue", {0, 4}, 0.7f},
       {3, "green", {0, 5.3f}, 0.4f},
       {1, "red", {-1.7f, 1.85f}, 0.4f},
       {1, "yellow", {1.7f, 1.85f}, 0.4f}},
  };
  return robots;
}

constexpr engine::Vec2 PlanetAt{0, -8.7f};
/// The robots are laid out small above and drawn this much larger.
constexpr float RobotSize = 1.35f;
constexpr float PlanetTop = 5.0f;  // the pad's height above the planet's middle
/// Where the blocks appear, three on each side of the planet, listed alternately so that a
/// level's blocks spread over both sides.
constexpr std::array<engine::Vec2, 6> TilesAt{
    {{-9.4f, 2.9f}, {9.4f, 2.9f}, {-6.4f, 0.3f}, {6.4f, 0.3f}, {-9.4f, -2.6f}, {9.4f, -2.6f}}};
/// The slots show their block pale and faint, a ghost of the block to fill, in its colour.
constexpr engine::Color SlotShade{1, 1, 1, 0.4f};
constexpr int SlotOrder = -2;

std::string Block(int kind, const char* colour) {
  return "wooden/block." + std::to_string(kind) + "-" + colour + ".sticker";
}

}  // namespace

void BuildRobots(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ShapesMenu, .backdrop = "space", .music = "shapes", .words = {}});
  // A block speaks the name of its kind, found by its sprite's name.
  if (auto* voice = basics.voice)
    for (size_t k = 0; k < KindWords.size(); ++k) {
      auto clip = engine::Resources::LoadClip(std::string("voice/") + KindWords[k]);
      for (const char* colour : Colours)
        if (auto sprite = Stage::Sprite(Block(static_cast<int>(k) + 1, colour)))
          voice->spellData.emplace_back(sprite->name, clip);
    }

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Shapes::Robots::SceneController>();
  auto& table = game.Add<Shapes::Robots::TableSprite>();
  table.setSize = 1;

  engine::Object& planet =
      stage.Picture("robots/planet", {.at = PlanetAt, .z = 1, .order = kit::Order::Board, .name = "Planet"});
  stage.Empty("Pad", {.at = {0, PlanetTop}, .parent = &planet.transform()});
  engine::Object& sets = stage.Empty("Robots", {.at = {PlanetAt.x, PlanetAt.y + PlanetTop}, .z = 1});
  const auto& robots = Robots();
  for (size_t r = 0; r < robots.size(); ++r) {
    engine::Object& robot =
        stage.Picture("robots/stand", {.order = -3, .parent = &sets.transform(), .name = "Robot_" + std::to_string(r)});
    for (const Slot& slot : robots[r])
      stage.Picture(Block(slot.kind, slot.colour), {.at = slot.at * RobotSize,
                                                    .order = SlotOrder,
                                                    .scale = slot.scale * RobotSize,
                                                    .parent = &robot.transform(),
                                                    .color = SlotShade});
    robot.SetActive(false);
    if (r + 1 == robots.size()) break;
    Shapes::Robots::GameSet set;
    for (const Slot& slot : robots[r]) set.tiles.push_back(Stage::Sprite(Block(slot.kind, slot.colour)));
    table.sets.push_back(std::move(set));
  }
  for (size_t p = 0; p < TilesAt.size(); ++p)
    controller.tilesPosition.emplace_back(
        &stage.Empty("TileAt_" + std::to_string(p), {.at = TilesAt[p], .z = 1}).transform());

  engine::Object& tile = stage.Template("Tile", Block(1, "red"), Pick::Box);
  if (auto* r = tile.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  controller.prefabTile = tile.transform();
  controller.sets = sets.transform();
  controller.planet = planet.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
