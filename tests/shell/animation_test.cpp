// The animation toolbox, run by the engine's own frame loop on a small fixture scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "shell/animation_controller.h"
#include "shell_fixture.h"

namespace kivro::testing {
namespace {

using Animation::AnimationController;
using Animation::SortingType;
using Animation::TransformRef;
using engine::Vec3;

// Brings the angle into the signed half-turn range, so a small turn below zero reads as such: 355
// becomes -5. The tolerance checks on rotation near zero depend on this.
float SignedZ(const engine::Transform& t) { return engine::DeltaAngle(0, t.eulerAngles().z); }

class AnimationTest : public ShellTest {
 protected:
  AnimationController anim;
  // One counter shared by all actions made with Count(). A test that starts several animations
  // therefore checks running totals, such as 1 and then 2, unless it resets the counter.
  int calls = 0;
  // The returned action captures the fixture, so it can be handed to a routine that finishes many
  // frames later, as long as that routine ends within the test.
  Animation::Action Count() {
    return [this] { ++calls; };
  }
};

// Going from scale 0 to 1 at speed 5 is expected to take 0.625 s, after a wait of 0.2 s. The test
// brackets that end: nothing may have been called at 0.8 s, and the call must come near 0.825 s.
// Both values of the last argument must give the same duration and final scale.
TEST_F(AnimationTest, ScaleMoveRunsItsDurationAfterTheWaitAndEndsExactly) {
  for (const bool lerp : {false, true}) {
    engine::Transform& item = Item("item");
    item.localScale = Vec3(0.0f);
    calls = 0;
    const double start = Now();
    anim.ScaleMove(*host, item, Vec3(1.0f), 5, Count(), 0.2f, -1, lerp);
    float last = 0;
    // The loop stops at the first call or at 0.8 s, whichever is sooner, so an animation that ends
    // early fails the next check with a count of 1.
    while (calls == 0 && Now() - start < 0.2 + 0.6) {
      Frame();
      EXPECT_GE(item.localScale.x, last) << "the curve only grows";
      last = item.localScale.x;
    }
    EXPECT_EQ(calls, 0) << "still running 0.6 s after its wait";
    FramesUntil([&] { return calls > 0; }, 0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(Now() - start, 0.2 + 0.625, 2 * kFrame);
    // Exact equality is intended: the last step has to write the target itself, not a value that a
    // curve has brought close to it.
    EXPECT_EQ(item.localScale, Vec3(1.0f));
  }
}

TEST_F(AnimationTest, ScaleMoveOnAMissingTargetWaitsAndStillCallsItsAction) {
  engine::Transform& item = Item("gone");
  world.Destroy(item.object());
  Frame();
  const double start = Now();
  // The empty reference stands where the target would be. The 0.5 s wait still has to pass, but no
  // scaling time may be added to it, so the action is due within one frame of 0.5 s.
  anim.ScaleMove(*host, TransformRef(), Vec3(2.0f), 1, Count(), 0.5f);
  FramesUntil([&] { return calls > 0; }, 2);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(Now() - start, 0.5, kFrame);
}

TEST_F(AnimationTest, ScaleMoveIEWithLerpHalvesTheRestEachFrameWhateverTheFrameTime) {
  engine::Transform& item = Item("item");
  item.localScale = Vec3(1.0f);
  anim.ScaleMoveIE(*host, item, Vec3(3.0f), 0.5f, Count(), 0, -1, true);
  float rest = 2;
  for (const double dt : {0.01, 0.3, 0.05}) {
    Frame(dt);
    rest /= 2;
    EXPECT_FLOAT_EQ(item.localScale.x, 3 - rest);
  }
  FramesUntil([&] { return calls > 0; }, 1);
  EXPECT_EQ(item.localScale, Vec3(3.0f));
}

TEST_F(AnimationTest, ArraySortsByXOnlyAndKeepsMissingItemsInPlace) {
  engine::Transform& gone = Item("gone");
  world.Destroy(gone.object());
  Frame();
  std::vector<TransformRef> items = {Item("a", {3, 0, 0}), TransformRef(), Item("b", {-1, 0, 0}), Item("c", {2, 0, 0}),
                                     Item("d", {0, 5, 0})};
  const std::vector<TransformRef> given = items;
  // The list is sorted in place, so the caller's own vector shows the order used. With byY it must
  // come back untouched.
  anim.ArrayScaleAnimation(items, SortingType::byY, *host, Vec3(1.0f), 1);
  EXPECT_EQ(items, given);
  anim.ArrayScaleAnimation(items, SortingType::byX, *host, Vec3(1.0f), 1);
  // The empty entry keeps index 1 while the others are sorted around it: x values 3, (none), -1,
  // 2, 0 become -1, (none), 0, 2, 3.
  EXPECT_FALSE(items[1]);
  std::vector<float> xs;
  for (const auto& t : items)
    if (t) xs.push_back(t->position().x);
  EXPECT_EQ(xs, (std::vector<float>{-1, 0, 2, 3}));
}

TEST_F(AnimationTest, ArrayStaggersItsItemsAndDestroysEachAfterItsOwnAnimation) {
  std::vector<TransformRef> items;
  for (int i = 0; i < 4; ++i) {
    engine::Transform& t = Item("piece", {static_cast<float>(i), 0, 0});
    t.localScale = Vec3(1.0f);
    items.emplace_back(t);
  }
  const double start = Now();
  anim.ArrayScaleAnimation(items, SortingType::none, *host, Vec3(0.0f), 1, true, 0.2f, 0.1f);
  std::vector<double> departed(4, -1);
  bool firstGoneWhileLastAlive = false;
  // This condition runs once per frame and also does the measuring. It notes when an item's scale
  // first drops below 1, and whether item 0 has gone while item 3 is still there. A destroyed item
  // is recognised by its reference turning empty.
  FramesUntil([&] {
    for (size_t i = 0; i < items.size(); ++i)
      if (departed[i] < 0 && items[i] && items[i]->localScale.x < 1) departed[i] = Now() - start;
    if (!items[0] && items[3]) firstGoneWhileLastAlive = true;
    return !items[3];
  });
  // With a wait of 0.1 s and a stagger of 0.2 s the items start at about 0.1, 0.3, 0.5 and 0.7 s.
  for (size_t i = 0; i < 4; ++i) {
    // The first step shows the start scale; the change is seen one frame later.
    EXPECT_NEAR(departed[i], 0.1 + 0.2 * static_cast<double>(i) + kFrame, 1.5 * kFrame) << "item " << i;
  }
  // Rules out a single clean-up at the end of the whole array: an item has to go when its own
  // animation is over.
  EXPECT_TRUE(firstGoneWhileLastAlive);
}

// The action records whether the rotation is already back within 0.1 degrees of zero at the moment
// it runs. Were it called on arrival, before the turn from 30 degrees, the flag would stay false
// and the wait would run out.
TEST_F(AnimationTest, MoveToAPointSnapsThenTurnsBackToZero) {
  engine::Transform& item = Item("item");
  item.SetEulerAngles({0, 0, 30});
  bool turnedWhenCalled = false;
  anim.MoveTo(
      *host, item, Vec3(3, 0, 0), 10, [&] { turnedWhenCalled = std::abs(SignedZ(item)) <= 0.1f; }, false, 0, true);
  const int frames = FramesUntil([&] { return turnedWhenCalled; }, 5);
  EXPECT_TRUE(turnedWhenCalled);
  EXPECT_EQ(item.position(), Vec3(3, 0, 0));
  EXPECT_GE(frames, 9) << "3 units at 10 a second";
}

TEST_F(AnimationTest, MoveToAnObjectFollowsItUntilItStops) {
  engine::Transform& item = Item("item");
  engine::Transform& goal = Item("goal", {4, 0, 0});
  goal.SetEulerAngles({0, 0, 90});
  anim.MoveTo(*host, item, TransformRef(goal), 20, Count());
  // The goal moves before each frame, from x = 4 to x = 6 in 20 steps, so the item has a new
  // destination whenever it is updated and cannot finish yet.
  for (int i = 0; i < 20; ++i) {
    goal.SetPosition(goal.position() + Vec3(0.1f, 0, 0));
    Frame();
  }
  EXPECT_EQ(calls, 0) << "it keeps following while the goal moves";
  FramesUntil([&] { return calls > 0; }, 5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(item.position(), goal.position());
  // The item takes over the goal's rotation as well as its position.
  EXPECT_NEAR(SignedZ(item), 90, 0.01);
}

// Start and target share x = 0, so any sideways distance comes from the wobble alone. It must
// still end exactly on the target.
TEST_F(AnimationTest, MoveToBubbleWobblesSidewaysAndEndsByHeight) {
  engine::Transform& item = Item("bubble", {0, -5, 0});
  anim.MoveToBubble(*host, item, Vec3(0, 5, 0), 6, Count());
  float widest = 0;
  FramesUntil([&] {
    widest = std::max(widest, std::abs(item.position().x));
    return calls > 0;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_GT(widest, 0.3f);
  EXPECT_EQ(item.position(), Vec3(0, 5, 0));
}

TEST_F(AnimationTest, ShakeSwingsOneWayAndSettles) {
  struct Case {
    float start, amp, rate;
    int times;
    bool zero;
    float rest;
  };
  // The cases vary rate and number of swings, a start that crosses 0/360, a negative amplitude and
  // a return to zero. For example, start 355 with amplitude -90 swings towards 265 and must rest
  // at 355 again.
  for (const Case c : {Case{0, 5, 10, 1, false, 0}, Case{0, 5, 20, 5, false, 0}, Case{40, 5, 10, 1, true, 0},
                       Case{355, -90, 10, 1, false, 355}, Case{20, 80, 10, 2, false, 20}}) {
    engine::Transform& item = Item("item");
    item.SetEulerAngles({0, 0, c.start});
    calls = 0;
    anim.Shake(item, c.amp, *host, c.rate, c.times, Count(), c.zero);
    float lowest = 0, highest = 0;
    FramesUntil([&] {
      // Measured from the start angle and by the shortest way round, so passing 360 causes no
      // jump. Multiplying by the sign of the amplitude makes the intended side positive; a
      // negative value then means a swing to the wrong side.
      const float swing = engine::DeltaAngle(c.start, item.eulerAngles().z);
      lowest = std::min(lowest, swing * (c.amp > 0 ? 1.0f : -1.0f));
      highest = std::max(highest, std::abs(swing));
      return calls > 0;
    });
    EXPECT_EQ(calls, 1) << "start " << c.start << " amp " << c.amp;
    // When the shake ends at zero instead of its start, as from 40 degrees, the way back itself
    // leaves the start, so the side and size of the swing are not compared.
    if (!c.zero) {
      EXPECT_GT(lowest, -0.2f) << "no swing to the other side";
      EXPECT_GT(highest, std::abs(c.amp) - 0.2f);
    }
    EXPECT_LE(std::abs(engine::DeltaAngle(item.eulerAngles().z, c.rest)), 0.1f);
  }
}

TEST_F(AnimationTest, ShakePositionComesToRestNearItsStart) {
  engine::Transform& item = Item("item", {1, 1, 0});
  anim.ShakePosition(item, Vec3(0.5f, 0.1f, 0), *host, 25, 0, Count());
  // The count stays at 1 here, so the second shake below is finished when it reaches 2.
  EXPECT_EQ(calls, 1) << "with no swings the action runs in the frame of the call";
  float farthest = 0;
  anim.ShakePosition(item, Vec3(0.5f, 0.1f, 0), *host, 25, 5, Count());
  FramesUntil([&] {
    farthest = std::max(farthest, glm::distance(item.position(), Vec3(1, 1, 0)));
    return calls > 1;
  });
  EXPECT_GT(farthest, 0.4f);
  EXPECT_LE(glm::distance(item.position(), Vec3(1, 1, 0)), 0.1f);
}

TEST_F(AnimationTest, ShakeRotRunsOnePeriodAndTurnsBackOnlyWithoutZero) {
  engine::Transform& once = Item("once");
  engine::Transform& often = Item("often");
  engine::Transform& back = Item("back");
  for (engine::Transform* t : {&once, &often, &back}) t->SetEulerAngles({0, 0, 20});
  int onceDone = 0, oftenDone = 0, backDone = 0;
  // The frame number serves as both flag and time stamp. One swing and five swings with the same
  // 0.5 s must end in the same frame, so the count changes how fast it swings, not how long.
  host->StartRoutine(anim.IEshakeRot(once, 10, [&] { onceDone = static_cast<int>(world.time.frameCount); }, 0.5f, 1));
  host->StartRoutine(anim.IEshakeRot(often, 10, [&] { oftenDone = static_cast<int>(world.time.frameCount); }, 0.5f, 5));
  host->StartRoutine(anim.IEshakeRot(back, 10, [&] { backDone = 1; }, 0.5f, 2, false));
  FramesUntil([&] { return onceDone && oftenDone && backDone; });
  EXPECT_EQ(onceDone, oftenDone);
  EXPECT_LE(std::abs(SignedZ(once)), 10.0f) << "left near zero, not turned back to 20";
  EXPECT_LE(std::abs(engine::DeltaAngle(back.eulerAngles().z, 20)), 1.0f);
}

// Stepping from 0 to 1, the setter is not called during the start itself and never receives the
// starting value 0; the values rise and the last is exactly 1.
TEST_F(AnimationTest, PropertyAnimationPassesStepsFromTheNextFrameAndTheTargetLast) {
  std::vector<float> seen;
  anim.PropertyAnimation(*host, {}, [&](float f) { seen.push_back(f); }, 1, 0, 10, Count());
  EXPECT_TRUE(seen.empty());
  Frame();
  ASSERT_EQ(seen.size(), 1u);
  FramesUntil([&] { return calls > 0; });
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 0.0f), 0);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  seen.clear();
  // The gap of 0.005 is small enough to count as arrived: the setter gets 0.5 once, and the action
  // runs before the call returns, taking the total to 2.
  anim.PropertyAnimation(*host, {}, [&](float f) { seen.push_back(f); }, 0.5f, 0.505f, 1, Count());
  EXPECT_EQ(seen, std::vector<float>{0.5f}) << "already close: the target at once";
  EXPECT_EQ(calls, 2);
}

TEST_F(AnimationTest, WaitForCountsRealTimeEvenWhenTheGameIsPaused) {
  // With the time scale at zero, scaled time stands still, so a wait based on it would never end.
  world.time.timeScale = 0;
  anim.WaitFor(*host, Count(), 2);
  while (world.time.unscaledTime < 1.95) Frame();
  EXPECT_EQ(calls, 0);
  FramesUntil([&] { return calls > 0; }, 0.2);
  EXPECT_EQ(calls, 1);
  world.time.timeScale = 1;
}

TEST_F(AnimationTest, WaitWhileChecksFromTheStartAndOncePerFrame) {
  host->StartRoutine(anim.WairWhile([] { return false; }, Count()));
  EXPECT_EQ(calls, 1);
  int left = 3;
  host->StartRoutine(anim.WairWhile([&] { return left-- > 0; }, Count()));
  // The condition is checked once at the start (3), then in the next two frames (2, 1); in the
  // third frame it sees 0 and the action runs.
  EXPECT_EQ(FramesUntil([&] { return calls > 1; }), 3);
}

// Both routines are under way when their host is destroyed, while the item lives on. The second
// that follows is far longer than the 0.1 s wait, so a routine that outlived its host would show
// up in the count.
TEST_F(AnimationTest, RoutinesEndSilentlyWithTheirHost) {
  engine::Object& other = world.CreateObject("other");
  auto& otherHost = other.Add<engine::EmptyComponent>();
  engine::Transform& item = Item("item");
  anim.ScaleMove(otherHost, item, Vec3(2.0f), 5, Count());
  anim.WaitFor(otherHost, Count(), 0.1f);
  Frame();
  world.Destroy(other);
  FramesUntil([] { return false; }, 1);
  EXPECT_EQ(calls, 0);
}

// The two members that the exchange and shuffle helpers are used with here; those helpers accept
// this local type as well as the games' own draggables.
struct Piece {
  TransformRef transform;
  Vec3 startPosition{0.0f};
};

// The start positions are swapped, and the first piece already stands at its new start when the
// call returns.
TEST_F(AnimationTest, ExchangedDraggablesReturnToEachOthersPlaces) {
  Piece a{Item("a", {1, 0, 0}), {1, 0, 0}};
  Piece b{Item("b", {5, 2, 0}), {5, 2, 0}};
  anim.MoveTransfromInsted(a, b);
  EXPECT_EQ(a.startPosition, Vec3(5, 2, 0));
  EXPECT_EQ(b.startPosition, Vec3(1, 0, 0));
  EXPECT_EQ(a.transform->position(), a.startPosition);
}

TEST_F(AnimationTest, RandomSortShufflesPlacesOnlyAndStopsAtFiveDeep) {
  std::vector<std::shared_ptr<Piece>> pieces;
  std::vector<Vec3> places;
  for (int i = 0; i < 6; ++i) {
    const Vec3 at(static_cast<float>(i) * 3, 0, 0);
    pieces.push_back(std::make_shared<Piece>(Piece{Item("p", at), at}));
    places.push_back(at);
  }
  auto current = [&] {
    std::vector<Vec3> out;
    for (const auto& p : pieces) out.push_back(p->transform->position());
    return out;
  };

  // Starting at depth five must leave the places as they were; the empty list below must be
  // accepted too.
  anim.RundomSort(pieces, 5);
  EXPECT_EQ(current(), places);

  std::vector<std::shared_ptr<Piece>> none;
  anim.RundomSort(none);

  int changed = 0;
  // Fixed seeds make the run repeatable. The pieces are not put back between seeds, so each
  // shuffle begins from the last result, while the count compares with the original places.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    world.random.Seed(seed);
    anim.RundomSort(pieces);
    auto now = current();
    for (const auto& p : pieces) EXPECT_EQ(p->startPosition, p->transform->position());
    auto sorted = now;
    std::sort(sorted.begin(), sorted.end(), [](Vec3 l, Vec3 r) { return l.x < r.x; });
    // Sorted by x, the positions must equal the original six: none lost, none used twice.
    EXPECT_EQ(sorted, places) << "seed " << seed << ": every place is still taken once";
    if (now != places) ++changed;
  }
  EXPECT_GT(changed, 10);
}

}  // namespace
}  // namespace kivro::testing
