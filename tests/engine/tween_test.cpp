// Tween endings, replacement, target death, rotation paths and shakes.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Runs tweens inside a real World at a fixed step of a thirtieth of a second, so 15 frames make
// half a second and 30 a whole one. A test creates objects, starts tweens on them and then moves
// time on through the fixture, which steps the world frame by frame. Values on the way are checked
// with a tolerance, while end values are often compared exactly, because a tween has to land on
// its target and not just close to it. The easing curves are checked at the end without a world.
constexpr double kFrame = 1.0 / 30.0;

// Any error logged during a test fails it, even when its values are right. The count is reset
// after the world is built and read before the world is destroyed, so errors from either of those
// do not count.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { log::ResetErrorCount(); }
  void TearDown() override { EXPECT_EQ(log::ErrorCount(), 0u); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  World world;
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTest, MoveEasesOutEndsExactlyAndCompletesOnce) {
  Transform& t = world.CreateObject("a").transform();
  int completions = 0;
  tween::Move(t, {3, 0, 0}, 1.0f)->OnComplete([&] { ++completions; });
  Frames(15);
  // A linear ease would be at 1.5 here; the extra 0.3 rules it out, and no ease was set, so this
  // checks the default.
  EXPECT_GT(t.position().x, 1.5f + 0.3f);  // ease out: well past half way at half time
  EXPECT_LT(t.position().x, 3.0f);
  Frames(15);
  EXPECT_EQ(t.position(), Vec3(3, 0, 0));
  EXPECT_EQ(completions, 1);
  // The extra frames would expose a callback that runs again after the end.
  Frames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tween::Count(), 0);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItEnds) {
  Transform& t = world.CreateObject("a").transform();
  tween::LocalMove(t, {0, 2, 0}, 0.5f)->SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(1);
  t.localPosition = {0, 1, 0};  // the start is read when the delay is over
  Frames(14);
  EXPECT_NEAR(t.localPosition.y, 1.0f, 0.07f);
  // 23 frames are 0.77 s, so 0.27 s into the move: 1 + 0.53 = 1.53. Had the start been read at
  // creation, y would be only about 1.07.
  Frames(8);
  EXPECT_NEAR(t.localPosition.y, 1.5f, 0.07f);
  Frames(10);
  EXPECT_EQ(t.localPosition.y, 2.0f);
}

TEST_F(TweenTest, LaterTweenOfTheSameKindWinsOthersKeepRunning) {
  Transform& t = world.CreateObject("a").transform();
  bool firstDone = false, secondDone = false, scaleDone = false;
  tween::Move(t, {5, 0, 0}, 1.0f)->OnComplete([&] { firstDone = true; });
  tween::Scale(t, {2, 2, 2}, 1.0f)->OnComplete([&] { scaleDone = true; });
  tween::Move(t, {9, 9, 9}, 0.1f)->SetDelay(0.5f);  // still waiting when the next one begins
  Frames(5);
  // Move and LocalMove count as the same kind, so this ends both the running Move and the delayed
  // one. If the delayed one survived, it would begin at frame 15, before this one ends at frame
  // 20, and pull the object towards 9, 9, 9.
  tween::LocalMove(t, {0, -4, 0}, 0.5f)->OnComplete([&] { secondDone = true; });
  Frames(40);
  EXPECT_FALSE(firstDone);
  EXPECT_TRUE(secondDone);
  EXPECT_TRUE(scaleDone);
  EXPECT_EQ(t.localPosition, Vec3(0, -4, 0));
  EXPECT_EQ(t.localScale, Vec3(2, 2, 2));
}

TEST_F(TweenTest, TweenWhoseTargetDiesEndsQuietly) {
  Object& a = world.CreateObject("a");
  Object& owner = world.CreateObject("owner");
  bool called = false;
  float last = 0;
  tween::Move(a.transform(), {1, 1, 0}, 1.0f)->OnComplete([&] { called = true; });
  // A value tween has no transform to watch; the owner passed last ties it to an object's life.
  tween::Value(0, 10, 1.0f, [&](float v) { last = v; }, &owner)->OnComplete([&] { called = true; });
  Frames(5);
  world.Destroy(a);
  world.Destroy(owner);
  Frames(1);  // destruction waits for the end of the frame
  const float seen = last;
  Frames(40);
  EXPECT_FALSE(called);
  EXPECT_EQ(last, seen);
  EXPECT_EQ(tween::Count(), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  Transform& t = world.CreateObject("a").transform();
  int completions = 0;
  auto move = tween::Move(t, {2, 0, 0}, 1.0f);
  move->OnComplete([&] { ++completions; });
  auto quiet = tween::Scale(t, {3, 3, 3}, 1.0f);
  quiet->OnComplete([&] { ++completions; });
  Frames(3);
  move->Kill(true);
  // Without the flag the scale stays where it was and its callback does not run, so the shared
  // counter stays at 1.
  quiet->Kill();
  EXPECT_EQ(t.position(), Vec3(2, 0, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(move->active());
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_LT(t.localScale.x, 3.0f);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyBeganAndUnscaledIgnoresTimeScale) {
  Transform& t = world.CreateObject("a").transform();
  // Four runs of 0.5 s take 60 frames, and an even number of runs back and forth ends at the
  // start.
  tween::LocalMove(t, {1, 0, 0}, 0.5f)->SetLoops(4, true).SetUnscaled();
  world.time.timeScale = 0;
  Frames(8);  // about half way through the first run
  EXPECT_GT(t.localPosition.x, 0.5f);
  Frames(60);
  EXPECT_EQ(t.localPosition, Vec3(0, 0, 0));
  EXPECT_EQ(tween::Count(), 0);
}

TEST_F(TweenTest, RotationTakesTheShortestWayUnlessEulerIsAsked) {
  struct Case {
    float from, to;
    RotateMode mode;
    float middle;  // z angle at half time, linear ease
  };
  // From 350 to 10 the shortest way is 20 degrees through 0, while Euler goes down through 180.
  // From 0 to 360 is a full turn that only Euler makes, as both ends are the same orientation.
  const Case cases[] = {
      {350, 10, RotateMode::Shortest, 0},
      {10, 350, RotateMode::Shortest, 0},
      {0, 360, RotateMode::Euler, 180},
      {350, 10, RotateMode::Euler, 180},
  };
  for (const Case& c : cases) {
    Transform& t = world.CreateObject("r").transform();
    t.SetEulerAngles({0, 0, c.from});
    tween::Rotate(t, {0, 0, c.to}, 1.0f, c.mode)->SetEase(Ease::Linear);
    Frames(15);
    // Compared as an angle difference, since 359.9 and 0.1 are nearly the same direction.
    EXPECT_NEAR(DeltaAngle(t.eulerAngles().z, c.middle), 0.0f, 0.5f) << c.from << " to " << c.to;
    Frames(15);
    EXPECT_NEAR(DeltaAngle(t.eulerAngles().z, c.to), 0.0f, 1e-3f);
  }
}

TEST_F(TweenTest, ShakesReturnExactlyToTheStartAlsoWhenRestartedEveryFrame) {
  Transform& p = world.CreateObject("p").transform();
  Transform& r = world.CreateObject("r").transform();
  p.localPosition = {1.25f, -2.5f, 0.5f};
  r.SetLocalEulerAngles({0, 0, 30});
  const Vec3 startPos = p.localPosition;
  const Quat startRot = r.localRotation;
  float largest = 0;
  tween::ShakePosition(p, 0.5f, {0.5f, 0.1f, 0}, 25);
  for (int i = 0; i < 10; ++i) {
    // Each restart begins while the object is already turned by the shake before it. Taking that
    // pose as the start would let the rotation drift, and the exact comparison at the end would
    // fail.
    tween::ShakeRotation(r, 1.0f, {0, 0, 10}, 5, 10);  // a new shake each frame, as a festive wiggle does
    Frames(1);
    largest = std::max(largest, std::abs(glm::length(p.localPosition - startPos)));
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_NE(r.localRotation, startRot);
  Frames(40);
  EXPECT_EQ(p.localPosition, startPos);
  EXPECT_EQ(r.localRotation, startRot);
  EXPECT_EQ(tween::Count(), 0);
}

TEST_F(TweenTest, JumpAndPathArriveAndPassTheirWay) {
  Transform& j = world.CreateObject("j").transform();
  Transform& w = world.CreateObject("w").transform();
  tween::Jump(j, {4, 0, 0}, 2.0f, 1, 1.0f)->SetEase(Ease::Linear);
  // From the origin the two legs are 2 long each, so with a linear ease half the time is exactly
  // one leg.
  tween::Path(w, {{2, 0, 0}, {2, 2, 0}}, 1.0f)->SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(j.position().x, 2.0f, 0.1f);
  EXPECT_NEAR(j.position().y, 2.0f, 0.05f);   // the top of the hop
  ExpectNear(w.position(), {2, 0, 0}, 0.1f);  // half of the way is the corner
  Frames(15);
  EXPECT_EQ(j.position(), Vec3(4, 0, 0));
  ExpectNear(w.position(), {2, 2, 0});
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenAndKillAllStopsATarget) {
  Transform& t = world.CreateObject("a").transform();
  Ref<Transform> ref(t);
  // The next tween is started from inside the completion callback. Each takes 6 frames, so 20
  // cover both.
  tween::LocalMove(t, {1, 0, 0}, 0.2f)->OnComplete([ref] { tween::LocalMove(*ref, {1, 1, 0}, 0.2f); });
  Frames(20);
  EXPECT_EQ(t.localPosition, Vec3(1, 1, 0));
  tween::Scale(t, {0, 0, 0}, 1.0f);
  tween::LocalMove(t, {5, 5, 5}, 1.0f);
  Frames(2);
  // Passing true completes both tweens, so the scale and the position jump to their ends after
  // just two frames.
  tween::KillAll(&t, true);
  EXPECT_EQ(t.localScale, Vec3(0, 0, 0));
  EXPECT_EQ(t.localPosition, Vec3(5, 5, 5));
  EXPECT_EQ(tween::Count(), 0);
}

TEST_F(TweenTest, ColourReachesItsTargetAndFadeTouchesOnlyAlpha) {
  Object& o = world.CreateObject("o");
  auto& a = o.Add<SpriteRenderer>();
  auto& b = world.CreateObject("p").Add<SpriteRenderer>();
  const engine::Color red = Color::Hex(0xf0483e);
  tween::Color(a, red, 0.5f);
  b.color = {0.2f, 0.4f, 0.6f, 1};
  tween::Fade(b, 0, 0.5f);
  Frames(20);
  EXPECT_EQ(a.color, red);
  // Red, green and blue must come through the fade unchanged, so they are compared exactly.
  EXPECT_EQ(b.color, (engine::Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Relies on OutBounce being the last ease: one added after it would not be covered here.
  for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0.0f, 1e-5f) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1.0f, 1e-5f) << e;
  }
}

}  // namespace
