// Decorations that move by themselves, on a running scene: clouds, eyes, a robot's trip.
#include "menus/ambient_movers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menu_fixture.h"

namespace {

// The main menu is started before each test, which gives the tests a running world and the main
// camera that the cloud test measures from.
class AmbientTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Start(scenes::Number(scenes::SceneId::MainMenu));
  }
  // The position is local, so with a parent it is an offset from that parent.
  engine::Transform& Thing(engine::Vec3 at = engine::Vec3(0), engine::Transform* parent = nullptr) {
    engine::Object& o = world().CreateObject("Thing", parent);
    o.transform().localPosition = at;
    return o.transform();
  }
  // Rounding to the nearest frame keeps a quotient just under a whole number from losing a frame.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
};

TEST_F(AmbientTest, CloudsDriftLeftAndComeBackFromTheRightOnceOffTheScreen) {
  // Screen point 0 lies on the left edge, so this x is the border a cloud must pass. The manager
  // has to arrive at the same value in minX by itself.
  const float left = engine::Camera::main()->ScreenToWorldPoint(engine::Vec3(0)).x;
  // Two units beyond the edge, this cloud is sent back on the first frame: x becomes 15 while y
  // stays 1.
  engine::Transform& gone = Thing({left - 2, 1, 0});
  engine::Transform& drifting = Thing({0, 1, 0});
  auto& sky = Thing().object().Add<kivro::CloudManager>();
  sky.maxSpeed = 2;
  sky.clouds.resize(2);
  sky.clouds[0].cloud = gone;
  sky.clouds[1].cloud = drifting;
  Frames(1);
  EXPECT_FLOAT_EQ(sky.minX, left);
  EXPECT_FLOAT_EQ(gone.position().x, 15);
  EXPECT_FLOAT_EQ(gone.position().y, 1);
  Seconds(1);
  EXPECT_LT(drifting.position().x, 0);
  // A top speed of 2 allows 2 units in a second; the extra 0.1 covers the single frame run before
  // it.
  EXPECT_GT(drifting.position().x, -2.1f);
  // The vertical drift is at most 0.001 × maxSpeed a frame.
  EXPECT_NEAR(drifting.position().y, 1, 31 * 0.001f * 2);
}

TEST_F(AmbientTest, AStarfishEyeWithOnePointGoesThereAndStays) {
  engine::Transform& face = Thing();
  engine::Transform& eye = Thing({0, 0, 0}, &face);
  // Eye and spot share a parent, so the eye's local position can be compared directly with the
  // spot's.
  engine::Transform& spot = Thing({0.3f, 0.2f, 0}, &face);
  auto& starfish = face.object().Add<kivro::StarFishEyesController>();
  starfish.time = 0.3f;
  starfish.eyesPoints = {{.target = eye, .points = {spot}}};
  // 0.2 seconds is less than the step time of 0.3, so the eye must not have left its place yet.
  Seconds(0.2);
  EXPECT_FLOAT_EQ(eye.localPosition.x, 0) << "each step waits first";
  // With one point to choose from, every later step leads to the same place, so all four samples
  // must agree.
  for (int i = 0; i < 4; ++i) {
    Seconds(0.7);
    EXPECT_NEAR(eye.localPosition.x, 0.3f, 1e-3f);
    EXPECT_NEAR(eye.localPosition.y, 0.2f, 1e-3f);
  }
}

TEST_F(AmbientTest, ARobotDartsOutAndComesHomeOnceAndARobotThatHasEndedStays) {
  engine::Transform& robot = Thing({1, 0, 0});
  auto& trip = robot.object().Add<kivro::AnimRobot>();
  trip.endpos = {4, 0, 0};
  trip.speed = 0.2f;
  engine::Transform& resting = Thing({1, 0, 0});
  auto& done = resting.object().Add<kivro::AnimRobot>();
  done.endpos = {4, 0, 0};
  // With end already set, this robot must not start at all, though its endpos is the same distance
  // away.
  done.end = true;
  // The robot is home again when the loop ends, so its reach is only visible by sampling every
  // frame. The limit of 3.89 allows for the top at 4 falling between two frames.
  float farthest = 0;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    farthest = std::max(farthest, robot.localPosition.x);
    EXPECT_FLOAT_EQ(resting.localPosition.x, 1);
  }
  EXPECT_GT(farthest, 3.89f);
  EXPECT_TRUE(trip.end);
  EXPECT_NEAR(robot.localPosition.x, 1, 0.01f);
  Seconds(1);
  EXPECT_NEAR(robot.localPosition.x, 1, 0.01f) << "the trip is made once";
}

TEST_F(AmbientTest, WanderingEyesStayCloseAndTheSpritesAroundThemAreSortedAboveTheFace) {
  // The chain is face, head, socket, eye, pupil. With the face at order 10, the sprite on the
  // eye's parent gets 11 and the one on the eye's child gets 13.
  engine::Transform& face = Thing();
  face.object().Add<engine::SpriteRenderer>().sortingOrder = 10;
  engine::Transform& head = Thing({}, &face);
  engine::Transform& socket = Thing({}, &head);
  engine::Transform& eye = Thing({}, &socket);
  auto& pupil = Thing({}, &eye).object().Add<engine::SpriteRenderer>();
  auto& lid = socket.object().Add<engine::SpriteRenderer>();
  auto& wander = face.object().Add<kivro::eyeController>();
  wander.eyes = {eye};
  // The same eyes on an object without a sprite still wander.
  engine::Transform& other = Thing({}, &Thing({}, &Thing()));
  Thing().object().Add<kivro::eyeController>().eyes = {other};
  Frames(1);
  EXPECT_EQ(lid.sortingOrder, 11);
  EXPECT_EQ(pupil.sortingOrder, 13);
  float moved = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // Each axis is held to 0.1 on its own, so the eye roams a square, with a small margin for
    // float rounding.
    EXPECT_LE(std::abs(eye.localPosition.x), 0.1f + 1e-5f);
    EXPECT_LE(std::abs(eye.localPosition.y), 0.1f + 1e-5f);
    moved = std::max(moved, glm::length(other.localPosition));
  }
  EXPECT_GT(moved, 0.001f);
}

}  // namespace
