// Scene 63: a road through a meadow, with a tunnel into the hill at the right and a bank of clouds
// above it. A small rabbit, a middle-sized fox and a big bear wait by the road; in each of five
// levels a small, a middle and a big vehicle of one kind (cars, fire engines, aeroplanes, tractors,
// racing cars) wait on it, and each driver is dragged into the vehicle of its size. The manned vehicles
// drive into the tunnel; the aeroplanes fly into the clouds.
#include <array>
#include <string>

#include "engine/resources.h"
#include "games/colours_shapes_sizes/vehicles/vehicles_game.h"
#include "scenes/kit/kit.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

constexpr std::array<const char*, 5> Kinds{"car", "fire-engine", "plane", "tractor", "racer"};
/// A driver speaks its size: driver 0 is small, 1 middle-sized, 2 big.
constexpr std::array<const char*, 3> SizeWords{"small", "middle", "big"};
/// Size i's vehicle is drawn at this scale; its seat is 1.7 units times it above the ground.
constexpr std::array<float, 3> VehicleScale{0.5f, 0.7f, 1.0f};
constexpr float SeatHeight = 1.7f;
constexpr float Ground = -6.3f;
constexpr std::array<float, 3> SlotX{-7.8f, -0.8f, 7.4f};
/// The drivers wait on the meadow behind the road; place 1 is the middle of the row.
constexpr std::array<float, 3> DriverX{-5.5f, 0.0f, 5.5f};
constexpr float DriverFeet = -1.4f;

/// A wheel of a vehicle at scale 1: its middle (x, and y down from the seat) and radius, in
/// hundredths of a unit, as the vehicles are drawn.
struct Wheel {
  float x, y, radius;
};
constexpr std::array<std::array<Wheel, 2>, 5> Wheels{{
    {{{-190, 108, 62}, {200, 108, 62}}},
    {{{-200, 106, 64}, {190, 106, 64}}},
    {{{-80, 125, 45}, {130, 125, 45}}},
    {{{-160, 60, 110}, {220, 110, 60}}},
    {{{-200, 104, 66}, {220, 104, 66}}},
}};
/// The loose tyre's radius in its own picture, in units.
constexpr float TyreRadius = 0.74f;
constexpr int WheelOrder = 4;
/// The tunnel's hill and the clouds are drawn over the vehicles, under a dragged driver.
constexpr int FrontOrder = 8;
constexpr engine::Vec2 TunnelAt{11.4f, -7.4f};
constexpr engine::Vec2 CloudsAt{4.9f, 3.0f};
constexpr engine::Vec2 SignAt{-10.2f, DriverFeet};
constexpr engine::Vec2 LightsAt{0, DriverFeet};

}  // namespace

void BuildVehiclesBySize(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::BigSmallMenu, .backdrop = "road", .music = "bigsmall", .words = {}});
  for (auto* voice : stage.world().FindObjectsOfType<kivro::AudioSpellData>())
    for (size_t i = 0; i < SizeWords.size(); ++i)
      voice->spellData.emplace_back(std::to_string(i),
                                    engine::Resources::LoadClip(std::string("voice/") + SizeWords[i]));

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<BigSmall::Bus::SceneController>();
  auto& table = game.Add<BigSmall::Bus::TableSprites>();
  table.setSize = 1;
  for (const char* kind : Kinds) {
    BigSmall::Bus::GameSet set;
    for (size_t size = 0; size < VehicleScale.size(); ++size) {
      const std::string picture = std::string("sizes/") + kind + "-" + std::to_string(size);
      set.cars.push_back(Stage::Sprite(picture));
      set.postCars.push_back(Stage::Sprite(picture + "-aboard"));
    }
    set.icon = Stage::Sprite(std::string("sizes/sign-") + kind);
    table.sets.push_back(std::move(set));
  }

  for (size_t i = 0; i < VehicleScale.size(); ++i) {
    const float y = Ground + SeatHeight * VehicleScale[i];
    controller.cars.emplace_back(&stage.Empty("Seat_" + std::to_string(i), {.at = {SlotX[i], y}, .z = 1}).transform());
    controller.charectersTransform.emplace_back(
        &stage.Empty("DriverAt_" + std::to_string(i), {.at = {DriverX[i], DriverFeet}, .z = 1}).transform());
    controller.Charecters.push_back(Stage::Sprite("sizes/driver-" + std::to_string(i) + ".sticker"));
  }

  engine::Object& wheelPlaces = stage.Empty("WheelPlaces", {.active = false});
  for (size_t level = 0; level < Wheels.size(); ++level) {
    BigSmall::Bus::wheelPrefabSt record;
    engine::Object& tyre = stage.Template("Tyre_" + std::to_string(level), "vehicles/tyre");
    if (auto* r = tyre.Get<engine::SpriteRenderer>()) r->sortingOrder = WheelOrder;
    record.wheelPrefab = tyre.transform();
    for (size_t size = 0; size < VehicleScale.size(); ++size) {
      const float s = VehicleScale[size];
      engine::Object& pref =
          stage.Empty(std::string(Kinds[level]) + "_" + std::to_string(size), {.parent = &wheelPlaces.transform()});
      for (const Wheel& w : Wheels[level])
        stage.Empty("Wheel", {.at = {w.x * s / 100, -w.y * s / 100},
                              .scale = w.radius * s / 100 / TyreRadius,
                              .parent = &pref.transform()});
      record.prefs.emplace_back(&pref.transform());
    }
    controller.wheelsPrefs.push_back(std::move(record));
  }

  stage.Picture("sizes/tunnel", {.at = TunnelAt, .z = 1, .order = FrontOrder, .name = "Tunnel"});
  stage.Picture("sizes/clouds", {.at = CloudsAt, .z = 1, .order = FrontOrder, .name = "Clouds"});
  engine::Object& sign = stage.Picture("sizes/sign-car", {.at = SignAt, .z = 1, .order = kit::Order::Scenery + 1});
  controller.icon = sign.Get<engine::SpriteRenderer>();
  controller.startScreen =
      stage.Picture("sizes/lights", {.at = LightsAt, .z = 1, .order = kit::Order::Cast, .active = false}).transform();

  engine::Object& driver = stage.Template("Driver", "sizes/driver-0.sticker", Pick::Box);
  if (auto* r = driver.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  controller.prefabObj = driver.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
