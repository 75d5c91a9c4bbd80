// Scene 56: one wide sea from a sandy beach to three little islands. A red bear, a green fox and a
// yellow cat board the boats of their colours, each catches a fish of its colour, throws a ball to
// a dolphin of its colour and rides it from island to island, where each is dropped at its house.
//
// The camera starts at x 0 and travels right with the stages: 23, 16, 20 and 20 units, then 22 and
// 20 between the houses. Its fitting makes `hightY` 18 the usual view (24 x 14.4 units of play at
// every screen shape); 20 shows a tenth less, 17 a sixteenth more, so each stage keeps its items
// and targets inside 24 x 14.4 units scaled by 18 / `hightY` around the camera.
#include <array>
#include <string>

#include "engine/particles.h"
#include "engine/physics.h"
#include "games/colours_shapes_sizes/sea/sea_game.h"
#include "scenes/colours/adventure.h"
#include "scenes/colours/colours.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/mirrored_edges.h"
#include "shell/camera_aspect.h"

namespace scenes {
namespace {

using adventure::Coloured;
using adventure::Colours;
using adventure::ItemLayer;
using adventure::Layer;
using adventure::Rider;
using engine::Vec2;

/// The folder of the scene's pictures.
constexpr const char* Folder = "sea";

constexpr float CameraY = -2.0f;
/// The fitting's base is the usual one times this; the game's zooms are read against it.
constexpr float FitScale = 18;
constexpr float FirstZoom = 20;

// The pairs of the game: character i, ship i, fish i, ball i, dolphin i and house i share colour i.
// Item i is named i while its stage lasts. The items order themselves 0 at rest and 10 while held.

/// The sea: tiles of 34 x 24 units from x -17 to 153.
constexpr int Tiles = 5;
constexpr float TileWidth = 34;

// Stage 1, camera at 0: the characters on the beach, the boats beside it.
constexpr std::array<Vec2, 3> CharacterAt{{{-8.6f, -3.3f}, {-5.6f, -3.3f}, {-2.6f, -3.3f}}};
constexpr float CharacterHeight = 3.0f;
constexpr Vec2 CharacterBox{2.4f, 3.4f};
constexpr Vec2 CharacterBoxOffset{0, 1.4f};
constexpr std::array<Vec2, 3> ShipAt{{{1.8f, -2.5f}, {5.3f, -2.5f}, {8.8f, -2.5f}}};
/// Inside a ship: the rider's feet, its height, the sail's foot, the rod's grip, the fish on board.
constexpr Vec2 RiderAt{0.45f, -0.45f};
constexpr float RiderHeight = 2.3f;
constexpr Vec2 SailAt{-0.85f, 0.55f};
constexpr Vec2 RodAt{0.95f, 0.55f};
constexpr Vec2 FishOnBoardAt{-0.95f, 0.55f};
constexpr float FishOnBoardScale = 0.6f;
constexpr float FishOnBoardTurn = 15;
/// Each ship draws in its own band of orders, the ones to the right in front.
constexpr int ShipOrderStep = 10;

// Stage 2, camera at 23: the fish in the water left of the boats (which have come up 1).
constexpr std::array<Vec2, 3> FishAt{{{16.4f, -4.5f}, {19.1f, -4.5f}, {21.8f, -4.5f}}};

// Stage 3, camera at 39: the dolphins come up at these points + (1, 0) on the left, the balls on
// the right. In stage 4 (camera at 59) the dolphins are 18.5 further right and 2.7 lower.
constexpr std::array<Vec2, 3> DolphinAt{{{30.5f, -2.0f}, {34.0f, -2.0f}, {37.5f, -2.0f}}};
constexpr float DolphinZ = -1;  // they rise by (1, 1, 1) onto the items' z
constexpr std::array<Vec2, 3> BallAt{{{42.0f, -3.6f}, {45.4f, -3.6f}, {48.8f, -3.6f}}};
/// On a dolphin: the ball on its nose and its rider on its back (behind its body).
constexpr Vec2 NoseBallAt{1.55f, 0.75f};
constexpr float NoseBallScale = 0.5f;
constexpr Vec2 DolphinRiderAt{-0.35f, -0.1f};
constexpr float DolphinRiderHeight = 2.3f;

// Stage 5: the islands, each with its house; the dolphins wait left of each house, lower, so that
// they swim in front of the islands. The camera
// comes to 79, then 101, then 121.
constexpr std::array<float, 3> HouseX{86, 108, 128};
constexpr float HouseY = -0.4f;
constexpr float IslandDrop = 1.2f;  // the island's middle lies this far below its grass
constexpr std::array<float, 3> GroupCamera{79, 101, 121};
constexpr std::array<float, 3> SpotOffset{-9.5f, -6.0f, -2.5f};
constexpr float SpotY = -4.6f;
constexpr float HomeRiderHeight = 2.8f;
constexpr Vec2 HomeRiderAt{0, 0};

}  // namespace

void BuildSea(engine::Scene& scene) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::BackButton(stage.world());
  kit::SceneType(stage, "Game", Number(SceneId::ColorsMenu));
  engine::Camera& camera = kit::Camera(stage);
  engine::Transform& eye = camera.object().transform();
  eye.localPosition = {0, CameraY, eye.localPosition.z};
  if (auto* fit = camera.object().Get<kivro::CameraAspect>()) {
    fit->targetAspect *= FitScale;
    fit->hightY = FirstZoom;
    camera.orthographicSize *= FitScale / FirstZoom;
  }
  // The celebration's shade goes with the camera, so that it covers whatever the last stage shows.
  const adventure::Parts parts = adventure::GameParts(stage, eye, 1.15f);
  kivro::HowToPlayControl& hand = *parts.hand;
  engine::Transform& effect = *parts.effect;
  engine::Transform& party = *parts.party;

  // The world: the sea, the sun that stays in the sky, the beach, the islands and the houses.
  for (int t = 0; t < Tiles; ++t)
    kit::MirrorEdges(stage, stage.Picture("sea/world", {.at = {TileWidth * static_cast<float>(t), 0},
                                                        .z = 5,
                                                        .order = kit::Order::Backdrop,
                                                        .name = "Sea"}));
  kit::TapReactions(stage);
  kit::Tappable(
      stage.Picture("sea/sun", {.at = {6.5f, 5.5f}, .z = 14, .order = kit::Order::Backdrop + 1, .parent = &eye}));
  stage.Picture("sea/beach", {.at = {-18, -10}, .z = 3, .order = kit::Order::Scenery});
  kit::Tappable(stage.Picture("sea/palm", {.at = {-14.6f, -3.3f}, .z = 3, .order = kit::Order::Scenery + 2}));
  for (size_t i = 0; i < HouseX.size(); ++i) {
    stage.Picture("sea/island", {.at = {HouseX[i], HouseY - IslandDrop}, .z = 3, .order = kit::Order::Scenery});
    stage.Picture(Coloured(Folder, "house", i), {.at = {HouseX[i], HouseY}, .z = 2, .order = kit::Order::Scenery + 5});
  }

  Colors::Sea::SceneController::List ships, fishes, balls, dolphins, characters, homes, groups;
  for (size_t i = 0; i < Colours.size(); ++i) {
    const int base = ShipOrderStep * static_cast<int>(i);
    engine::Object& ship =
        stage.Picture(Coloured(Folder, "ship", i), {.at = ShipAt[i], .order = base + 9, .name = "Ship"});
    engine::Transform& s = ship.transform();
    stage.Picture(Coloured(Folder, "sail", i), {.at = SailAt, .order = base - 3, .parent = &s, .name = "Sail"});
    Rider(stage, i, s, "1", RiderAt, RiderHeight, base, false);
    engine::Object& fishing = stage.Empty("Fishing", {.parent = &s, .active = false});
    Rider(stage, i, fishing.transform(), "Rider", RiderAt, RiderHeight, base, true);
    stage.Picture("sea/rod", {.at = RodAt, .order = base + 7, .parent = &fishing.transform(), .name = "Rod"});
    stage.Picture(Coloured(Folder, "fish", i), {.at = FishOnBoardAt,
                                                .order = base + 8,
                                                .scale = FishOnBoardScale,
                                                .rotation = FishOnBoardTurn,
                                                .parent = &s,
                                                .name = "2",
                                                .active = false});
    ships.emplace_back(&s);
  }
  for (size_t i = 0; i < Colours.size(); ++i) {
    engine::Object& fish =
        stage.Picture(Coloured(Folder, "fish", i) + ".sticker", {.at = FishAt[i], .name = "Fish", .pick = Pick::Box});
    Layer(fish, ItemLayer);
    fishes.emplace_back(&fish.transform());
  }
  for (size_t i = 0; i < Colours.size(); ++i) {
    engine::Object& ball =
        stage.Picture(Coloured(Folder, "ball", i) + ".sticker", {.at = BallAt[i], .name = "Ball", .pick = Pick::Box});
    Layer(ball, ItemLayer);
    balls.emplace_back(&ball.transform());
  }
  // Made before the characters, so that a character riding a dolphin is picked before its dolphin.
  for (size_t i = 0; i < Colours.size(); ++i) {
    engine::Object& dolphin = stage.Picture(Coloured(Folder, "dolphin", i) + ".sticker",
                                            {.at = DolphinAt[i], .z = DolphinZ, .name = "Dolphin", .pick = Pick::Box});
    engine::Transform& d = dolphin.transform();
    // The game switches the sprite renderer (the first, the rimmed picture of a thing to pick up)
    // off once the dolphin is placed; this plain picture under it stays, so the dolphin stays too.
    auto& body = dolphin.Add<engine::SpriteRenderer>();
    body.sprite = Stage::Sprite(Coloured(Folder, "dolphin", i));
    body.sortingOrder = -1;
    stage.Picture(Coloured(Folder, "ball", i),
                  {.at = NoseBallAt, .order = 1, .scale = NoseBallScale, .parent = &d, .name = "3", .active = false});
    Rider(stage, i, d, "4", DolphinRiderAt, DolphinRiderHeight, -8, false);
    Layer(dolphin, ItemLayer);
    dolphins.emplace_back(&d);
  }
  for (size_t i = 0; i < Colours.size(); ++i) {
    characters.emplace_back(
        &adventure::Pickable(stage, i, CharacterAt[i], CharacterBox, CharacterBoxOffset, CharacterHeight, 5, 20));
  }
  for (size_t i = 0; i < Colours.size(); ++i) {
    engine::Object& home = stage.Empty("Home", {.at = {HouseX[i], HouseY}});
    Rider(stage, i, home.transform(), "5", HomeRiderAt, HomeRiderHeight, kit::Order::Scenery + 6, false);
    homes.emplace_back(&home.transform());
    engine::Object& group = stage.Empty("Spots" + std::to_string(i), {.at = {GroupCamera[i], SpotY}});
    for (size_t k = 0; k < SpotOffset.size(); ++k)
      stage.Empty("Spot" + std::to_string(k), {.at = {SpotOffset[k], 0}, .parent = &group.transform()});
    groups.emplace_back(&group.transform());
  }

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Colors::Sea::SceneController>();
  controller.charecters = characters;
  controller.ships = ships;
  controller.fishes = fishes;
  controller.balls = balls;
  controller.dephin = dolphins;
  controller.homes = homes;
  controller.homsd = groups;
  controller.HowToPlay = hand;
  controller.PartyTransform = party;
  controller.trueAnswParticle = effect;
  controller.partyScreenTransform = party;
  game.SetActive(true);
}

}  // namespace scenes
