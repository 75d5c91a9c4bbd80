// Scene 59: a toy room with four wooden bins on the floor, one for squares, circles, triangles
// and stars; the painted blocks of each level lie scattered above them, two of every kind.
#include <array>
#include <string>

#include "engine/resources.h"
#include "games/colours_shapes_sizes/shape_sorting/shape_sorting_game.h"
#include "scenes/kit/kit.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

using shapes::KindWords;

constexpr int Levels = 3;
/// Each level turns the colours round the kinds, so no two levels look alike.
constexpr int ColourTurn = 1;
constexpr std::array<const char*, 4> Colours{"red", "blue", "yellow", "green"};

constexpr float BinY = -3.7f;  // the bins' openings
constexpr float BinSpacing = 5.2f;
constexpr float SignHeight = -1.55f;
constexpr float SignScale = 0.62f;
/// The eight places where blocks appear, between the shelf, the picture and the bins, listed so
/// that each kind's pair lands far apart.
constexpr std::array<engine::Vec2, 8> AppearAt{{{-7.2f, 2.6f},
                                                {2.6f, -0.5f},
                                                {-2.4f, 2.6f},
                                                {7.8f, -0.5f},
                                                {2.4f, 2.6f},
                                                {-7.8f, -0.5f},
                                                {7.2f, 2.6f},
                                                {-2.6f, -0.5f}}};

std::string Block(int kind, const char* colour) {
  return "wooden/block." + std::to_string(kind) + "-" + colour + ".sticker";
}

}  // namespace

void BuildShapeSorting(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ShapesMenu, .backdrop = "toyroom", .music = "shapes", .words = {}});
  // A block speaks the name of its kind; its object is named by the kind's number.
  shapes::SpeakKindsByNumber(basics);

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Shapes::ShapesGame::SceneController>();
  auto& table = game.Add<Shapes::ShapesGame::TableSprite>();
  table.setSize = 1;
  for (int level = 0; level < Levels; ++level) {
    Shapes::ShapesGame::GameSet set;
    std::array<std::vector<engine::SpritePtr>*, 4> kinds{&set.shape1, &set.shape2, &set.shape3, &set.shape4};
    for (int kind = 1; kind <= 4; ++kind)
      for (int i = 0; i < 2; ++i) {
        const char* colour = Colours[static_cast<size_t>(kind - 1 + level * ColourTurn + i * 2) % 4];
        kinds[static_cast<size_t>(kind - 1)]->push_back(Stage::Sprite(Block(kind, colour)));
      }
    table.sets.push_back(std::move(set));
  }

  for (size_t k = 0; k < KindWords.size(); ++k) {
    const float x = (static_cast<float>(k) - 1.5f) * BinSpacing;
    engine::Object& bin = stage.Picture(
        "wooden/bin", {.at = {x, BinY}, .z = 1, .order = kit::Order::Board, .name = std::to_string(k + 1)});
    stage.Picture("wooden/block." + std::to_string(k + 1) + "-" + Colours[k] + ".silhouette",
                  {.at = {0, SignHeight}, .order = kit::Order::Hollow, .scale = SignScale, .parent = &bin.transform()});
    controller.places.emplace_back(&bin.transform());
  }
  for (size_t p = 0; p < AppearAt.size(); ++p) {
    engine::Object& spot = stage.Empty("Appear_" + std::to_string(p), {.at = AppearAt[p], .z = 1});
    auto& look = spot.Add<engine::SpriteRenderer>();
    controller.spriteRenderers.emplace_back(&look);
  }
  engine::Object& shape = stage.Template("Shape", Block(1, "red"), Pick::Box);
  if (auto* r = shape.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  controller.prefabObj = shape.transform();
  controller.HowToPlay = basics.hand;
  controller.party50 = &basics.effect->object();
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
