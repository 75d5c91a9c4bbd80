// Scene 65: a kitchen counter with a big plate and a small one; in each of six levels a big and a
// small layer of a sandwich (bread, lettuce, cheese, tomato, ham, the top) are put on the plate of
// their size, so that a big and a small sandwich grow layer by layer.
#include <array>
#include <string>

#include "engine/resources.h"
#include "games/colours_shapes_sizes/sandwich/sandwich_game.h"
#include "scenes/kit/kit.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

constexpr int Layers = 6;
/// Place i takes piece i: the big plate the big piece, the small plate the small one.
constexpr std::array<engine::Vec2, 2> PlateAt{{{-5.4f, -4.3f}, {5.0f, -4.3f}}};
/// A piece grows to 1.95 (big) or 1.3 times its spawn point's scale; the plates show their
/// sandwiches at the size of the pieces that go on them.
constexpr float PieceBase = 1.3f;
constexpr std::array<float, 2> PlateScale{1.95f * PieceBase, 1.3f * PieceBase};
constexpr std::array<engine::Vec2, 2> PieceAt{{{-5.4f, 4.6f}, {5.0f, 4.6f}}};
/// A piece speaks its size: piece 0 is big, piece 1 small.
constexpr std::array<const char*, 2> SizeWords{"Cloud_1", "Cloud_0"};

}  // namespace

void BuildSandwich(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::BigSmallMenu, .backdrop = "kitchen", .music = "bigsmall", .words = {}});
  if (auto* voice = basics.voice)
    for (size_t i = 0; i < SizeWords.size(); ++i)
      voice->spellData.emplace_back(std::to_string(i),
                                    engine::Resources::LoadClip(std::string("voice/") + SizeWords[i]));

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<BigSmall::Sandwich::SceneController>();
  auto& table = game.Add<BigSmall::Sandwich::TableSprites>();
  table.setSize = 1;
  for (int layer = 1; layer <= Layers; ++layer) {
    BigSmall::Sandwich::GameSets set;
    const auto piece = Stage::Sprite("sandwich/piece-" + std::to_string(layer) + ".sticker");
    set.sprites = {piece, piece};
    set.sandwich = Stage::Sprite("sandwich/sandwich-" + std::to_string(layer));
    table.sets.push_back(std::move(set));
  }

  for (size_t i = 0; i < PlateAt.size(); ++i) {
    engine::Object& plate = stage.Picture(
        "sandwich/plate",
        {.at = PlateAt[i], .z = 1, .order = kit::Order::Board, .scale = PlateScale[i], .name = std::to_string(i)});
    controller.places.emplace_back(&plate.transform());
    controller.spawnPlace.emplace_back(
        &stage.Empty("PieceAt_" + std::to_string(i), {.at = PieceAt[i], .z = 1, .scale = PieceBase}).transform());
  }
  kit::Character(stage, {.character = "bear", .at = {9.8f, -6.7f}, .height = 4.0f, .flipX = true});

  engine::Object& piece = stage.Template("Piece", "sandwich/piece-1.sticker", Pick::Box);
  if (auto* r = piece.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  controller.objectPrefab = piece.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
