// Draggables: grabbing, following, the target search, placing and the return home, by pointer
// events through the engine's input.
#include <cmath>

#include "drag_fixture.h"
#include "shell/animation_controller.h"

namespace kivro {
namespace {

using engine::Transform;
using engine::Vec3;
using testing::DragTest;

// The comparison is strict, and eps is a distance in world units over all three axes together, not
// a tolerance for each axis.
bool Near(Vec3 a, Vec3 b, float eps = 0.01f) { return glm::distance(a, b) < eps; }

/// Opens the protected search flag to the test.
class SearchProbe : public DragebleObject {
 public:
  using DragebleObject::distanceMin;
  using DragebleObject::DragebleObject;
};

// Calls the search directly, without any pointer events, so the item needs neither an acceptance
// test nor an action and both are null.
TEST_F(DragTest, ReleaseSearchFindsTheLastInRangeOrTheNearest) {
  Transform& item = Picture("item", {0, 0, 0});
  auto d = std::make_shared<SearchProbe>(engine::Ref<Transform>(item), item.position(), nullptr, places,
                                         engine::Ref<engine::Component>(controller), nullptr);
  // B is placed along x and A along y from an item at the origin, so the two numbers are the
  // distances themselves. B always enters the list first: at 1 and 2 units the default search
  // returns A, the later entry, and distanceMin returns B, the nearer one.
  struct Case {
    const char* what;
    float bDistance, aDistance;
    bool distanceMin;
    const char* want;  // name of the single result, or "" for none
  };
  const Case cases[] = {
      {"last in list order within 3 units", 1, 2, false, "A"},
      {"nearest with distanceMin", 1, 2, true, "B"},
      {"exactly the radius is outside", 3, 5, false, ""},
      {"just inside the radius", 2.999f, 5, false, "B"},
  };
  for (const auto& c : cases) {
    // The item shares this list, so clearing and refilling it changes what the next search sees
    // without building a new item.
    places->clear();
    Target("B", {c.bDistance, 0, 0});
    Target("A", {0, c.aDistance, 0});
    d->distanceMin = c.distanceMin;
    const auto& found = d->CheckDetection(false);
    if (*c.want == 0) {
      EXPECT_TRUE(found.empty()) << c.what;
    } else {
      ASSERT_EQ(found.size(), 1u) << c.what;
      EXPECT_EQ(found[0]->Transform()->name(), c.want) << c.what;
    }
  }
}

TEST_F(DragTest, AnItemNeverTakesItselfAsTarget) {
  Transform& item = Picture("item", {0, 0, 0});
  auto self = Draggable(item);
  // An item can be a target as well. Its distance to itself is 0, well within range, so only an
  // explicit exclusion keeps it out of the result.
  places->push_back(self);  // the item stands in its own list
  Target("spot", {1, 0, 0});
  const auto& found = self->CheckDetection(false);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->Transform()->name(), "spot");
  places->clear();  // the item holds the list that holds it
}

TEST_F(DragTest, MultiSelectPlacesOnTheFirstTargetThatAccepts) {
  Transform& item = Picture("item", {-6, 0, 0});
  auto d = Draggable(item, [](Transform& target, Transform&) { return target.name() == "second"; });
  d->multiSelect = true;
  d->onDrug = false;  // only the release decides
  // All three targets are 0.5 units from the drop point (-1, 0), so distance cannot decide. Only
  // the acceptance test singles out the second one.
  Target("first", {-1, 0.5f, 0});
  Target("second", {-1, -0.5f, 0});
  Target("third", {-0.5f, 0, 0});
  Press({-6, 0, 0});
  DragAlong({-6, 0, 0}, {-1, 0, 0});
  Release({-1, 0, 0});
  // The item turns inactive on the release itself, while the game action comes after the flight,
  // hence the wait that follows.
  EXPECT_FALSE(d->active);
  FramesUntil([&] { return actions > 0; }, 3);
  EXPECT_TRUE(Near(item.position(), {-1, -0.5f, 0}));
  EXPECT_EQ(controller->effects, 1);
}

// The drop at (-1, 3) is about 7.6 units from the spot, outside the radius of 3. With no target in
// range nothing refuses the item, so it flies home at once instead of shaking first.
TEST_F(DragTest, ReleaseFarFromTargetsFliesHomeWithoutShake) {
  Transform& item = Picture("item", {-6, 0, 0});
  auto d = Draggable(item);
  int backs = 0;
  d->moveBackAction = [&] { ++backs; };
  Target("spot", {6, 0, 0});
  Press({-6, 0, 0});
  DragAlong({-6, 0, 0}, {-1, 3, 0});
  Release({-1, 3, 0});
  EXPECT_TRUE(d->moveingBack);
  // Taken after the release has run its frame, so the expected time is measured from where the
  // item now is. From (-1, 3) the way home is about 5.8 units, or 0.58 seconds. The tolerance of
  // 0.1 is three frames, too little to hide a shake.
  const Vec3 away = item.position();
  const int frames = FramesUntil([&] { return backs > 0; }, 3);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(Near(item.position(), {-6, 0, 0}));
  EXPECT_FALSE(d->moveingBack);
  // 10 units a second: the way home takes its length over ten seconds.
  EXPECT_NEAR(frames / 30.0, glm::distance(away, Vec3(-6, 0, 0)) / 10.0, 0.1);
  EXPECT_TRUE(Near(item.eulerAngles(), {0, 0, 0}));
  EXPECT_EQ(actions, 0);
}

TEST_F(DragTest, RefusedDropShakesThenReturnsAndAGrabInTheReturnStopsIt) {
  Transform& item = Picture("item", {-6, 0, 0});
  auto d = Draggable(item, [](Transform&, Transform&) { return false; });
  // The drop is 1 unit from this target, in range but refused. That is what sets off the shake,
  // unlike a release far from everything.
  Target("spot", {-2, 0, 0});
  Press({-6, 0, 0});
  DragAlong({-6, 0, 0}, {-3, 0, 0});
  Release({-3, 0, 0});
  EXPECT_TRUE(d->moveingBack);
  EXPECT_FALSE(d->canShake) << "the shake runs";
  Frames(5);
  // DeltaAngle brings the angle into a signed range, so a small tilt to the other side, reported
  // as 359 degrees, counts as 1 and not as 359.
  EXPECT_GT(std::abs(engine::DeltaAngle(0, item.eulerAngles().z)), 1.0f) << "it wobbles before flying";
  EXPECT_TRUE(Near(item.position(), {-3, 0, 0})) << "no flight during the shake";

  // Grab it during the wobble: it stays where it is and follows the pointer from there.
  Press({-3, 0, 0});
  EXPECT_TRUE(d->isDraging);
  Frames(20);
  EXPECT_TRUE(Near(item.position(), {-3, 0, 0})) << "the return has stopped";
  // The grab cut the return short, and only a return that reaches its end sets canShake again. The
  // flag therefore stays false through the next refusal.
  EXPECT_FALSE(d->canShake);

  // The next refusal returns without a shake and sets canShake again at the end.
  Release({-3, 0, 0});
  FramesUntil([&] { return !d->moveingBack; }, 3);
  EXPECT_TRUE(Near(item.position(), {-6, 0, 0}));
  EXPECT_TRUE(d->canShake);
}

// With the default flags the item is placed during the drag, without a release. It passes 2 units
// below "other", which refuses it, and goes on. Steps are about 0.46 units long, and the eleventh,
// at x = -0.96, is the first less than 3 units from "mine" at x = 2.
TEST_F(DragTest, DefaultFlagsSnapOntoTheRememberedTargetWhileDragged) {
  Transform& item = Picture("item", {-6, 0, 0});
  auto d = Draggable(item, [](Transform& t, Transform&) { return t.name() == "mine"; });
  Target("other", {-3, 2, 0});
  Target("mine", {2, 0, 0});
  Press({-6, 0, 0});
  DragAlong({-6, 0, 0}, {-0.5f, 0, 0}, 12);
  EXPECT_FALSE(d->active) << "placed within 3 units of its own target once the pointer moved";
  EXPECT_FALSE(d->isDraging) << "the placement ends the drag";
  EXPECT_FALSE(DragebleObject::hasDrugingObject);
  EXPECT_EQ(actions, 0) << "the action waits for the flight";
  FramesUntil([&] { return actions > 0; }, 3);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(Near(item.position(), {2, 0, 0}));
  // The pointer is still down although the drag has ended, so its late release must neither start
  // a return nor run the action a second time.
  Release({-0.5f, 0, 0});
  Frames(3);
  EXPECT_EQ(actions, 1) << "lifting the finger afterwards changes nothing";
  EXPECT_EQ(controller->effects, 1);
}

TEST_F(DragTest, FlightSpeedFollowsTheRadiusAndScaleMoveTakesTheTargetsScale) {
  Transform& item = Picture("item", {-6, 0, 0});
  auto d = Draggable(item);
  d->gridSize = 1.5f;
  d->scaleMove = true;
  d->onDrug = false;
  // The drop at x = -4 leaves 1 unit to fly, which takes 0.4 seconds, or 12 frames, at 2.5 units a
  // second.
  PlacePtr spot = Target("spot", {-3, 0, 0});
  spot->Transform()->localScale = {2, 2, 2};
  Press({-6, 0, 0});
  DragAlong({-6, 0, 0}, {-4, 0, 0});
  Release({-4, 0, 0});
  const int frames = FramesUntil([&] { return actions > 0; }, 3);
  EXPECT_NEAR(frames / 30.0, 1.0 / 2.5, 0.1) << "1.5 × 5 / 3 = 2.5 units a second over 1 unit";
  // A plain wait: the scaling may still be running when the flight ends and the action fires.
  FramesUntil([] { return false; }, 0.7);
  EXPECT_TRUE(Near(item.localScale, {2, 2, 2}));
}

// At x = 0.25 both 2 by 2 boxes lie under the pointer, and the higher sorting order, 5 against 1,
// decides. While held, the item is raised to order 10.
TEST_F(DragTest, OnlyTheFrontItemIsGrabbedAndAChildColliderGrabsNothing) {
  Transform& back = Picture("back", {0, 0, 0}, 1);
  Transform& front = Picture("front", {0.5f, 0, 0}, 5);
  auto b = Draggable(back);
  auto f = Draggable(front);
  Transform& holder = Picture("holder", {5, 0, 0});
  // With the holder's own collider off, the press at (5, 0) hits only the child's box. A hit on a
  // child must not count as a hit on its parent item.
  holder.object().Get<engine::BoxCollider2D>()->SetEnabled(false);
  Transform& child = Picture("child", {5, 0, 0});
  child.SetParent(&holder);
  auto h = Draggable(holder);

  Press({0.25f, 0, 0});
  EXPECT_TRUE(f->isDraging);
  EXPECT_FALSE(b->isDraging);
  EXPECT_EQ(front.object().Get<engine::SpriteRenderer>()->sortingOrder, 10);
  Release({0.25f, 0, 0});
  Frames(2);
  Press({5, 0, 0});
  EXPECT_FALSE(h->isDraging);
  Release({5, 0, 0});
}

TEST_F(DragTest, DistanceTestGrabsEveryItemNearThePointer) {
  Transform& a = Picture("a", {0, 0, 0});
  Transform& b = Picture("b", {0.5f, 0, 0});
  auto da = Draggable(a);
  auto db = Draggable(b);
  for (auto& d : {da, db}) {
    // Without physics the grab depends only on the distance to the pointer, here 0.25 for both
    // items against a limit of 1. No front item is chosen, so both move by the same (3, 2) and
    // keep their half unit of distance.
    d->phisicsDetection = false;
    d->detectionsize = 1;
    d->onDrug = false;
  }
  Press({0.25f, 0, 0});
  DragAlong({0.25f, 0, 0}, {3.25f, 2, 0});
  EXPECT_TRUE(Near(a.position(), {3, 2, 0}, 0.05f));
  EXPECT_TRUE(Near(b.position(), {3.5f, 2, 0}, 0.05f));
}

// An inactive item must ignore the press entirely. Once active again it is raised from 3 to 10
// while held, and the return, not the release, gives the 3 back.
TEST_F(DragTest, InactiveItemsIgnorePressesAndReturnGivesTheSortingOrderBack) {
  Transform& item = Picture("item", {0, 0, 0}, 3);
  auto d = Draggable(item);
  d->active = false;
  Press({0, 0, 0});
  EXPECT_FALSE(d->isDraging);
  Release({0, 0, 0});
  d->active = true;
  Press({0, 0, 0});
  EXPECT_EQ(item.object().Get<engine::SpriteRenderer>()->sortingOrder, 10);
  Release({0, 0, 0});
  FramesUntil([&] { return !d->moveingBack; }, 2);
  EXPECT_EQ(item.object().Get<engine::SpriteRenderer>()->sortingOrder, 3);
}

TEST_F(DragTest, AReturnedItemRestsNoLowerThanBeforeItsGrab) {
  // The main constructor's sortPos is 0; scenery at order 1 would hide an item put back at 0.
  Transform& item = Picture("item", {-6, 0, 0}, 3);
  auto d = Draggable(item, [](Transform&, Transform&) { return false; });
  Target("wrong", {-2, 0, 0});
  const auto order = [&] { return item.object().Get<engine::SpriteRenderer>()->sortingOrder; };
  Press({-6, 0, 0});
  DragAlong({-6, 0, 0}, {-2.5f, 0, 0});
  Release({-2.5f, 0, 0});
  // Twenty frames take the item past its shake and into the flight. The assertion after this makes
  // sure that it has not arrived yet.
  Frames(20);
  ASSERT_TRUE(d->moveingBack);
  // At this second grab the renderer still shows the raised order 10. Had the item remembered that
  // as its resting order, it would end at 10 instead of 3.
  Press(item.position());  // caught in its flight home, while it is still raised
  Release(item.position());
  FramesUntil([&] { return !d->moveingBack; }, 3);
  EXPECT_TRUE(Near(item.position(), {-6, 0, 0}));
  EXPECT_EQ(order(), 3);
  d->sortPos = 15;  // a game's own resting order above it still holds
  Press({-6, 0, 0});
  Release({-6, 0, 0});
  FramesUntil([&] { return !d->moveingBack; }, 3);
  EXPECT_EQ(order(), 15);
}

TEST_F(DragTest, TheGameActionMaySetTheOrderThatAFlightLeavesTheItemAt) {
  Transform& item = Picture("window", {-6, 0, 0}, 4);
  // Declared before it is assigned, because the action captures it by reference and sets sortPos
  // through it. The action runs only after the assignment, so the pointer is filled by then.
  DraggablePtr d;
  d = Draggable(item, nullptr, [&](Transform&, Transform&) { d->sortPos = 11; });
  Target("slot", {-3, 0, 0});
  Press({-6, 0, 0});
  DragAlong({-6, 0, 0}, {-4, 0, 0});
  // Waits until the item is placed and within 0.01 of the slot at x = -3. The two frames after
  // that let the flight finish and write the order, which must be the action's 11 and not the
  // original 4.
  FramesUntil([&] { return !d->moveCoroutines.empty() && !d->active && item.position().x > -3.01f; }, 3);
  Frames(2);
  EXPECT_EQ(item.object().Get<engine::SpriteRenderer>()->sortingOrder, 11);
}

/// A quick second gesture: the first item is let go and another pressed before the next frame.
class QuickGestureTest : public DragTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool touch() const { return GetParam(); }
  // The platform is switched after the base SetUp, which sets it to Desktop and would undo an
  // earlier change. The base TearDown restores it.
  void SetUp() override {
    DragTest::SetUp();
    if (touch()) engine::Application::platform = engine::Platform::Android;
  }
  // Unlike Press, MoveTo and Release, these helpers run no frame, so a test can put several events
  // into one frame. The finger number matters only in touch mode.
  void Down(int finger, Vec3 at) {
    touch() ? world.input.TouchDown(finger, Screen(at)) : world.input.MouseDown(Screen(at));
  }
  void Move(int finger, Vec3 at) {
    touch() ? world.input.TouchMove(finger, Screen(at)) : world.input.MouseMove(Screen(at));
  }
  void Up(int finger, Vec3 at) { touch() ? world.input.TouchUp(finger, Screen(at)) : world.input.MouseUp(Screen(at)); }
};

TEST_P(QuickGestureTest, ASecondDragMovesTheItemUnderItsPressAlone) {
  // The poodle goes to the pond (wrong); the frog, next to the doghouse, is pressed at once.
  Transform& poodle = Picture("poodle", {-6, 0, 0});
  Transform& frog = Picture("frog", {4, -1, 0});
  std::vector<std::string> placed;
  const auto test = [](Transform& target, Transform& item) { return target.name() == "home-" + item.name(); };
  const auto action = [&](Transform&, Transform& item) { placed.push_back(item.name()); };
  auto dog = Draggable(poodle, test, action);
  auto frogItem = Draggable(frog, test, action);
  // The pond is 0.4 units from the poodle's drop at x = -2.4 and refuses it. The doghouse is 2.5
  // units from the frog's press, so a poodle that jumped to the second pointer would wrongly be
  // placed there.
  Target("pond", {-2, 0, 0});
  Target("home-poodle", {4, 1.5f, 0});
  Target("home-frog", {0, -4, 0});
  Down(1, {-6, 0, 0});
  Frame();
  for (int i = 1; i <= 6; ++i) {
    Move(1, {-6.0f + 0.6f * static_cast<float>(i), 0, 0});
    Frame();
  }
  // Lift, new press and first move all arrive before a single frame. The items must therefore work
  // from the press position, not just from where the pointer stands when the frame runs.
  Up(1, {-2.4f, 0, 0});
  Down(2, {4, -1, 0});
  Move(2, {3, -2, 0});
  Frame();
  for (int i = 1; i <= 8; ++i) {
    Move(2, {3.0f - 0.375f * static_cast<float>(i), -2.0f - 0.25f * static_cast<float>(i), 0});
    Frame();
  }
  FramesUntil([&] { return !dog->moveingBack && !placed.empty(); }, 4);
  EXPECT_TRUE(dog->active) << "the poodle was never taken to the doghouse";
  EXPECT_TRUE(Near(poodle.position(), {-6, 0, 0}));
  EXPECT_FALSE(frogItem->active) << "the frog followed its finger home";
  EXPECT_EQ(placed, std::vector<std::string>{"frog"});
  // The frog is already placed; this lift just leaves no pointer down at the end.
  Up(2, {0, -4, 0});
  Frames(2);
}

TEST_P(QuickGestureTest, AFastGrabTestsThePressAndKeepsTheOffsetToTheFinger) {
  // A small nightcap pressed just off its centre, the pointer already far on by the frame.
  Transform& cap = Picture("cap", {0, 0, 0});
  // Half the box is 0.3, so the press at (0.2, 0.2) is inside it and the next position, (0.9,
  // 0.2), is not. The last one, (2, 0), lies on the pillow, which a test of the latest position
  // alone would grab.
  cap.object().Get<engine::BoxCollider2D>()->size = {0.6f, 0.6f};
  Transform& pillow = Picture("pillow", {2, 0, 0});
  auto capItem = Draggable(cap);
  auto pillowItem = Draggable(pillow);
  capItem->onDrug = pillowItem->onDrug = false;
  Down(1, {0.2f, 0.2f, 0});
  Move(1, {0.9f, 0.2f, 0});
  Move(1, {2, 0, 0});
  Frame();
  Frame();
  EXPECT_TRUE(capItem->isDraging);
  EXPECT_FALSE(pillowItem->isDraging) << "the item the pointer reached is not the one pressed";
  // The cap's centre was 0.2 left of and below the press, so with the pointer at (2, 0) it belongs
  // at (1.8, -0.2). An offset taken from the later pointer position would put it elsewhere.
  EXPECT_TRUE(Near(cap.position(), {1.8f, -0.2f, 0}, 0.02f)) << "the grab offset is kept";
  EXPECT_TRUE(Near(pillow.position(), {2, 0, 0}));
  Up(1, {2, 0, 0});
  Frames(2);
}

// Runs every QuickGestureTest twice, with false for the mouse and true for touch, and puts that
// word in the test's name.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, QuickGestureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "touch" : "mouse"; });

TEST_F(DragTest, ABounceDoesNotRestartAndAGrabDuringTheGrowInEndsAtFullSize) {
  Transform& item = Picture("item", {0, 0, 0});
  auto d = Draggable(item);
  d->onDrug = false;
  Press({0, 0, 0});
  Release({0, 0, 0});
  Frame();
  // A bounce that started over here would take the half-changed scale for the full one and leave
  // the item at the wrong size. The tight tolerance of 1e-4 below catches even a small remainder.
  Press({0, 0, 0});  // while the first bounce runs
  Release({0, 0, 0});
  Frames(20);
  EXPECT_TRUE(Near(item.localScale, {1, 1, 1}, 1e-4f));

  // Items made small grow in; grabbed while still small, by a bounce that outlasts the grow-in,
  // they end at their full size, whichever animation steps first in a frame.
  for (bool bounceFirst : {false, true}) {
    Transform& small = Picture(bounceFirst ? "early" : "late", {4, 0, 0});
    small.localScale = Vec3(0.3f);
    auto s = Draggable(small);
    s->onDrug = false;
    // Starting the grow-in before or after the press changes which of the two animations is
    // stepped first. Either order must end at scale 1.
    if (!bounceFirst) Animation::AnimationController().ScaleMove(*controller, small, Vec3(1.0f), 1);
    Frames(bounceFirst ? 0 : 2);
    Press({4, 0, 0});
    ASSERT_TRUE(s->isDraging);
    // Checks that the grab really fell within the grow-in; at full size the rest would prove
    // nothing.
    ASSERT_LT(small.localScale.x, 0.9f);
    if (bounceFirst) Animation::AnimationController().ScaleMove(*controller, small, Vec3(1.0f), 1);
    Frames(30);
    Release({4, 0, 0});
    Frames(30);
    EXPECT_TRUE(Near(small.localScale, {1, 1, 1}, 1e-4f)) << (bounceFirst ? "bounce first" : "grow-in first");
    // Both rounds use the same spot, so the first item has to be gone before the second is pressed
    // there.
    world.Destroy(small.object());
    Frame();
  }
}

TEST_F(DragTest, APlacementClearsMoveingBack) {
  Transform& item = Picture("item", {-6, 0, 0});
  auto d = Draggable(item, [](Transform& t, Transform&) { return t.name() == "spot"; });
  Target("spot", {3, 0, 0});
  Target("wrong", {-3, 3, 0});
  d->onDrug = false;
  Press({-6, 0, 0});
  DragAlong({-6, 0, 0}, {-3, 3, 0});
  Release({-3, 3, 0});  // refused: the return starts
  Frames(20);
  ASSERT_TRUE(d->moveingBack);
  // A copy of the position, since the item moves again as soon as it is grabbed and the drag must
  // start from a fixed point.
  const Vec3 here = item.position();
  Press(here);  // grabbed in its return
  // The item was caught in its return, so moveingBack may still be set from the refusal. The
  // placement has to clear it, as the interrupted flight will not reach the end where it would be
  // cleared.
  DragAlong(here, {3, 0, 0});
  Release({3, 0, 0});
  EXPECT_FALSE(d->active);
  EXPECT_FALSE(d->moveingBack) << "a placed item is not on its way back";
}

TEST_F(DragTest, LeavingTheSceneMidDragClearsTheDragFlag) {
  Transform& item = Picture("item", {0, 0, 0});
  Draggable(item);
  Press({0, 0, 0});
  ASSERT_TRUE(DragebleObject::hasDrugingObject);
  // Destroys the host and not the item. The flag is static and outlives both, so if it stayed set,
  // the next scene would believe that a drag was still going on.
  world.Destroy(controller->object());
  Frame();
  EXPECT_FALSE(DragebleObject::hasDrugingObject);
}

TEST_F(DragTest, AnItemMadeDuringADragKeepsTheMappingValid) {
  Transform& item = Picture("item", {0, 0, 0});
  auto d = Draggable(item);
  d->onDrug = false;
  Press({0, 0, 0});
  // The new item stands at (6, 3), away from the pointer's path, so it cannot be grabbed or get in
  // the way. Only its creation can disturb the running drag.
  Draggable(Picture("late", {6, 3, 0}));  // replaces the shared mapping
  DragAlong({0, 0, 0}, {-4, -2, 0});
  EXPECT_TRUE(Near(item.position(), {-4, -2, 0}, 0.05f));
}

TEST_F(DragTest, AMouseBeyondTheWindowKeepsTheItemInView) {
  Transform& item = Picture("item", {2, 1, 0});
  auto d = Draggable(item);
  d->onDrug = false;
  // The world positions of the lower left and upper right screen corners. Each axis is limited by
  // itself: (-45, 30) goes beyond the left and top edges, so the item stops at (lb.x, rt.y).
  const Vec3 lb = camera->ScreenToWorldPoint({0, 0, 0});
  const Vec3 rt = camera->ScreenToWorldPoint({world.input.screenSize, 0});
  Press({2, 1, 0});
  MoveTo({-45, 30, 0});  // a held mouse reports on past the window's edge
  EXPECT_TRUE(Near(item.position(), {lb.x, rt.y, 0}, 0.05f));
  MoveTo({1, -1, 0});  // and brings it back from there
  EXPECT_TRUE(Near(item.position(), {1, -1, 0}, 0.05f));
  Release({1, -1, 0});
}

/// Touch mode, with one item at (-6, 0) that only a release places.
class TouchDragTest : public DragTest {
 protected:
  // Touch mode is set after the base SetUp, which selects Desktop, and before the item is made.
  void SetUp() override {
    DragTest::SetUp();
    engine::Application::platform = engine::Platform::Android;
    item = &Picture("item", {-6, 0, 0});
    d = Draggable(*item);
    d->onDrug = false;
  }
  Transform* item = nullptr;
  DraggablePtr d;
};

TEST_F(TouchDragTest, TouchModeAnyFingerThatLiftsReleasesTheItem) {
  world.input.TouchDown(1, Screen({-6, 0, 0}));
  Frame();
  ASSERT_TRUE(d->isDraging);
  world.input.TouchMove(1, Screen({-5, 1, 0}));
  Frame();
  EXPECT_TRUE(Near(item->position(), {-5, 1, 0}, 0.05f));
  // The second finger comes down on empty space and never touches the item, yet its lift ends the
  // drag, although the first finger is still down.
  world.input.TouchDown(2, Screen({5, 0, 0}));
  Frame();
  world.input.TouchUp(2, Screen({5, 0, 0}));
  Frame();
  EXPECT_FALSE(d->isDraging) << "lifting another finger releases";
  world.input.TouchUp(1, Screen({-5, 1, 0}));
  Frame();
}

TEST_F(TouchDragTest, TouchModeAFingerStillDownFromAnEarlierDragDoesNotCarryTheItemWhenAnotherGrabsIt) {
  // Two fingers press the item; the one that drags it lifts and lets it go, the other stays down.
  world.input.TouchDown(1, Screen({-6, 0, 0}));
  Frame();
  world.input.TouchDown(2, Screen({-6, 0.2f, 0}));
  Frame();
  world.input.TouchMove(1, Screen({-5, 0, 0}));
  Frame();
  world.input.TouchUp(1, Screen({-5, 0, 0}));
  Frame();
  ASSERT_FALSE(d->isDraging);
  // The item must be home and at rest before the new grab; otherwise its own flight could be
  // mistaken for being carried.
  FramesUntil([&] { return !d->moveingBack; }, 3);
  ASSERT_TRUE(Near(item->position(), {-6, 0, 0}, 0.05f));
  // A new finger grabs it at home while the second finger glides on far away.
  world.input.TouchDown(3, Screen({-6, 0, 0}));
  // The old finger moves in the same frame as the new press, and once more in the next. Both moves
  // are checked because a stale record could make the item jump at the grab or drift afterwards.
  world.input.TouchMove(2, Screen({5, 3, 0}));
  Frame();
  ASSERT_TRUE(d->isDraging);
  world.input.TouchMove(2, Screen({6, 3, 0}));
  Frame();
  EXPECT_TRUE(Near(item->position(), {-6, 0, 0}, 0.05f)) << "the finger of the earlier drag does not carry it";
  world.input.TouchMove(3, Screen({-4, -1, 0}));
  Frame();
  EXPECT_TRUE(Near(item->position(), {-4, -1, 0}, 0.05f)) << "the finger that grabbed it does";
  world.input.TouchUp(3, Screen({-4, -1, 0}));
  world.input.TouchUp(2, Screen({6, 3, 0}));
  Frames(2);
}

TEST_F(TouchDragTest, TouchModeANewTouchWithAFreedIdDoesNotCarryAnItemItNeverPressed) {
  // Two fingers on the item lift together: only the first ending is seen, the second finger's
  // record stays behind.
  world.input.TouchDown(10, Screen({-6, 0, 0}));
  world.input.TouchDown(11, Screen({-6, 0.5f, 0}));
  Frame();
  // Both fingers lift within one frame, which is what leaves the second record behind. Lifting
  // them in separate frames would not set up this case.
  world.input.TouchUp(10, Screen({-6, 0, 0}));
  world.input.TouchUp(11, Screen({-6, 0.5f, 0}));
  Frame();
  Frame();
  ASSERT_FALSE(d->isDraging);
  // One finger takes the item again; another, elsewhere, gets the freed id of the second.
  world.input.TouchDown(12, Screen({-6, 0, 0}));
  Frame();
  ASSERT_TRUE(d->isDraging);
  world.input.TouchDown(13, Screen({5, 3, 0}));
  Frame();
  // The reused id moves by one unit. If the old record still counted, the item would follow that
  // move, though this touch began far from it.
  world.input.TouchMove(13, Screen({6, 3, 0}));
  Frame();
  EXPECT_TRUE(Near(item->position(), {-6, 0, 0}, 0.05f)) << "the item stays under the finger that holds it";
  // The holding finger must still carry the item by its full movement, so ignoring the other touch
  // must not cost it its own grab.
  world.input.TouchMove(12, Screen({-5, -1, 0}));
  Frame();
  EXPECT_TRUE(Near(item->position(), {-5, -1, 0}, 0.05f));
  world.input.TouchUp(12, Screen({-5, -1, 0}));
  world.input.TouchUp(13, Screen({6, 3, 0}));
  Frames(2);
}

}  // namespace
}  // namespace kivro
