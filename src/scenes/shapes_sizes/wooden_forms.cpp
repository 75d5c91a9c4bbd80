// Scene 61: a toy room with a wooden forms board on the floor and a tray of painted forms in front
// of it; each form goes into the hollow of its shape, and each layer of smaller forms stacks on the
// one before, until every hollow holds a little tower of four.
#include <array>
#include <string>

#include "engine/particles.h"
#include "engine/resources.h"
#include "games/colours_shapes_sizes/wooden_forms/wooden_forms_game.h"
#include "scenes/kit/kit.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

using shapes::KindWords;

constexpr int Layers = 4;
/// The colours of a layer go round the forms, so that every tower shows all four and no two
/// forms of a layer share one.
constexpr std::array<const char*, 4> Colours{"red", "yellow", "blue", "green"};

constexpr engine::Vec2 BoardAt{0, 2.3f};
constexpr float HollowSpacing = 3.9f;
constexpr engine::Vec2 TrayAt{0, -4.7f};
constexpr float TileSpacing = 4.6f;
/// The hollows, a little below the forms that sit in them.
constexpr int HollowOrder = kit::Order::Hollow;

std::string Form(int kind, int colour, int layer) {
  return "wooden/form." + std::to_string(kind) + "-" + Colours[static_cast<size_t>(colour) % Colours.size()] + "-" +
         std::to_string(layer);
}

/// A small burst of sparkles that rises from a filled hollow.
engine::Transform& Splash(Stage& stage) {
  engine::Object& o = stage.Template("Splash");
  auto& sparks = o.Add<engine::ParticleSystem>();
  sparks.sprite = Stage::Sprite("kit/confetti-round-yellow");
  sparks.burstCount = 16;
  sparks.rateOverTime = 0;
  sparks.duration = 0.5f;
  sparks.startLifetime = 0.9f;
  sparks.startSpeedMin = 1.5f;
  sparks.startSpeedMax = 4;
  sparks.startSizeMin = 0.2f;
  sparks.startSizeMax = 0.4f;
  sparks.endSizeFactor = 0.3f;
  sparks.startColor = engine::Color::Hex(0xfff8e7);
  sparks.endColor = engine::Color::Hex(0xffd23c, 0);
  sparks.gravity = -5;
  sparks.sortingOrder = kit::Order::Effect;
  return o.transform();
}

}  // namespace

void BuildWoodenForms(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ShapesMenu, .backdrop = "toyroom", .music = "shapes", .words = {}});
  // A form speaks the name of its shape; its object is named by the shape's number.
  shapes::SpeakKindsByNumber(basics);

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Shapes::Wooden::SceneController>();
  auto& table = game.Add<Shapes::Wooden::TableSprite>();
  table.setSize = static_cast<int>(KindWords.size());
  for (int layer = 1; layer <= Layers; ++layer)
    for (int kind = 1; kind <= static_cast<int>(KindWords.size()); ++kind)
      table.sets.push_back(Stage::Sprite(Form(kind, kind - 1 + layer - 1, layer) + ".sticker"));

  stage.Picture("wooden/forms-board", {.at = BoardAt, .z = 1, .order = kit::Order::Board, .name = "Board"});
  for (size_t k = 0; k < KindWords.size(); ++k) {
    const float x = (static_cast<float>(k) - 1.5f) * HollowSpacing;
    engine::Object& slot =
        stage.Picture(Form(static_cast<int>(k) + 1, 0, 1) + ".silhouette",
                      {.at = {BoardAt.x + x, BoardAt.y}, .z = 1, .order = HollowOrder, .name = std::to_string(k + 1)});
    controller.places.emplace_back(&slot.transform());
  }
  engine::Object& tray =
      stage.Picture("wooden/tray", {.at = TrayAt, .z = 1, .order = kit::Order::Scenery, .name = "Tray"});
  for (size_t j = 0; j < KindWords.size(); ++j) {
    const float x = (static_cast<float>(j) - 1.5f) * TileSpacing;
    controller.tilePlaces.emplace_back(
        &stage.Empty("TileAt_" + std::to_string(j + 1), {.at = {TrayAt.x + x, TrayAt.y + 0.1f}, .z = 1}).transform());
  }

  engine::Object& tile = stage.Template("Tile", Form(1, 0, 1) + ".sticker", Pick::Box);
  if (auto* r = tile.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;

  // A tapped decoration gives off the splash of a filled hollow.
  kivro::ClickReaction& reaction = *basics.reaction;
  reaction.particleTransform = Splash(stage);

  // The celebration darkens its own backdrop: the shade goes under it as "Back".
  engine::Transform* party = basics.celebration;
  if (engine::Transform* holder = party->parent())
    if (engine::Transform* shade = holder->Find("Shade")) {
      shade->SetParent(party);
      shade->object().name = "Back";
    }

  controller.tilePrefab = tile.transform();
  controller.tableSprite = table;
  controller.clickReaction = reaction;
  controller.ship = tray.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
