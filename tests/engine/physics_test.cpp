// Physics: falling onto static colliders, following code moves, hinges and motors, point queries.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30.0;

/// A renderer that only takes part in the drawing order.
class Ordered : public Behaviour<Ordered, Renderer> {
 public:
  void Collect(DrawList&) override {}
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { log::ResetErrorCount(); }
  // Checked after every test of this fixture, so anything the engine logs as an error fails a test
  // even where its own expectations hold.
  void TearDown() override { EXPECT_EQ(log::ErrorCount(), 0u); }
  void Seconds(double s) {
    // Rounded rather than cut off, so that a product just under a whole number does not lose a
    // frame: 0.5 s gives 15 frames.
    for (long i = 0; i < std::lround(s * 30); ++i) world.Frame(kFrame);
  }
  // Adds a collider but no body, so a box stays put until the test gives it a Rigidbody2D.
  Object& Box(const char* name, Vec3 at, Vec2 size) {
    Object& o = world.CreateObject(name);
    o.transform().localPosition = at;
    o.Add<BoxCollider2D>().size = size;
    return o;
  }
  World world;
};

TEST_F(PhysicsTest, BodiesFallOntoStaticCollidersAndFollowMovesMadeByCode) {
  Box("ground", {0, 0, 0}, {20, 1});
  Object& crate = Box("crate", {0, 5, 0}, {1, 1});
  auto& rb = crate.Add<Rigidbody2D>();
  Seconds(0.5);
  const float y = crate.transform().position().y;
  EXPECT_LT(y, 4.0f);  // about 1.2 units in half a second
  EXPECT_GT(y, 3.5f);
  // Falling 1.2 units from rest in half a second is 2.4 units a second on average, so about 4.9 at
  // the end.
  EXPECT_LT(rb.velocity().y, -4.0f);
  Seconds(2);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);  // resting on the ground's top at 0.5
  EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);

  crate.transform().SetPosition({6, 8, 0});  // off the ground's end: it falls from there
  Seconds(0.5);
  EXPECT_NEAR(crate.transform().position().x, 6.0f, 1e-3f);
  EXPECT_LT(crate.transform().position().y, 7.0f);
  EXPECT_GT(crate.transform().position().y, 6.5f);

  // Without gravity, and with the vertical speed set to 0, only the sideways 2 units a second
  // remain, which makes 2 units in one second.
  rb.gravityScale = 0;
  rb.SetVelocity({2, 0});
  const float x = crate.transform().position().x;
  Seconds(1);
  EXPECT_NEAR(crate.transform().position().x, x + 2, 0.05f);
}

TEST_F(PhysicsTest, HingesHoldTheirPivotAndMotorsTurn) {
  Object& bob = Box("bob", {2, 0, 0}, {0.4f, 0.4f});
  bob.Add<Rigidbody2D>();
  // The anchor is relative to the bob: (2, 0) plus (-2, 0) is the origin. No connected body is
  // set, so the pivot is fixed in the world and the arm is 2 long.
  bob.Add<HingeJoint2D>().anchor = {-2, 0};  // the pivot is the world origin
  float lowest = 0;
  // The arm's length is checked after each of the 90 frames, because a joint that stretches in
  // mid-swing could look right again at the end.
  for (int i = 0; i < 90; ++i) {
    Seconds(1.0 / 30);
    const Vec3 p = bob.transform().position();
    EXPECT_NEAR(glm::length(Vec2(p.x, p.y)), 2.0f, 0.05f);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_LT(lowest, -1.9f);  // it swung down through the bottom

  Object& wheel = world.CreateObject("wheel");
  wheel.transform().localPosition = {0, 5, 0};
  wheel.Add<CircleCollider2D>().radius = 0.5f;
  auto& body = wheel.Add<Rigidbody2D>();
  // Gravity still pulls on the wheel, so its height stays at 5 only because the hinge carries it.
  auto& hinge = wheel.Add<HingeJoint2D>();
  hinge.useMotor = true;
  hinge.motorSpeed = 90;
  Seconds(1);
  EXPECT_NEAR(body.angularVelocity(), 90.0f, 1.0f);
  // 90 degrees a second for one second is a quarter turn; the 5 degrees of slack leave room for
  // the motor to get up to speed.
  EXPECT_NEAR(wheel.transform().eulerAngles().z, 90.0f, 5.0f);
  EXPECT_NEAR(wheel.transform().position().y, 5.0f, 1e-3f);
  // Changed on a hinge already running: the motor must pick up the new speed and reverse the wheel
  // within half a second.
  hinge.motorSpeed = -90;
  Seconds(0.5);
  EXPECT_NEAR(body.angularVelocity(), -90.0f, 1.0f);
}

TEST_F(PhysicsTest, PointQueryReturnsTheColliderDrawnInFront) {
  struct Item {
    const char* name;
    int layer, order;
    float z;
    bool renderer;
  };
  struct Case {
    std::vector<Item> items;  // in creation order
    const char* front;
  };
  // Each case settles one step of the order. A higher sortingOrder wins; the layer counts before
  // the order, so layer 1 with order 0 beats layer 0 with order 9; on a tie the smaller z is in
  // front, then the object created later. A collider without a renderer comes behind all drawn
  // ones, even behind order -100, and its z of -5 does not help it.
  const Case cases[] = {
      {{{"low", 0, 1, 0, true}, {"high", 0, 5, 0, true}, {"bare", 0, 0, -5, false}}, "high"},
      {{{"order9", 0, 9, 0, true}, {"layer1", 1, 0, 0, true}}, "layer1"},
      {{{"far", 0, 2, 1, true}, {"near", 0, 2, -1, true}}, "near"},
      {{{"first", 0, 2, 0, true}, {"later", 0, 2, 0, true}}, "later"},
      {{{"bare", 0, 0, 0, false}, {"drawn", 0, -100, 0, true}}, "drawn"},
  };
  for (const Case& c : cases) {
    std::vector<Object*> made;
    for (const Item& it : c.items) {
      // Boxes 2.5 wide reach 1.25 from the centre, so (1, -1) hits all of them and x = 1.3 none.
      Object& o = Box(it.name, {0, 0, it.z}, {2.5f, 2.5f});
      if (it.renderer) {
        auto& r = o.Add<Ordered>();
        r.sortingLayer = it.layer;
        r.sortingOrder = it.order;
      }
      made.push_back(&o);
    }
    // No frame has run since the boxes were made, so the query must take in new colliders and
    // sorting values by itself.
    Collider2D* hit = physics::OverlapPoint({1, -1});
    // Has to stop the test, since `hit` is dereferenced next.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object().name, c.front);
    EXPECT_EQ(physics::OverlapPointAll({1, -1}).size(), c.items.size());
    EXPECT_EQ(physics::OverlapPoint({1.3f, 0}), nullptr);  // just outside the boxes
    // All cases stack their boxes on the same spot, so leftovers would spoil the next case's count
    // and front object.
    for (Object* o : made) world.Destroy(*o);
    world.Frame(kFrame);
  }
}

TEST_F(PhysicsTest, PointQueryFollowsPlacementShapeAndActivity) {
  Object& box = Box("box", {3, 0, 0}, {1, 1});
  // Turned by 45 degrees, the unit box has its corners 0.707 from the centre along the axes. So
  // 0.65 straight up is now inside, while (0.45, 0.45) from the centre, inside before the turn, is
  // outside.
  box.transform().SetEulerAngles({0, 0, 45});
  EXPECT_EQ(physics::OverlapPoint({3, 0.65f}), &*box.Get<Collider2D>());  // the corner turned up
  EXPECT_EQ(physics::OverlapPoint({3.45f, 0.45f}), nullptr);

  Object& ring = world.CreateObject("ring");
  // The scale applies to the offset as well as the radius, so the circle's top is at y = 3 and 2.9
  // is still a hit.
  ring.transform().localScale = {2, 2, 1};
  auto& circle = ring.Add<CircleCollider2D>();
  circle.offset = {0, 1};
  EXPECT_EQ(physics::OverlapPoint({0, 2.9f}), &circle);  // centre (0, 2), radius 1
  ring.transform().localScale = {0, 0, 0};               // grown from nothing: not hit yet
  EXPECT_EQ(physics::OverlapPoint({0, 2}), nullptr);
  ring.transform().localScale = {1, 1, 1};
  ring.SetActive(false);
  EXPECT_EQ(physics::OverlapPoint({0, 1}), nullptr);
  ring.SetActive(true);
  EXPECT_EQ(physics::OverlapPoint({0, 1}), &circle);

  Object& ell = world.CreateObject("ell");  // an L shape, not convex
  ell.transform().localPosition = {-6, 0, 0};
  // In the shape's own coordinates the two queries below are (0.5, 1.5), in the upper arm, and
  // (1.5, 1.5), in the corner that is cut out.
  ell.Add<PolygonCollider2D>().points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_NE(physics::OverlapPoint({-5.5f, 1.5f}), nullptr);
  EXPECT_EQ(physics::OverlapPoint({-4.5f, 1.5f}), nullptr);  // the notch
  Object& ball = world.CreateObject("ball");
  // Above the middle of the upper arm, whose top is at y = 2; with a radius of 0.25 the ball comes
  // to rest at 2.25.
  ball.transform().localPosition = {-5.5f, 5, 0};
  ball.Add<CircleCollider2D>().radius = 0.25f;
  ball.Add<Rigidbody2D>();
  Seconds(2);
  EXPECT_NEAR(ball.transform().position().y, 2.25f, 0.05f);  // rests on the L's upper arm
}

}  // namespace

namespace {

/// Bodies, colliders and hinges come and go, switch off, change parents and shrink to nothing in
/// every order; the simulation must neither crash nor leave a collider behind.
TEST_F(PhysicsTest, ObjectsComingAndGoingInAnyOrderLeaveNothingBehind) {
  // A fixed seed, so a failing sequence of steps comes back on the next run.
  Random pick(7);
  // These references turn empty once their object is gone, so a step never works on a destroyed
  // one.
  std::vector<Ref<Object>> things;
  for (int frame = 0; frame < 400; ++frame) {
    for (int n = 0; n < 3; ++n) {
      // The upper bound is left out, giving 0 to 7; two of these eight values create, the others
      // change or destroy.
      const int what = pick.Range(0, 8);
      Object* some =
          things.empty() ? nullptr : things[static_cast<size_t>(pick.Range(0, static_cast<int>(things.size())))].Get();
      switch (what) {
        case 0:
        case 1: {
          Object& o = world.CreateObject("thing");
          o.transform().localPosition = {pick.Range(-5.0f, 5.0f), pick.Range(-5.0f, 5.0f), 0};
          if (pick.Range(0, 2) == 0)
            o.Add<CircleCollider2D>();
          else
            o.Add<BoxCollider2D>();
          if (pick.Range(0, 2) == 0) o.Add<Rigidbody2D>();
          // The new object joins the list only further down, so `some` is never the object itself.
          // It may have no body, which leaves connectedBody null, or lose its body in a later step
          // while the hinge remains.
          if (some && o.Get<Rigidbody2D>() && pick.Range(0, 2) == 0) {
            auto& h = o.Add<HingeJoint2D>();
            h.connectedBody = some->Get<Rigidbody2D>();
          }
          things.emplace_back(o);
          break;
        }
        case 2:
          if (some) world.Destroy(*some);
          break;
        case 3:
          if (some) some->SetActive(!some->activeSelf());
          break;
        case 4:
          if (some) some->transform().localScale = Vec3(pick.Range(0, 2) == 0 ? 0.0f : pick.Range(0.5f, 2.0f));
          break;
        case 5:
          // Refuses a parent that is already below `some`, which would close a loop in the
          // hierarchy.
          if (Object* other = things.empty() ? nullptr : things[0].Get();
              some && other && some != other && !other->transform().IsChildOf(some->transform()))
            some->transform().SetParent(&other->transform());
          break;
        case 6:
          // Destroys only the body: the object keeps its collider, and its hinge if it has one.
          if (auto* rb = some ? some->Get<Rigidbody2D>() : nullptr) world.Destroy(*rb);
          break;
        case 7:
          if (auto* c = some ? some->Get<Collider2D>() : nullptr) c->SetEnabled(!c->enabled());
          break;
      }
    }
    world.Frame(kFrame);
    (void)physics::OverlapPointAll({pick.Range(-5.0f, 5.0f), pick.Range(-5.0f, 5.0f)});
    std::erase_if(things, [](const Ref<Object>& r) { return !r; });
  }
  // Checked again for each entry, as destroying one object may already have taken others with it.
  for (auto& r : things)
    if (Object* o = r.Get()) world.Destroy(*o);
  world.Frame(kFrame);
  EXPECT_TRUE(physics::OverlapPointAll({0, 0}).empty());
}

}  // namespace
