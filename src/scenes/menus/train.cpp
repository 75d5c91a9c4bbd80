#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/resources.h"
#include "menus/older_menus.h"
#include "menus/screen_scroll.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/mirrored_edges.h"
#include "scenes/menus/menus.h"
#include "scenes/menus/reactions.h"
#include "scenes/menus/trains.h"
#include "shell/camera_aspect.h"
#include "shell/scene_manager.h"
#include "shell/statistics.h"

namespace scenes {
namespace {

/// Slots on the wheel for a number of cars: the last car comes to about 115 degrees, where
/// the wheel's entry brings it to the top; the wheel's radius in units equals the slot angle
/// in degrees, so that the advance after a game is exactly one car.
int SlotsFor(size_t cars) {
  const float slots = 360.0f * static_cast<float>(cars - 1) / 115.0f;
  return std::max(4, static_cast<int>(std::lround(slots)));
}

/// The distance between neighbouring cars on a wheel of this many slots, in units.
float Spacing(int slots) {
  const float radius = 360.0f / static_cast<float>(slots);
  return 2 * radius * std::sin(std::numbers::pi_v<float> / static_cast<float>(slots));
}

/// The wheel of six cars is the layout's reference. A longer train has a smaller wheel that turns
/// through the same angles, so the camera and the hill shrink with the wheel's radius and the far cars
/// still come into view; its cars stand closer together still, so they shrink with the spacing.
constexpr int ReferenceSlots = 16;
constexpr float CarScale = 1.25f;
/// The car's window, in units of the unscaled wagon: 4.2 x 3.2, its middle 2.9 above the axle.
constexpr engine::Vec2 WindowSize{4.0f, 3.0f};
constexpr float WindowHeight = 2.9f;
constexpr float WheelsAt = 1.8f;
/// The top of the hill's rail, seen from the backdrop's middle, and the wheel's radius.
constexpr float RailTop = 3.17f;
constexpr float WheelRadius = 0.46f;
constexpr float CameraY = 1.6f;

/// A picture scaled to fit `box` (units), under `parent`.
engine::Object& Fitted(Stage& stage, const std::string& path, engine::Vec2 box, const Place& place) {
  engine::Object& o = stage.Picture(path, place);
  if (const auto* r = o.Get<engine::SpriteRenderer>(); r != nullptr && r->sprite) {
    const engine::Vec2 size = r->sprite->size;
    const float scale = std::min(box.x / size.x, box.y / size.y);
    const engine::Vec2 pivotOffset = (r->sprite->pivot - engine::Vec2(0.5f)) * size * scale;
    o.transform().localScale = engine::Vec3(scale);
    o.transform().localPosition += engine::Vec3(pivotOffset, 0);
  }
  return o;
}

/// The gap between a picture and the part lifted above it, in units of the pictures as baked.
constexpr float LiftGap = 0.2f;

/// Where a sprite's drawing lies around its pivot, in units: its lower left and upper right.
void Extent(const engine::Object& o, engine::Vec2& low, engine::Vec2& high) {
  low = high = engine::Vec2(0);
  if (const auto* r = o.Get<engine::SpriteRenderer>(); r != nullptr && r->sprite) {
    low = -r->sprite->pivot * r->sprite->size;
    high = low + r->sprite->size;
  }
}

/// `lower` with `upper` lifted above it, the pair scaled to fit `box` and centred on `place.at`.
void FittedPair(Stage& stage, const std::string& lower, const std::string& upper, engine::Vec2 box,
                const Place& place) {
  engine::Object& pair = stage.Empty("Picture", {.at = place.at, .parent = place.parent});
  engine::Object& bottom = stage.Picture(lower, {.order = place.order, .parent = &pair.transform()});
  engine::Object& top = stage.Picture(upper, {.order = place.order, .parent = &pair.transform()});
  engine::Vec2 bottomLow, bottomHigh, topLow, topHigh;
  Extent(bottom, bottomLow, bottomHigh);
  Extent(top, topLow, topHigh);
  const float topAt = bottomHigh.y + LiftGap - topLow.y;
  top.transform().localPosition.y = topAt;
  const engine::Vec2 low{std::min(bottomLow.x, topLow.x), bottomLow.y};
  const engine::Vec2 high{std::max(bottomHigh.x, topHigh.x), topAt + topHigh.y};
  const engine::Vec2 size = high - low;
  if (size.x <= 0 || size.y <= 0) return;
  const float scale = std::min(box.x / size.x, box.y / size.y);
  pair.transform().localScale = engine::Vec3(scale);
  pair.transform().localPosition -= engine::Vec3((low + high) * 0.5f * scale, 0);
}

/// The loose wheels: direct children of the car, so that they turn as the train runs.
void Wheels(Stage& stage, engine::Object& car, const std::string& colour, float left, float right, float scale) {
  for (const float x : {left, right})
    stage.Picture("menu/wheel-" + colour,
                  {.at = {x * scale, 0}, .order = 4, .scale = scale, .parent = &car.transform(), .name = "Wheel"});
}

/// The car's body, drawn at `scale` under the part that does not turn. The car itself keeps the
/// scale 1, which its tap pulse returns to.
engine::Object& Body(Stage& stage, engine::Object& car, const std::string& picture, float scale) {
  return stage.Picture(picture, {.order = 3, .scale = scale, .parent = &car.transform(), .name = "Ignore"});
}

}  // namespace

void BuildTrain(engine::Scene& scene, const TrainMenu& train) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::BackButton(stage.world());
  kit::SceneType(stage, "Menu", Number(SceneId::MainMenu));
  const int slots = SlotsFor(train.cars.size());
  const float fit = std::min(1.0f, static_cast<float>(ReferenceSlots) / static_cast<float>(slots));
  const float carFit = std::min(1.0f, Spacing(slots) / Spacing(ReferenceSlots));
  engine::Camera& camera = kit::Camera(stage);
  camera.transform().localPosition.y = CameraY * fit;
  if (auto* aspect = camera.object().Get<kivro::CameraAspect>()) aspect->targetAspect *= fit;
  if (fit < 1) camera.orthographicSize *= fit;
  kit::MenuSounds(stage, train.music);
  DriftingClouds(stage, 5.2f * fit, fit);
  // Placed at its scale, so that it is decoded for the size it is drawn at.
  kit::MirrorEdges(stage, stage.Picture("menu/track-hill-" + train.world, {.at = {0, (RailTop - WheelRadius) * fit},
                                                                           .z = 5,
                                                                           .order = kit::Order::Backdrop,
                                                                           .scale = fit,
                                                                           .name = "Backdrop"}));
  const float carScale = CarScale * carFit;

  engine::Object& menu = stage.Empty("Menu");
  auto& scroll = menu.Add<kivro::ScreenScroll>();
  scroll.train = true;
  scroll.num = slots;
  scroll.minus = 360.0f / static_cast<float>(scroll.num);
  scroll.startXRotation = -90;
  scroll.multiplay = CarScale * carScale;
  scroll.multiplayUp = WindowHeight * carScale;
  engine::Transform& level = ReactionLevel(stage);
  const ReactionFrame frame{.windowHeight = WindowHeight * carScale, .size = carScale, .burst = 8 * carScale};

  for (auto it = train.cars.rbegin(); it != train.cars.rend(); ++it) {
    const TrainCar& entry = *it;
    engine::Object& car = stage.Template("Car");
    Wheels(stage, car, entry.colour, -WheelsAt, WheelsAt, carScale);
    engine::Object& body = Body(stage, car, "menu/wagon-" + entry.colour, carScale);
    const Place window{.at = {0, WindowHeight}, .order = 5, .parent = &body.transform()};
    if (entry.lifted.empty()) {
      Fitted(stage, entry.picture, WindowSize, window);
    } else {
      FittedPair(stage, entry.picture, entry.lifted, WindowSize, window);
    }
    kivro::SceneSprite record;
    record.objectSprite = car;
    record.partPrefab = TapReaction(stage, train.category, level, frame);
    record.sceneNumber = kivro::SceneManagerExtra::MapScene(Number(entry.game));  // a build index
    scroll.sprites.push_back(record);
  }
  engine::Object& locomotive = stage.Template("Engine");
  Wheels(stage, locomotive, "red", -1.6f, 1.3f, carScale);
  DressLocomotive(stage, Body(stage, locomotive, "menu/engine", carScale).transform());
  scroll.locomotive = locomotive;
  // A launching tap whitens the screen while the game loads.
  stage.Empty("Veil").Add<kivro::Invisible1>();
  stage.Empty("Analytics").Add<kivro::AnalyticsDetection>();
  // Where the train is the edition's main menu, it also has the parents' area.
  const auto& edition = kivro::SceneManagerExtra::buildGroup;
  if (edition && edition->mainMenuId == Number(train.menu)) ParentsArea(stage);
}

}  // namespace scenes
