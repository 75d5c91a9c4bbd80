// Scene 12: a building site on the meadow, with a crane, a fence and bricks, where the fox in a
// hard hat helps: a house, a windmill and a lighthouse
// of two parts each, then a castle of three, each part onto its shadow in the building.
#include <array>
#include <string>
#include <vector>

#include "games/classic/buildings/buildings_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "shell/audio_manager.h"

namespace scenes {
namespace {

/// A part of a building: its picture and its middle, in units from the building's foot.
struct Piece {
  const char* picture;
  engine::Vec2 at;
};
/// A site: its parts in table order, and where each lies before it is built in.
struct Site {
  std::vector<Piece> pieces;
  std::vector<engine::Vec2> loose;
};
const std::array<Site, 4> Sites{{
    {{{"house-walls", {0, 1.3f}}, {"house-roof", {0, 3.5f}}}, {{8.2f, -3.6f}, {8.2f, 2.2f}}},
    {{{"windmill-sails", {0, 3.6f}}, {"windmill-tower", {0, 1.95f}}}, {{8.2f, 2.4f}, {8.2f, -3.2f}}},
    {{{"lighthouse-lamp", {0, 5.3f}}, {"lighthouse-tower", {0, 2.2f}}}, {{8.6f, -3.4f}, {8.2f, 2.6f}}},
    {{{"castle-tower", {0, 4.3f}}, {"castle-flag", {0.35f, 6.7f}}, {"castle-base", {0, 1.4f}}},
     {{8.0f, -0.6f}, {8.6f, 4.0f}, {8.0f, -4.8f}}},
}};
/// Where the buildings stand, and how much larger than drawn: the castle's flag stays below 7.
constexpr engine::Vec2 FootAt{-2.6f, -5.9f};
constexpr float BuildingScale = 1.65f;
constexpr float Z = 1;
/// The site's scenery: the crane's foot far left, where its counterweight, 0.95 units further left,
/// stays inside a 4:3 screen and its jib ends clear of every building; the sand and fence under the buildings.
constexpr engine::Vec2 CraneAt{-10.8f, -4.2f};
constexpr float CraneScale = 0.9f;
constexpr engine::Vec2 FoxAt{-9.6f, -6.5f};
constexpr float FoxHeight = 4.4f;
/// The hard hat is drawn over the fox's head and face.
constexpr int HatOrder = 10;

/// Puts the hard hat on the fox's head, which turns and scales it.
void HardHat(Stage& stage, engine::Transform& fox) {
  for (int k = 0; k < fox.childCount(); ++k) {
    engine::Transform& body = fox.GetChild(k);
    for (int c = 0; c < body.childCount(); ++c)
      if (body.GetChild(c).object().name == "head")
        stage.Picture("cast/wear/hard-hat",
                      {.order = kit::Order::Cast + HatOrder, .parent = &body.GetChild(c), .name = "Hat"});
  }
}

}  // namespace

void BuildBuildings(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ShapesMenu, .backdrop = "meadow", .music = "shapes", .words = {}});
  kit::OlderHintHand(stage);

  stage.Picture("buildings/crane", {.at = CraneAt, .z = Z, .order = kit::Order::Scenery, .scale = CraneScale});
  stage.Picture("buildings/site", {.at = FootAt, .z = Z, .order = kit::Order::Scenery + 1});

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& parts = table.Add<Game15::TableSprite>();
  parts.setSize = 2;
  for (const Site& site : Sites)
    for (const Piece& piece : site.pieces)
      parts.sets.push_back(Stage::Sprite(std::string("buildings/") + piece.picture + ".sticker"));

  engine::Object& part = stage.Template("Part", "buildings/house-walls.sticker", Pick::Box);
  part.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item;

  // Each site: its slots (a shadow of the part, with the slot in it), the points where its parts
  // lie, and a last child that marks the building's foot.
  engine::Object& sites = stage.Empty("Sites");
  for (size_t k = 0; k < Sites.size(); ++k) {
    const Site& site = Sites[k];
    engine::Object& o = stage.Empty("Site" + std::to_string(k), {.parent = &sites.transform(), .active = false});
    for (size_t i = 0; i < site.pieces.size(); ++i) {
      const Piece& piece = site.pieces[i];
      engine::Object& shadow = stage.Picture(std::string("buildings/") + piece.picture + ".silhouette",
                                             {.at = FootAt + BuildingScale * piece.at,
                                              .z = Z,
                                              .order = kit::Order::Hollow,
                                              .scale = BuildingScale,
                                              .parent = &o.transform()});
      // The slot's own scale is the size a placed part takes.
      stage.Empty(std::to_string(i), {.scale = BuildingScale, .parent = &shadow.transform()});
    }
    for (const engine::Vec2 at : site.loose) stage.Empty("Loose", {.at = at, .z = Z, .parent = &o.transform()});
    stage.Empty("Foot", {.at = FootAt, .z = Z, .parent = &o.transform()});
  }

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game15::SceneController>();
  controller.levelsTransfrom = sites.transform();
  controller.drugObjectPrefab = part.transform();
  engine::Transform& fox = kit::Character(stage, {.character = "fox", .at = FoxAt, .height = FoxHeight}).transform();
  HardHat(stage, fox);
  controller.fox = fox;
  controller.partyTransfrom = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  // What the sound service does for a game that offers its end: the small fanfare.
  controller.AddGameEnd([] { kivro::AudioManager::PlayEffect(kivro::Effect::Win); });
  // The last building stands finished on the site while the balloons rise: its parts go with
  // their round, and an empty site would be left for the celebration.
  engine::Object& finished = stage.Empty("Finished", {.active = false});
  for (const Piece& piece : Sites.back().pieces)
    stage.Picture(std::string("buildings/") + piece.picture, {.at = FootAt + BuildingScale * piece.at,
                                                              .z = Z,
                                                              .order = kit::Order::Item,
                                                              .scale = BuildingScale,
                                                              .parent = &finished.transform()});
  controller.AddGameEnd([building = engine::Ref<engine::Object>(&finished)] {
    if (building) building->SetActive(true);
  });
  game.SetActive(true);
}

}  // namespace scenes
