// Scene 55: one wide park. A red bear, a green fox and a yellow cat get into the cars of their
// colours, a flower of each colour rides along, they ride the carousel seats of their colours,
// board the little train, which rolls over a hump under physics, take the parachutes of their
// colours from the tower, and three birds land on the parachutes up in the sky.
//
// The camera starts at (0, 0) and travels with the stages: 20 right, 40 right, 8 right (the view
// 1 / 0.9 wider), 18 right (1 / 0.85 wider) and last 5 right and 11 up (1 / 0.7 wider), so each
// stage keeps its items and targets inside 24 x 14.4 units times its widening around the camera.
#include <array>
#include <string>

#include "engine/particles.h"
#include "engine/physics.h"
#include "games/colours_shapes_sizes/park/park_game.h"
#include "scenes/colours/adventure.h"
#include "scenes/colours/colours.h"
#include "scenes/kit/kit.h"

namespace scenes {
namespace {

using adventure::Coloured;
using adventure::Colours;
using adventure::ItemLayer;
using adventure::Layer;
using adventure::Rider;
using engine::Vec2;

/// The folder of the scene's pictures.
constexpr const char* Folder = "park";

/// Items rest at this order (the draggables' resting order).
constexpr int ItemOrder = 8;
constexpr int LookOrder = 20;

constexpr int Tiles = 4;
constexpr float TileWidth = 34;
constexpr float SkyY = 24;
constexpr float Ground = -4;

// Stage 1, camera at 0.
constexpr std::array<Vec2, 3> CharacterAt{{{-10.5f, Ground}, {-7.95f, Ground}, {-5.4f, Ground}}};
constexpr float CharacterHeight = 3.2f;
constexpr Vec2 CharacterBox{2.5f, 3.6f};
constexpr Vec2 CharacterBoxOffset{0, 1.5f};
constexpr float CarScale = 1.25f;
constexpr float AxleHeight = 0.44f * CarScale;
constexpr std::array<float, 3> CarX{-1.6f, 3.4f, 8.4f};
constexpr Vec2 CarRiderAt{-0.55f, -0.45f};
constexpr Vec2 CarFlowerAt{1.1f, 0.25f};
constexpr float RiderHeight = 2.2f;
constexpr float CarRiderHeight = RiderHeight / CarScale * 1.1f;
constexpr int CarOrderStep = 12;

// Stage 2, camera at 20: the flowers at the back of the lawn, above and left of the cars.
constexpr std::array<float, 3> FlowerX{13.4f, 15.6f, 17.8f};
constexpr float FlowerY = -1.0f;
constexpr float FlowerOnCarScale = 0.5f;

// Stage 3, camera at 60: the characters step out here, left of the carousel.
constexpr std::array<float, 3> ParkPlaceX{49.5f, 52.0f, 54.5f};
constexpr float CarouselX = 64.5f;
constexpr std::array<float, 3> SeatX{61.5f, 64.5f, 67.5f};
constexpr float SeatY = -2.6f;
constexpr float SeatSwing = 0.35f;
constexpr float SeatTime = 0.5f;
constexpr Vec2 SeatRiderAt{0, -0.3f};

// Stage 4, camera at 68: the train on its rails, the engine in front.
constexpr float RailY = -3.9f;
constexpr std::array<float, 3> TrainX{71.5f, 75.0f, 78.8f};
constexpr float WheelRadius = 0.36f;
constexpr Vec2 WagonRiderAt{0, -0.3f};
constexpr Vec2 EngineRiderAt{-0.85f, -0.3f};
constexpr float TrainDrag = 5.5f;
/// Where a car's coupling to the car in front of it is, from its pivot.
constexpr Vec2 CouplingAt{1.75f, 0.1f};
constexpr float RailFrom = 56;
constexpr float RailTo = 124;
constexpr float HumpX = 84.5f;
/// The lean of a rider, degrees about z: forward (to the right) when the car climbs.
constexpr float Lean = 14;

// Stage 5, camera at 86: the parachute tower with its three parachutes.
constexpr float TowerX = 84;
constexpr float TowerScale = 0.8f;
constexpr std::array<float, 3> ParachuteX{80, 84, 88};
constexpr float ParachuteY = 1.2f;
constexpr float ParachuteScale = 1.25f;
constexpr Vec2 ParachuteRiderAt{0, -1.6f};
constexpr Vec2 BirdOnTopAt{0, 2.3f};
constexpr float BirdOnTopScale = 0.6f;

// Stage 6, camera at (91, 11): the parachutes in the sky, the birds' landing points left of them.
constexpr std::array<Vec2, 3> FlownTo{{{88, 11.5f}, {94, 13.5f}, {100, 11}}};
constexpr std::array<Vec2, 3> BirdLandsAt{{{75, 12}, {79.5f, 14}, {84, 11}}};
/// The birds are drawn larger than the parachutes' riders, as the view is widest here.
constexpr float BirdScale = 1.35f;
/// The sun, on the camera.
constexpr Vec2 ParkSunAt{11.5f, 5.6f};
constexpr float ParkSunScale = 0.8f;
/// Where a bird waits, from its landing point: the flight starts 8 units against the landing
/// point's right and 5 up from here, above the view of stage 5, and is short enough that the
/// slowest bird lands before the camera arrives and stage 6 takes the birds where they sit.
constexpr Vec2 BirdWaitsAt{3, -2};

}  // namespace

void BuildPark(engine::Scene& scene) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::BackButton(stage.world());
  kit::SceneType(stage, "Game", Number(SceneId::ColorsMenu));
  engine::Camera& camera = kit::Camera(stage);
  engine::Transform& eye = camera.object().transform();
  // The shade goes with the camera and covers its widest view.
  const adventure::Parts parts = adventure::GameParts(stage, eye, 1.6f);
  kivro::HowToPlayControl& hand = *parts.hand;
  engine::Transform& effect = *parts.effect;
  engine::Transform& party = *parts.party;
  engine::SpriteRenderer* shade = nullptr;
  if (parts.holder != nullptr)
    if (engine::Transform* s = parts.holder->Find("Shade")) shade = s->object().Get<engine::SpriteRenderer>();

  // The world: the park and the sky above it, the carousel, the rails with their hump, the tower.
  for (int t = 0; t < Tiles; ++t) {
    const float x = TileWidth * static_cast<float>(t);
    stage.Picture("park/world", {.at = {x, 0}, .z = 5, .order = kit::Order::Backdrop, .name = "Park"});
    stage.Picture("park/sky", {.at = {x, SkyY}, .z = 5, .order = kit::Order::Backdrop, .name = "Sky"});
  }
  kit::TapReactions(stage);
  // The sun stays in the sky as the camera travels.
  kit::Tappable(stage.Picture(
      "props/sun",
      {.at = ParkSunAt, .z = 14, .order = kit::Order::Backdrop + 1, .scale = ParkSunScale, .parent = &eye}));
  for (const float x : {-14.0f, 17.0f, 40.0f, 57.0f, 106.0f})
    kit::Tappable(stage.Picture("park/tree", {.at = {x, Ground + 0.5f}, .z = 4, .order = kit::Order::Scenery - 5}));
  stage.Picture("park/carousel", {.at = {CarouselX, Ground}, .z = 3, .order = kit::Order::Scenery});
  stage.Picture("park/tower", {.at = {TowerX, Ground}, .z = 3, .order = kit::Order::Scenery, .scale = TowerScale});
  engine::Object& rails = stage.Empty("Rails", {.at = {RailFrom, RailY}});
  for (float x = 0; x < RailTo - RailFrom; x += 10)
    stage.Picture("park/track", {.at = {x, 0}, .z = 2, .order = kit::Order::Scenery + 2, .parent = &rails.transform()});
  auto& bed = rails.Add<engine::BoxCollider2D>();
  bed.size = {RailTo - RailFrom, 1};
  bed.offset = {(RailTo - RailFrom) / 2, -0.5f};
  engine::Object& hump = stage.Picture("park/hump", {.at = {HumpX, RailY}, .z = 2, .order = kit::Order::Scenery + 3});
  hump.Add<engine::PolygonCollider2D>().points = {{-4, 0}, {-1.5f, 0.8f}, {1.5f, 0.8f}, {4, 0}};

  Colors::Park::SceneController::List characters, cars, blooms, seats, train, parachutes, flown, places, birds, lands;
  for (size_t i = 0; i < Colours.size(); ++i) {
    const int base = CarOrderStep * static_cast<int>(i);
    engine::Object& car =
        stage.Picture(Coloured(Folder, "car", i),
                      {.at = {CarX[i], Ground + AxleHeight}, .order = base + 9, .scale = CarScale, .name = "Car"});
    Rider(stage, i, car.transform(), "1", CarRiderAt, CarRiderHeight, base, false);
    stage.Picture(Coloured(Folder, "flower", i), {.at = CarFlowerAt,
                                                  .order = base + 10,
                                                  .scale = FlowerOnCarScale,
                                                  .parent = &car.transform(),
                                                  .name = "2",
                                                  .active = false});
    cars.emplace_back(&car.transform());
  }
  // Made before the flowers and the birds: a character that rides a car or a parachute keeps its
  // collider, and of equal orders the item made later is picked first.
  for (size_t i = 0; i < Colours.size(); ++i) {
    characters.emplace_back(&adventure::Pickable(stage, i, CharacterAt[i], CharacterBox, CharacterBoxOffset,
                                                 CharacterHeight, ItemOrder, LookOrder));
  }

  for (size_t i = 0; i < Colours.size(); ++i) {
    engine::Object& flower =
        stage.Picture(Coloured(Folder, "flower", i) + ".sticker",
                      {.at = {FlowerX[i], FlowerY}, .order = ItemOrder, .name = "Flower", .pick = Pick::Box});
    Layer(flower, ItemLayer);
    blooms.emplace_back(&flower.transform());
    places.emplace_back(&stage.Empty("ParkPlace", {.at = {ParkPlaceX[i], Ground}}).transform());
  }
  for (size_t i = 0; i < Colours.size(); ++i) {
    engine::Object& seat =
        stage.Picture(Coloured(Folder, "seat", i), {.at = {SeatX[i], SeatY}, .order = 9, .name = "Seat"});
    Rider(stage, i, seat.transform(), "3", SeatRiderAt, RiderHeight, 0, false);
    auto& swing = seat.Add<Colors::Park::CarouselAnimation>();
    swing.animParams.type = kivro::MenuItemAnimType::LocalMoveY;
    swing.animParams.item = seat.transform();
    swing.animParams.firstCoordinate = SeatY + SeatSwing;
    swing.animParams.secondCoordinate = SeatY - SeatSwing;
    swing.animParams.time = SeatTime;
    swing.defaultValue = SeatY;
    seats.emplace_back(&seat.transform());
  }
  std::vector<engine::Ref<engine::Rigidbody2D>> bodies;
  for (size_t i = 0; i < Colours.size(); ++i) {
    const bool front = i + 1 == Colours.size();
    engine::Object& car = stage.Picture(Coloured(Folder, front ? "engine" : "wagon", i),
                                        {.at = {TrainX[i], RailY + WheelRadius}, .order = 9, .name = "Train"});
    engine::Object& seat = stage.Empty("4", {.at = front ? EngineRiderAt : WagonRiderAt, .parent = &car.transform()});
    engine::Object& rider = Rider(stage, i, seat.transform(), "Rider", {0, 0}, RiderHeight, 0, true);
    auto& lean = seat.Add<Colors::Park::TrainDriverAnimation>();
    lean.point.back = {0, 0, Lean};
    lean.point.forward = {0, 0, -Lean};
    lean.target = rider.transform();
    lean.SetEnabled(false);
    seat.SetActive(false);
    auto& body = car.Add<engine::Rigidbody2D>();
    body.bodyType = engine::BodyType::Static;
    body.linearDrag = TrainDrag;
    for (const float x : {-0.9f, 0.9f}) {
      auto& wheel = car.Add<engine::CircleCollider2D>();
      wheel.radius = WheelRadius;
      wheel.offset = {x, 0};
      wheel.friction = 0;
    }
    bodies.emplace_back(&body);
    car.Add<Colors::Park::TrainPark>();
    train.emplace_back(&car.transform());
  }
  for (const auto& car : train) car->object().Get<Colors::Park::TrainPark>()->rigidbodys = bodies;
  // Each car is coupled to the one in front, so that the train keeps together over the hump.
  for (size_t i = 0; i + 1 < train.size(); ++i) {
    auto& coupling = train[i]->object().Add<engine::HingeJoint2D>();
    coupling.connectedBody = bodies[i + 1];
    coupling.anchor = CouplingAt;
  }
  for (size_t i = 0; i < Colours.size(); ++i) {
    engine::Object& chute =
        stage.Picture(Coloured(Folder, "parachute", i),
                      {.at = {ParachuteX[i], ParachuteY}, .order = 9, .scale = ParachuteScale, .name = "Parachute"});
    Rider(stage, i, chute.transform(), "5", ParachuteRiderAt, RiderHeight, 0, false);
    stage.Picture(Coloured(Folder, "bird", i), {.at = BirdOnTopAt,
                                                .order = 10,
                                                .scale = BirdOnTopScale,
                                                .parent = &chute.transform(),
                                                .name = "6",
                                                .active = false});
    parachutes.emplace_back(&chute.transform());
    flown.emplace_back(&stage.Empty("FlyTo", {.at = FlownTo[i]}).transform());
  }
  for (size_t i = 0; i < Colours.size(); ++i) {
    engine::Object& bird = stage.Picture(Coloured(Folder, "bird", i) + ".sticker", {.at = BirdLandsAt[i] + BirdWaitsAt,
                                                                                    .order = ItemOrder,
                                                                                    .scale = BirdScale,
                                                                                    .name = "Bird",
                                                                                    .pick = Pick::Box});
    Layer(bird, ItemLayer);
    birds.emplace_back(&bird.transform());
    lands.emplace_back(&stage.Empty("Landing", {.at = BirdLandsAt[i]}).transform());
  }
  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Colors::Park::SceneController>();
  controller.charecters = characters;
  controller.cars = cars;
  controller.blooms = blooms;
  controller.HowToPlay = hand;
  controller.karusel = seats;
  controller.train = train;
  controller.parashut = parachutes;
  controller.parashutPositions = flown;
  controller.parkPlaces = places;
  controller.birdsTransform = birds;
  controller.birdsPositions = lands;
  controller.spriteParty = shade;
  controller.PartyTransform = party;
  controller.trueAnswParticle = effect;
  controller.partyScreenTransform = party;
  game.SetActive(true);
}

}  // namespace scenes
