// Scene 60: a meadow with a building plan on a low platform; four vehicles (a car, an engine, a lorry
// and an aeroplane) are built of painted shapes that lie around the plan, each dragged onto the
// faint shape of its own picture. A finished vehicle gets its driver, turns its wheels and drives
// off to the left; the lorry's round window sits on its loose cabin and rides along with it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/world.h"
#include "games/colours_shapes_sizes/shape_vehicles/shape_vehicles_game.h"
#include "scenes/kit/kit.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

/// Turns its object about z for ever, like a rolling wheel; degrees a second, positive anticlockwise.
class Spin : public engine::Behaviour<Spin> {
 public:
  float degreesPerSecond = 360;
  void Update() override {
    engine::Vec3 e = transform().localEulerAngles();
    e.z += degreesPerSecond * world().time.deltaTime;
    transform().SetLocalEulerAngles(e);
  }
};

/// Fades its picture in to `alpha` over `seconds` once it is switched on.
class FadeIn : public engine::Behaviour<FadeIn> {
 public:
  float alpha = 0.5f;
  float seconds = 1;
  void Update() override {
    auto* r = object().Get<engine::SpriteRenderer>();
    if (r == nullptr || r->color.a >= alpha) return;
    r->color.a = std::min(alpha, r->color.a + alpha * world().time.deltaTime / seconds);
  }
};

/// Puts a slot onto the loose part that carries it when its level comes on, after the game has
/// taken it as one of the level's slots; from then on it goes wherever that part goes.
class RideOn : public engine::Behaviour<RideOn> {
 public:
  engine::Ref<engine::Transform> carrier;
  engine::Vec3 offset{0.0f};  // in the carrier's frame
  void Start() override {
    if (!carrier) return;
    transform().SetParent(carrier.Get(), false);
    transform().localPosition = offset;
  }
};

/// Puts a vehicle away once it has driven off, so that no end of it shows on the widest screens.
class GoneWhenLeft : public engine::Behaviour<GoneWhenLeft> {
 public:
  float leftOf = 0;  // world x
  void Update() override {
    if (transform().position().x < leftOf) object().SetActive(false);
  }
};

/// A part of a vehicle: its picture, the word it says, its place on the vehicle (relative to
/// the vehicle's origin on the ground), the sorting order it rests at there, where it lies
/// loose (in the world) and how much larger it lies there.
struct Part {
  std::string picture;
  const char* word;
  engine::Vec2 slot;
  int order;
  engine::Vec2 loose;
  float looseScale = 1;
  float slotScale = 1;
  int carrier = -1;  // the part whose loose picture carries this one's slot, if any
};

struct Vehicle {
  const char* name;
  std::vector<Part> parts;
  std::vector<engine::Vec2> wheels;  // turning wheels, shown when it drives off
  bool propeller = false;
};

/// The slot of a part that rests on another lies over it.
constexpr int CarriedOrder = 11;
/// The finished picture: the driver and details, over every part.
constexpr int FinishedOrder = 12;
constexpr engine::Vec2 PropellerAt{3.15f, 2.0f};

const std::vector<Vehicle>& Vehicles() {
  static const std::vector<Vehicle> vehicles{
      {"car",
       {{"part-body-red", "rectangle", {0, 1.5f}, 1, {0, -5.3f}},
        {"part-dome-yellow", "semicircle", {-0.4f, 3.25f}, 0, {-9.3f, 2.6f}},
        {"part-wheel", "circle", {-1.9f, 0.6f}, 3, {-8, -5.3f}},
        {"part-wheel", "circle", {1.9f, 0.6f}, 3, {8, -5.3f}},
        {"part-window-orange", "circle", {2.55f, 1.75f}, 4, {9.3f, 2.6f}, 1.5f}},
       {{-1.9f, 0.6f}, {1.9f, 0.6f}}},
      {"engine",
       {{"part-body-green", "rectangle", {-0.5f, 1.6f}, 1, {0, -5.3f}},
        {"part-cabin-red", "square", {-2.6f, 3.6f}, 2, {-9.3f, 2.6f}},
        {"part-chimney-blue", "rectangle", {1.3f, 3.3f}, 0, {-9.3f, -1.2f}, 1.3f},
        {"part-nose-yellow", "triangle", {3.3f, 1.3f}, 1, {9.3f, 1.0f}, 1.3f},
        {"part-wheel", "circle", {-2.2f, 0.6f}, 3, {-8, -5.3f}},
        {"part-wheel", "circle", {1.4f, 0.6f}, 3, {8, -5.3f}}},
       {{-2.2f, 0.6f}, {1.4f, 0.6f}}},
      {"lorry",
       {{"part-box-blue", "rectangle", {-1.3f, 2.1f}, 1, {0, -5.1f}},
        {"part-cabin-orange", "square", {2.2f, 1.9f}, 1, {-9.3f, 2.4f}},
        {"part-window-yellow", "circle", {2.3f, 2.25f}, CarriedOrder, {9.3f, 2.4f}, 1.5f, 1, 1},
        {"part-wheel", "circle", {-2.2f, 0.6f}, 3, {-8, -5.3f}},
        {"part-wheel", "circle", {2.0f, 0.6f}, 3, {8, -5.3f}}},
       {{-2.2f, 0.6f}, {2.0f, 0.6f}}},
      {"plane",
       {{"part-body-purple", "rectangle", {0, 2.0f}, 1, {0, -5.3f}},
        {"part-wing-yellow", "rectangle", {0.3f, 1.5f}, 2, {-8.6f, -1.2f}},
        {"part-tail-red", "triangle", {-2.5f, 3.5f}, 0, {-9.3f, 2.8f}},
        {"part-window-pink", "circle", {1.0f, 2.45f}, 4, {9.3f, 2.6f}, 1.5f, 0.8f},
        {"part-window-pink", "circle", {2.2f, 2.45f}, 4, {9.3f, -0.9f}, 1.5f, 0.8f}},
       {},
       true},
  };
  return vehicles;
}

constexpr engine::Vec2 VehicleAt{0, -1.6f};
constexpr float VehicleScale = 1.15f;
/// A vehicle that has driven this far to the left is off every screen's play.
constexpr float DrivenOff = 19.9f;
constexpr engine::Vec2 PlanAt{0, 2.1f};
constexpr float LiftHeight = -0.4f;
/// A slot shows its part's picture pale and faint, a ghost on the plan.
constexpr engine::Color SlotShade{1, 1, 1, 0.45f};

std::string Picture(const std::string& part) { return "vehicles/" + part + ".sticker"; }

}  // namespace

void BuildShapeVehicles(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ShapesMenu, .backdrop = "meadow", .music = "shapes", .words = {}});
  // A part says the name of its shape, found by its picture's name.
  if (auto* voice = basics.voice)
    for (const Vehicle& vehicle : Vehicles())
      for (const Part& part : vehicle.parts)
        if (auto sprite = Stage::Sprite(Picture(part.picture)))
          voice->spellData.emplace_back(sprite->name, engine::Resources::LoadClip(std::string("voice/") + part.word));

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Shapes::Vehicles::SceneController>();
  auto& table = game.Add<Shapes::Vehicles::TableSprite>();
  table.setSize = 1;

  // The celebration's shade darkens the meadow as the last vehicle leaves; the celebration goes
  // with that vehicle.
  engine::Transform* shade = basics.celebration->parent() ? basics.celebration->parent()->Find("Shade") : nullptr;
  engine::Object& holder = stage.Empty("Vehicles");
  const auto& vehicles = Vehicles();
  for (size_t v = 0; v < vehicles.size(); ++v) {
    const Vehicle& spec = vehicles[v];
    engine::Object& vehicle =
        stage.Picture("vehicles/finished-" + std::string(spec.name), {.at = VehicleAt,
                                                                      .z = 1,
                                                                      .order = FinishedOrder,
                                                                      .scale = VehicleScale,
                                                                      .parent = &holder.transform(),
                                                                      .name = spec.name});
    vehicle.Get<engine::SpriteRenderer>()->SetEnabled(false);
    vehicle.Add<GoneWhenLeft>().leftOf = VehicleAt.x - DrivenOff;
    engine::Transform& root = vehicle.transform();
    stage.Picture("vehicles/blueprint", {.at = PlanAt, .order = kit::Order::Board, .parent = &root, .name = "Tiles"});
    stage.Picture("vehicles/lift",
                  {.at = {0, LiftHeight}, .order = kit::Order::Board + 1, .parent = &root, .name = "Fon"});
    engine::Object& places = stage.Empty("Places", {.parent = &root});
    engine::Object& train = stage.Empty("Train", {.parent = &root});
    engine::Object& back = stage.Empty("Back", {.parent = &root});

    // The slots first, so that a part resting at a slot's order is drawn over the slot.
    std::vector<engine::Object*> slots, parts;
    for (const Part& part : spec.parts)
      slots.push_back(&stage.Picture(Picture(part.picture), {.at = part.slot,
                                                             .order = part.order,
                                                             .scale = part.slotScale,
                                                             .parent = &places.transform(),
                                                             .color = SlotShade}));
    for (const Part& part : spec.parts) {
      engine::Object& loose = stage.Picture(
          Picture(part.picture),
          {.order = kit::Order::Item, .scale = part.looseScale, .parent = &train.transform(), .pick = Pick::Box});
      loose.transform().SetPosition({part.loose, 1});
      parts.push_back(&loose);
    }
    // A carried slot rides on its loose part from the level's start.
    for (size_t p = 0; p < spec.parts.size(); ++p) {
      const Part& part = spec.parts[p];
      if (part.carrier < 0) continue;
      const Part& carrier = spec.parts[static_cast<size_t>(part.carrier)];
      auto& ride = slots[p]->Add<RideOn>();
      ride.carrier = parts[static_cast<size_t>(part.carrier)]->transform();
      ride.offset = {(part.slot - carrier.slot) / carrier.looseScale, 0};
      slots[p]->transform().localScale /= carrier.looseScale;
    }

    engine::Object& anim = stage.Empty("Anim", {.parent = &root});
    for (const engine::Vec2 at : spec.wheels) {
      engine::Object& wheel =
          stage.Picture(Picture("part-wheel"), {.at = at, .order = 3, .parent = &anim.transform(), .active = false});
      wheel.Add<Spin>();
    }
    if (spec.propeller) {
      engine::Object& propeller =
          stage.Picture("vehicles/propeller",
                        {.at = PropellerAt, .order = FinishedOrder + 1, .parent = &anim.transform(), .active = false});
      propeller.Add<Spin>().degreesPerSecond = -900;
    }

    Shapes::Vehicles::GameSet set;
    set.places = places.transform();
    set.train = train.transform();
    set.back = back.transform();
    table.sets.push_back(set);
    if (v + 1 == vehicles.size()) basics.celebration->SetParent(&root, false);
    vehicle.SetActive(false);
  }

  if (shade) {
    shade->object().Add<FadeIn>();
    shade->object().SetActive(false);
    controller.blackText = shade;
  }
  controller.HowToPlay = basics.hand;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
