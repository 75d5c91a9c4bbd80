// A fixture scene for draggables: a camera, a controller that hosts and steps the items, items
// with a sprite and a box collider, and pointer helpers that speak world units.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "fixture.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"

namespace kivro::testing {

/// Hosts and steps the draggables, counting right-answer effects.
class TestController : public engine::Behaviour<TestController, SceneControllerBase> {
 public:
  std::vector<DraggablePtr> items;
  int effects = 0;
  void instantiateParticle(engine::Vec3 pos) override {
    ++effects;
    SceneControllerBase::instantiateParticle(pos);
  }
  void Start() override { BaseStart(); }
  void Update() override {
    StepDraggables(items);
    BaseUpdate();
  }
};

class DragTest : public FrameworkTest {
 protected:
  void SetUp() override {
    engine::Application::platform = engine::Platform::Desktop;
    WorldTest::SetUp();
    engine::Object& cam = world.CreateObject("camera");
    cam.tag = "MainCamera";
    camera = &cam.Add<engine::Camera>();
    camera->orthographicSize = 5;
    cam.transform().SetPosition({0, 0, -10});
    controller = &world.CreateObject("controller").Add<TestController>();
    places = std::make_shared<std::vector<PlacePtr>>();
    Frame();
  }
  void TearDown() override {
    engine::Application::platform = engine::Platform::Desktop;
    WorldTest::TearDown();
  }

  engine::Transform& Picture(const std::string& name, engine::Vec3 at, int order = 0) {
    engine::Object& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    o.Add<engine::SpriteRenderer>().sortingOrder = order;
    o.Add<engine::BoxCollider2D>().size = {2, 2};
    return o.transform();
  }
  PlacePtr Target(const std::string& name, engine::Vec3 at) {
    engine::Object& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    auto place = std::make_shared<PlaceObject>(engine::Ref<engine::Transform>(o.transform()));
    places->push_back(place);
    return place;
  }
  /// A draggable that every target accepts, unless `test` says otherwise.
  DraggablePtr Draggable(engine::Transform& t, DragebleObject::ConditionTo test = nullptr,
                         DragebleObject::ConditionAction action = nullptr) {
    if (!test) test = [](engine::Transform&, engine::Transform&) { return true; };
    if (!action) action = [this](engine::Transform&, engine::Transform&) { ++actions; };
    auto d = std::make_shared<DragebleObject>(engine::Ref<engine::Transform>(t), t.position(), test, places,
                                              engine::Ref<engine::Component>(controller), action);
    controller->items.push_back(d);
    return d;
  }

  engine::Vec2 Screen(engine::Vec3 world) const {
    const engine::Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Press(engine::Vec3 at) {
    world.input.MouseDown(Screen(at));
    Frame();
  }
  void MoveTo(engine::Vec3 at) {
    world.input.MouseMove(Screen(at));
    Frame();
  }
  void Release(engine::Vec3 at) {
    world.input.MouseUp(Screen(at));
    Frame();
  }
  /// Drags in small steps, so that the drag-time detection sees every stretch of the way.
  void DragAlong(engine::Vec3 from, engine::Vec3 to, int steps = 10) {
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
  }

  engine::Camera* camera = nullptr;
  TestController* controller = nullptr;
  PlaceList places;
  int actions = 0;
};

}  // namespace kivro::testing
