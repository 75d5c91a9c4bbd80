// The controller base's services and the hint hand, in small fixture scenes.
#include "drag_fixture.h"
#include "framework/game_helpers.h"
#include "framework/hint_hand.h"

namespace kivro {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using testing::DragTest;

// Covers the services of the controller base and two hint hands: HowToPlayControl, which works
// through a list of steps, and the older HowToPlayController, which is given one pair of targets.
// The hint tests let idle time pass, break it with touches, and read where the hand is and which
// step is current. Both hints are built switched off and get their hand before they are switched
// on. Conditions that accept everything keep the number of steps easy to work out: starts times
// ends.
class ControllerTest : public DragTest {};

TEST_F(ControllerTest, MenuNumberEffectAndVibration) {
  // The object is found by its tag, and the number in its name becomes menuIndex.
  world.CreateObject("Shapes_12").tag = "SceneType";
  int buzzes = 0, lastMs = 0;
  engine::Application::vibrate = [&](int ms) {
    ++buzzes;
    lastMs = ms;
  };
  engine::Object& sparkle = world.activeScene().CreateTemplate("sparkle");
  controller->Start();  // BaseStart again, now that the scene has its SceneType object
  EXPECT_EQ(controller->menuIndex, 12);

  controller->instantiateParticle({2, 3, 5});
  // The buzz does not depend on the effect: this call has no template to copy and still counts as
  // one.
  EXPECT_EQ(buzzes, 1) << "no effect template: the buzz still comes";
  controller->trueAnswParticle = sparkle.transform();
  controller->instantiateParticle({2, 3, 5});
  EXPECT_EQ(buzzes, 2);
  EXPECT_EQ(lastMs, 20);
  engine::Object* copy = world.Find("sparkle");
  ASSERT_NE(copy, nullptr);
  // Only x and y come from the argument; the z of 5 is replaced by -1.
  EXPECT_EQ(copy->transform().position(), Vec3(2, 3, -1)) << "the effect stands in front of the play field";
  // The copy destroys itself within 3.2 seconds. The Ref turns empty then, whereas the plain
  // pointer would dangle, so only the Ref is read from here on.
  Ref<engine::Object> alive(copy);
  FramesUntil([&] { return !alive; }, 3.2);
  EXPECT_FALSE(alive);
  // The hook is static and holds references to this test's local counters, so it has to be cleared
  // before they go out of scope.
  engine::Application::vibrate = nullptr;
}

TEST_F(ControllerTest, SharedHintFlagAndTimeOfLastClick) {
  // This copies the shared pointer, not the flag, so a change made through the controller shows
  // here too.
  auto flag = controller->showAnsw;
  EXPECT_TRUE(flag->Val());
  EXPECT_FALSE(flag->Not());
  controller->showAnsw->showAnsw = false;
  EXPECT_FALSE(flag->Val()) << "every holder sees the same flag";

  Press({8, 4, 0});
  const float first = controller->timeOfLastClick;
  Frames(3);
  EXPECT_GT(controller->timeOfLastClick, first) << "held over several frames it moves on";
  Release({8, 4, 0});
  const float last = controller->timeOfLastClick;
  Frames(3);
  // Exact equality is right here: after the release nothing writes the field any more.
  EXPECT_EQ(controller->timeOfLastClick, last);
}

class HintTest : public DragTest {
 protected:
  void SetUp() override {
    DragTest::SetUp();
    engine::Object& o = world.CreateObject("hint");
    o.SetActive(false);
    hint = &o.Add<HowToPlayControl>();
    engine::Object& hand = world.CreateObject("hand");
    hand.Add<engine::SpriteRenderer>();
    hint->pointer = hand.transform();
    o.SetActive(true);
  }
  Transform& hand() { return *hint->pointer; }
  // The hand's object being on is not the same as hint->showing. A touch clears showing within a
  // frame, while the hand itself stays on a little longer as it fades.
  bool Shown() { return hand().object().activeSelf(); }

  HowToPlayControl* hint = nullptr;
};

TEST_F(HintTest, PairsAreBuiltStartsFirstThenEnds) {
  auto A = Draggable(Picture("A", {-6, 0, 0}));
  auto B = Draggable(Picture("B", {-6, 3, 0}));
  std::vector<PlacePtr> ends = {Target("a", {6, 0, 0}), Target("b", {6, 3, 0})};
  std::vector<DraggablePtr> starts = {A, B};
  std::function<bool(DragebleObject&, IPlaceObject&)> all = [](DragebleObject&, IPlaceObject&) { return true; };
  // Two starts and two ends under a condition that accepts all give 2 × 2 = 4 steps, grouped by
  // start.
  hint->Setup(starts, ends, all, all, RemoveType::CompareConditionAll, 3, ShowType::Moving, true);
  std::vector<std::string> order;
  for (const auto& s : hint->showingItems) order.push_back(s.start->name() + s.end->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Aa", "Ab", "Ba", "Bb"}));

  world.Destroy(A->transform->object());
  Frame();
  // An action that returns false marks its step as done, so a vanished item ends its steps without
  // an error.
  EXPECT_FALSE(hint->showingItems[0].action()) << "a step whose start is gone is done";
  hint->Setup(starts, ends, all, all, RemoveType::CompareConditionAll, 3, ShowType::Moving, true);
  // Only B is left, and with two ends it gives 1 × 2 steps.
  EXPECT_EQ(hint->showingItems.size(), 2u) << "a start that is gone gives no step";
}

TEST_F(HintTest, TheHandShowsAfterThreeIdleSecondsAndAFingerHidesIt) {
  Transform& item = Picture("item", {-6, 0, 0});
  auto d = Draggable(item);
  UsualHintSetup(*hint, {d}, {Target("spot", {6, 0, 0})}, [](Transform&, Transform&) { return true; });
  FramesUntil([&] { return Shown(); }, 5);
  // The time is measured from the start of the world. The extra 1/15 second is two frames at 30 a
  // second.
  EXPECT_NEAR(world.time.time, 3.0 + 1.0 / 15, 0.1) << "three idle seconds";
  EXPECT_TRUE(glm::distance(hand().position(), item.position()) < 0.5f) << "it starts on the item";
  // Thirty frames are one second, in which the hand must get more than one unit along from x = -6.
  Frames(30);
  EXPECT_GT(hand().position().x, -5.0f) << "and glides to the place";

  // A touch hides it over a second; nothing comes back while the finger stays down.
  world.input.TouchDown(7, Screen({0, -4, 0}));
  Frame();
  EXPECT_FALSE(hint->showing);
  // Five seconds are longer than the three idle ones, so a hand that ignored the held finger would
  // be back by now.
  FramesUntil([] { return false; }, 5);
  EXPECT_FALSE(Shown());
  world.input.TouchUp(7, Screen({0, -4, 0}));
  Frame();
  const double lifted = world.time.time;
  FramesUntil([&] { return Shown(); }, 5);
  EXPECT_NEAR(world.time.time - lifted, 3.0, 0.15) << "three seconds after the finger is lifted";
}

TEST_F(HintTest, PlacesMadeForTheHintAloneLiveWithItsSteps) {
  Transform& item = Picture("item", {-6, 0, 0});
  Transform& spot = Item("spot", {6, 0, 0});
  {
    // As the games do: wrappers made for the set-up and dropped right after it.
    std::vector<std::shared_ptr<PlaceObject>> starts = {std::make_shared<PlaceObject>(Ref<Transform>(item))};
    std::vector<std::shared_ptr<PlaceObject>> ends = {std::make_shared<PlaceObject>(Ref<Transform>(spot))};
    std::function<bool(PlaceObject&, PlaceObject&)> any = [](PlaceObject&, PlaceObject&) { return true; };
    hint->Setup(starts, ends, any, any, RemoveType::CompareConditionAll, 3, ShowType::Moving, true);
  }
  // The vectors are gone by now, so the hand can only appear if the steps themselves keep the
  // wrappers alive.
  FramesUntil([&] { return Shown(); }, 5);
  EXPECT_TRUE(Shown());
}

TEST_F(HintTest, FinishedStepsAreDroppedAndTheFirstOpenStepIsShown) {
  Transform& first = Picture("first", {-6, 0, 0});
  Transform& second = Picture("second", {-6, 3, 0});
  auto a = Draggable(first);
  auto b = Draggable(second);
  // Both items share one place, which gives 2 × 1 = 2 steps.
  UsualHintSetup(*hint, {a, b}, {Target("spot", {6, 0, 0})}, [](Transform&, Transform&) { return true; });
  ASSERT_EQ(hint->showingItems.size(), 2u);
  hint->currentIndex = 1;        // as if the second step were current when the first got done
  first.SetPosition({6, 0, 0});  // the first item now lies on its place
  FramesUntil([&] { return Shown(); }, 5);
  EXPECT_EQ(hint->showingItems.size(), 1u) << "the finished step is dropped at the showing";
  // Dropping step 0 moves the second step from index 1 to 0; an index left at 1 would point past
  // the one step that remains.
  EXPECT_EQ(hint->currentIndex, 0) << "the index follows the list after the dropping";
  EXPECT_LT(glm::distance(hand().position(), second.position()), 0.5f);

  // With nothing open, nothing is shown.
  second.SetPosition({6, 0, 0});
  // A short touch hides the hand and starts a new idle wait, after which the steps are looked at
  // again.
  world.input.TouchDown(1, Screen({0, -4, 0}));
  Frame();
  world.input.TouchUp(1, Screen({0, -4, 0}));
  FramesUntil([] { return false; }, 5);
  // -1 stands for no open step.
  EXPECT_EQ(hint->currentIndex, -1);
  EXPECT_FALSE(hint->showing);
}

TEST_F(HintTest, KeptStepsAndRemovalRules) {
  auto a = Draggable(Picture("a", {-6, 0, 0}));
  UsualHintSetup(*hint, {a}, {Target("spot", {6, 0, 0})}, [](Transform&, Transform&) { return true; });
  // The clock is set to 0 first, so that a restart can be seen as a jump to the world's current
  // time.
  hint->time = 0;
  hint->Remove(Ref<Transform>(Picture("stranger", {0, 0, 0})));
  EXPECT_EQ(hint->showingItems.size(), 1u);
  EXPECT_NEAR(hint->time, world.time.time, 1e-6) << "a removal restarts the idle clock, found or not";

  // The flag works against its name: removal is carried out while it is true and ignored while it
  // is false.
  hint->DontRemove = false;
  hint->time = 0;
  hint->Remove(0);
  hint->Remove(hint->showingItems[0]);
  EXPECT_EQ(hint->showingItems.size(), 1u) << "with DontRemove off nothing is removed";
  EXPECT_EQ(hint->time, 0) << "nor is the clock restarted";
  hint->DontRemove = true;
  // An index outside the list is ignored; the one step is still there for the next line.
  hint->Remove(5);  // outside the list
  hint->Remove(hint->showingItems[0]);
  EXPECT_TRUE(hint->showingItems.empty());
}

TEST_F(HintTest, SwitchedOffTheComponentReadsNoTouches) {
  auto a = Draggable(Picture("a", {-6, 0, 0}));
  UsualHintSetup(*hint, {a}, {Target("spot", {6, 0, 0})}, [](Transform&, Transform&) { return true; });
  FramesUntil([&] { return Shown(); }, 5);
  // Switching off stops the reading of touches but does not take the hand away, so showing stays
  // true through the touch below.
  hint->Activate(false);
  world.input.TouchDown(1, Screen({0, -4, 0}));
  Frame();
  EXPECT_TRUE(hint->showing) << "a touch does not hide a hand that is shown";
  world.input.TouchUp(1, Screen({0, -4, 0}));
  Frame();
}

class OlderHintTest : public DragTest {
 protected:
  // The using lines open two inherited members, so the pair choice can be tested without playing a
  // game.
  class Game : public engine::Behaviour<Game, SceneControllerBase> {
   public:
    using SceneControllerBase::FindRightAnswer;
    using SceneControllerBase::HowToPlayInit;
  };
  void SetUp() override {
    DragTest::SetUp();
    engine::Object& o = world.CreateObject("Howtoplay");
    o.SetActive(false);
    older = &o.Add<HowToPlayController>();
    engine::Object& h = world.CreateObject("hand");
    h.Add<engine::SpriteRenderer>();
    older->hand = h.transform();
    older->scenario = "0213";
    o.SetActive(true);
    game = &world.CreateObject("game").Add<Game>();
    Frame();
  }
  HowToPlayController* older = nullptr;
  Game* game = nullptr;
};

TEST_F(OlderHintTest, FirstShowingAfterFiveQuietSecondsThenItemPressPlaceRelease) {
  Transform& item = Picture("item", {-6, 0, 0});
  Transform& spot = Item("spot", {6, 0, 0});
  game->HowToPlayInit({item}, {spot}, [](Transform&, Transform&) { return true; }, 5);
  // The test never hands the older hint to the game here, so HowToPlayInit has to find it by
  // itself.
  EXPECT_EQ(older->target1, Ref<Transform>(item));
  const double start = world.time.time;
  // A touch 4.5 s in postpones the first showing by another 5 s.
  FramesUntil([] { return false; }, 4.5);
  Press({8, 4, 0});
  Release({8, 4, 0});
  FramesUntil([&] { return older->inAnima; }, 12);
  // The touch does not restart the five seconds from its own moment, which would give 4.5 + 5 =
  // 9.5 and miss the tolerance. The first wait runs out at 5, and because it was disturbed another
  // full one follows: 5 + 5 = 10.
  EXPECT_NEAR(world.time.time - start, 10.0, 0.2);
  FramesUntil([&] { return glm::distance(older->hand->position(), spot.position()) < 0.2f; }, 6);
  EXPECT_LT(glm::distance(older->hand->position(), spot.position()), 0.2f) << "it glides to the place";
}

TEST_F(OlderHintTest, ThePairChoiceSkipsItemsOnTheirPlacesUnlessTheyMayCoincide) {
  Transform& onPlace = Item("a", {0, 0, 0});
  // The item lies 0.3 from its place, which already counts as being on it. Below, 0.4 counts too,
  // while the other pair starts 12 units apart.
  Transform& itsPlace = Item("a", {0.3f, 0, 0});
  Transform& away = Item("b", {-6, 0, 0});
  Transform& awayPlace = Item("b", {6, 0, 0});
  // HowToPlayInit is not called in this test, so the link to the hint is set by hand.
  game->howToPlayController = older;
  const auto sameName = [](Transform& spot, Transform& item) { return spot.object().name == item.object().name; };
  const std::vector<Ref<Transform>> items{onPlace, away};
  const std::vector<Ref<Transform>> places{itsPlace, awayPlace};

  game->FindRightAnswer(items, places, sameName);
  EXPECT_EQ(older->target1, Ref<Transform>(away)) << "an item lying on its place is never chosen";
  EXPECT_EQ(older->target2, Ref<Transform>(awayPlace));

  away.SetPosition({6, 0.4f, 0});
  // Both targets are emptied first; otherwise the pair from the call before would hide that this
  // one sets nothing.
  older->target1 = nullptr;
  older->target2 = nullptr;
  game->FindRightAnswer(items, places, sameName);
  EXPECT_FALSE(older->target1) << "with every item on its place the targets stay as they were";
  EXPECT_FALSE(older->target2);

  game->sameTarget = true;
  game->FindRightAnswer(items, places, sameName);
  EXPECT_EQ(older->target1, Ref<Transform>(onPlace)) << "item and place may coincide";
  EXPECT_EQ(older->target2, Ref<Transform>(itsPlace));

  // sameTarget goes off again so that targetDistance alone decides, and target1 is cleared because
  // it still holds the very item expected next.
  game->sameTarget = false;
  game->targetDistance = false;
  older->target1 = nullptr;
  game->FindRightAnswer(items, places, sameName);
  EXPECT_EQ(older->target1, Ref<Transform>(onPlace)) << "without the distance rule the first pair wins";
}

}  // namespace
}  // namespace kivro
