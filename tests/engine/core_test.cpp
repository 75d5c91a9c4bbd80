// Lifetime, callback order, routines and template copies of the engine core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Drives a World by hand, a thirtieth of a second per frame, and checks what has happened after a
// known number of frames. Recorder components write their callbacks to this shared list, routines
// report through pointers into the test's locals, and input is fed in before the frame that should
// show it. SetUp empties the list and resets the error count, but nothing checks that count
// afterwards: a test that cares about errors reads it itself.
std::vector<std::string> g_calls;

// The tag is read when a callback runs, so an entry without its tag shows that the callback came
// before the field was set.
class Recorder : public Behaviour<Recorder> {
 public:
  std::string tag_;
  void Awake() override { g_calls.push_back(tag_ + ":Awake"); }
  void OnEnable() override { g_calls.push_back(tag_ + ":OnEnable"); }
  void Start() override { g_calls.push_back(tag_ + ":Start"); }
  void Update() override { g_calls.push_back(tag_ + ":Update"); }
  void OnDisable() override { g_calls.push_back(tag_ + ":OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ":OnDestroy"); }
};

// Holds one handle, to see where a copy's handle points.
class Linker : public Behaviour<Linker> {
 public:
  Ref<Object> other;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    log::ResetErrorCount();
  }
  void Frame() { world.Frame(1.0 / 30.0); }
  World world;
};

TEST_F(CoreTest, CallbacksRunInOrderAndFieldsAreSetFirst) {
  world.RegisterScene(1, "one", [](Scene& s) {
    auto& r = s.Create("a").Add<Recorder>();
    r.tag_ = "a";  // set after Add, before any callback
  });
  world.LoadScene(1);
  Frame();
  Frame();
  // Two frames give two updates but a single Start, which comes before the first of them.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(CoreTest, InactiveObjectWakesAtFirstActivation) {
  Object& o = world.CreateObject("o");
  o.SetActive(false);
  // Adding a component to an inactive object runs none of its callbacks, not even Awake.
  o.Add<Recorder>().tag_ = "x";
  Frame();
  EXPECT_TRUE(g_calls.empty());
  o.SetActive(true);
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x:Awake", "x:OnEnable", "x:Start", "x:Update"}));
}

TEST_F(CoreTest, DestructionWaitsForFrameEndThenHandlesDie) {
  Object& o = world.CreateObject("o");
  Ref<Object> ref(o);
  // The object's parts have handles of their own, which must die with it.
  Ref<Transform> tref(o.transform());
  world.Destroy(o);
  EXPECT_TRUE(ref);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(tref);
  // Using a dead handle throws instead of reading freed memory.
  EXPECT_THROW((void)ref->name, DeadReference);
}

TEST_F(CoreTest, DeadHandleInUpdateLogsOneErrorAndGoesOn) {
  class Bad : public Behaviour<Bad> {
   public:
    Ref<Object> gone;
    int updates = 0;
    void Update() override {
      // Counted before the dead handle is used, so the throw in frame 2 does not lose the count
      // and frame 3 passes the test below it.
      ++updates;
      if (updates == 2) (void)gone->name;  // the victim died at the end of frame 1
    }
  };
  Object& victim = world.CreateObject("victim");
  Bad& bad = world.CreateObject("bad").Add<Bad>();
  bad.gone = Ref<Object>(victim);
  world.Destroy(victim);
  Frame();  // victim still alive during this frame
  Frame();
  Frame();
  EXPECT_EQ(log::ErrorCount(), 1u);
  EXPECT_EQ(bad.updates, 3);
}

// Writes through the pointer at each step, so the counter must outlive the routine. It also waits
// after its last step and needs one more resume to finish.
Routine Counter(int* count, int steps) {
  for (int i = 0; i < steps; ++i) {
    ++*count;
    co_await wait::NextFrame{};
  }
}

Routine StopSelf(Component* host, int* after) {
  // Stops the very routine that is running, so the call must not destroy the coroutine frame
  // before its next wait.
  host->StopAllRoutines();
  ++*after;  // runs up to the next wait, then the routine is gone
  co_await wait::NextFrame{};
  ++*after;
}

Routine Parent(std::vector<int>* trace) {
  trace->push_back(1);
  // The address is taken after push_back(1), which may move the vector's storage. The next push
  // comes only when Counter has ended, so the pointer holds for as long as it is used.
  co_await Counter(&(*trace)[0], 2);
  trace->push_back(2);
}

TEST_F(CoreTest, RoutinesFirstStepAtOnceThenOncePerFrame) {
  auto& host = world.CreateObject("h").Add<EmptyComponent>();
  int count = 0;
  RoutineHandle h = host.StartRoutine(Counter(&count, 3));
  // StartRoutine itself runs the routine up to its first wait.
  EXPECT_EQ(count, 1);
  Frame();
  EXPECT_EQ(count, 2);
  Frame();
  EXPECT_EQ(count, 3);
  // The third frame adds nothing: it resumes the routine after its last wait and lets it end.
  Frame();
  EXPECT_FALSE(h.Running());
}

TEST_F(CoreTest, RoutineStopsItselfAndEndsWithHost) {
  auto& host = world.CreateObject("h").Add<EmptyComponent>();
  int after = 0;
  host.StartRoutine(StopSelf(&host, &after));
  Frame();
  EXPECT_EQ(after, 1);
  int count = 0;
  host.StartRoutine(Counter(&count, 100));
  // Switching off the host's object ends its routines for good: the count stays at 1 and the world
  // has none left.
  host.object().SetActive(false);
  Frame();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(CoreTest, NestedRoutineResumesParentWhenDone) {
  auto& host = world.CreateObject("h").Add<EmptyComponent>();
  std::vector<int> trace{0};
  host.StartRoutine(Parent(&trace));
  for (int i = 0; i < 3; ++i) Frame();
  // Element 0 is Counter's two steps; then come the parent's 1, and its 2 once the nested routine
  // is done.
  EXPECT_EQ(trace, (std::vector<int>{2, 1, 2}));
}

Routine WaitSeconds(double s, bool* done) {
  co_await wait::Seconds{s};
  *done = true;
}

TEST_F(CoreTest, GameTimeWaitFollowsTimeScale) {
  auto& host = world.CreateObject("h").Add<EmptyComponent>();
  bool done = false;
  world.time.timeScale = 0.5f;
  host.StartRoutine(WaitSeconds(1.0, &done));
  for (int i = 0; i < 45; ++i) Frame();  // 1.5 s real = 0.75 s game
  EXPECT_FALSE(done);
  // 61 frames are 2.03 s real and 1.02 s of game time, just past the wait of 1 s.
  for (int i = 0; i < 16; ++i) Frame();
  EXPECT_TRUE(done);
}

TEST_F(CoreTest, CopyPointsInternalReferencesIntoTheCopy) {
  Scene& scene = world.activeScene();
  Object& tmpl = scene.CreateTemplate("card");
  Object& child = world.CreateObject("face");
  // With the second argument false the child's local values are kept as they are, not its place in
  // the world.
  child.transform().SetParent(&tmpl.transform(), false);
  Object& outside = world.CreateObject("outside");
  auto& link = tmpl.Add<Linker>();
  link.other = Ref<Object>(child);
  auto& link2 = child.Add<Linker>();
  // This target is not part of the template, so the copy must go on pointing to the same object.
  link2.other = Ref<Object>(outside);

  Object& copy = world.Instantiate(tmpl);
  Object* copiedChild = &copy.transform().GetChild(0).object();
  // The handle led to the template's own child, so in the copy it must lead to the copied child.
  EXPECT_EQ(copy.Get<Linker>()->other.Get(), copiedChild);
  EXPECT_EQ(copiedChild->Get<Linker>()->other.Get(), &outside);
  EXPECT_NE(copiedChild, &child);
}

TEST_F(CoreTest, ReparentingKeepsWorldPlacementAndZeroScaleIsFinite) {
  Object& a = world.CreateObject("a");
  a.transform().localPosition = {2, 3, 0};
  a.transform().localScale = {2, 2, 1};
  a.transform().SetLocalEulerAngles({0, 0, 90});
  Object& b = world.CreateObject("b");
  b.transform().localPosition = {5, 1, 0};
  // Keeps the place in the world by default. The offset from a is (3, -2); turned back by 90
  // degrees and halved, it gives b a local position of (-1, -1.5).
  b.transform().SetParent(&a.transform());
  const Vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);
  // A zero scale has no inverse, so a plain division here could give NaN.
  a.transform().localScale = {0, 0, 0};
  const Vec3 local = a.transform().InverseTransformPoint({1, 1, 1});
  EXPECT_FALSE(std::isnan(local.x) || std::isnan(local.y) || std::isnan(local.z));
}

TEST_F(CoreTest, EulerAnglesRoundTripInZeroTo360) {
  const Vec3 cases[] = {{0, 0, 90}, {0, 180, 0}, {30, 45, 300}, {0, 0, -90}};
  for (Vec3 c : cases) {
    const Vec3 e = QuatToEuler(EulerToQuat(c));
    const Quat back = EulerToQuat(e);
    const Quat orig = EulerToQuat(c);
    // The angles may come back in another form, such as -90 as 270, so the rotations are compared.
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(back, orig)), 1.0f, 1e-4) << c.x << "," << c.y << "," << c.z;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(e[i] >= 0 && e[i] < 360);
  }
  EXPECT_NEAR(QuatToEuler(EulerToQuat({0, 0, -90})).z, 270, 1e-3);
}

TEST_F(CoreTest, HeldPreloadActivatesWhenAllowedAndOvertakenOneIsDropped) {
  world.RegisterScene(1, "one", [](Scene& s) { s.Create("in-one"); });
  world.RegisterScene(2, "two", [](Scene& s) { s.Create("in-two"); });
  auto first = world.LoadSceneAsync(1);
  first->allowSceneActivation = false;
  // A second preload overtakes the first even while that one is held back; only one can be
  // pending.
  auto second = world.LoadSceneAsync(2);
  second->allowSceneActivation = false;
  EXPECT_TRUE(first->dropped);
  Frame();
  // A held load stops at 0.9, and its objects cannot be found in the world yet.
  EXPECT_FLOAT_EQ(second->progress, 0.9f);
  EXPECT_EQ(world.Find("in-two"), nullptr);
  second->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(second->isDone);
  EXPECT_NE(world.Find("in-two"), nullptr);
}

/// Follows nothing and notes the scenes it is told are gone; outlives every world of the tests.
class ForgetfulTracker final : public LoadTracker {
 public:
  float Progress(const Scene&) override { return 1; }
  // Keeps the name, not the scene, which is about to go.
  void Forget(const Scene& scene) override { forgotten.push_back(scene.name()); }
  std::vector<std::string> forgotten;
};
ForgetfulTracker g_tracker;

TEST_F(CoreTest, TheLoadTrackerHearsOfEveryReplacedOrDroppedSceneAndOfNoLiveOne) {
  world.SetLoadTracker(&g_tracker);
  // The tracker is shared by the whole process, so names from an earlier run could still be in it.
  g_tracker.forgotten.clear();
  world.RegisterScene(1, "one", [](Scene& s) { s.Create("in-one"); });
  world.RegisterScene(2, "two", [](Scene& s) { s.Create("in-two"); });
  world.RegisterScene(3, "three", [](Scene& s) { s.Create("in-three"); });
  world.LoadScene(1);
  world.LoadSceneAsync(2)->allowSceneActivation = false;
  world.LoadSceneAsync(3)->allowSceneActivation = false;  // overtakes the held preload of two
  Frame();
  world.LoadScene(1);  // wins over the preload of three and replaces the first one
  Frame();
  // "Empty" is the scene the world begins with, replaced by the first load. Two is dropped when
  // three overtakes it, three when one is loaded again, and the old one is replaced by the new,
  // which is live and not listed.
  EXPECT_EQ(g_tracker.forgotten, (std::vector<std::string>{"Empty", "two", "three", "one"}));
  EXPECT_NE(world.Find("in-one"), nullptr);
}

TEST_F(CoreTest, KeptObjectsSurviveLoadsAndSceneChangeIsNoticed) {
  world.RegisterScene(1, "one", [](Scene& s) { s.Create("temp"); });
  Object& kept = world.CreateObject("kept");
  world.KeepAcrossLoads(kept);
  int changes = 0;
  // Loading the scene that is already active counts as a change as well, hence two.
  world.OnActiveSceneChanged([&](Scene*, Scene& now) { changes += now.buildIndex() == 1; });
  world.LoadScene(1);
  world.LoadScene(1);
  Frame();
  EXPECT_NE(world.Find("kept"), nullptr);
  EXPECT_EQ(changes, 2);
}

TEST_F(CoreTest, PressAndReleaseInOneFrameAreSeenInTwo) {
  // Both events arrive before the first frame. If they were applied together, a quick click would
  // never be seen as pressed.
  world.input.MouseDown({10, 10});
  world.input.MouseUp({10, 10});
  Frame();
  EXPECT_TRUE(world.input.GetMouseButtonDown(0));
  ASSERT_EQ(world.input.touchCount(), 1);  // the held mouse shows as a touch
  Frame();
  EXPECT_TRUE(world.input.GetMouseButtonUp(0));
  EXPECT_EQ(world.input.GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  // An ended touch stays listed for one frame, so that its last phase can be read.
  EXPECT_EQ(world.input.touchCount(), 0);
}

TEST_F(CoreTest, APressOrAReleaseEndsItsPointersFrame) {
  // A fast gesture: press and a long move before one frame, then the release and the next press
  // before the next. Each frame sees the pointer where its press or release happened.
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    // These three let the same gesture run once as a mouse and once as touch 5.
    const auto down = [&](Vec2 p) { touch ? world.input.TouchDown(5, p) : world.input.MouseDown(p); };
    const auto move = [&](Vec2 p) { touch ? world.input.TouchMove(5, p) : world.input.MouseMove(p); };
    const auto up = [&](Vec2 p) { touch ? world.input.TouchUp(5, p) : world.input.MouseUp(p); };
    down({10, 10});
    move({60, 10});
    move({120, 10});
    // The press ends the pointer's events for this frame: the moves to 60 and 120 wait for the
    // next.
    Frame();
    EXPECT_TRUE(world.input.GetMouseButtonDown(0));
    EXPECT_EQ(world.input.mousePosition().x, 10) << "the press's own position";
    ASSERT_EQ(world.input.touchCount(), 1);
    EXPECT_EQ(world.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(world.input.GetTouch(0).position.x, 10);
    up({130, 10});
    down({400, 300});
    move({450, 300});
    // Takes the waiting moves and the release at 130, then stops; the press at 400 is left for the
    // third frame and the move to 450 for the fourth.
    Frame();
    EXPECT_EQ(world.input.GetTouch(0).phase, TouchPhase::Ended) << "the moves came first, then the release";
    EXPECT_EQ(world.input.GetTouch(0).position.x, 130);
    EXPECT_TRUE(world.input.GetMouseButtonUp(0));
    EXPECT_FALSE(world.input.GetMouseButtonDown(0)) << "the next press waits for its own frame";
    EXPECT_EQ(world.input.mousePosition().x, 130);
    Frame();
    EXPECT_TRUE(world.input.GetMouseButtonDown(0));
    EXPECT_EQ(world.input.mousePosition().x, 400);
    Frame();
    EXPECT_EQ(world.input.mousePosition().x, 450);
    up({450, 300});
    Frame();
    // The first of these frames shows the release and the second clears it. Both passes share one
    // world, so the second must start without a touch.
    Frame();
    EXPECT_EQ(world.input.touchCount(), 0);
  }
}

TEST_F(CoreTest, FirstTouchDrivesMouseAndFocusLossEndsTouches) {
  world.input.TouchDown(77, {5, 5});
  world.input.TouchDown(78, {50, 50});
  Frame();
  EXPECT_TRUE(world.input.GetMouseButtonDown(0));
  // The mouse stays with the first finger; the second is only a touch.
  EXPECT_EQ(world.input.mousePosition().x, 5);
  EXPECT_EQ(world.input.touchCount(), 2);
  world.input.FocusLost();
  Frame();
  EXPECT_FALSE(world.input.GetMouseButton(0));
  // Losing the focus cancels touches rather than ending them, so that they can be told from a real
  // release.
  for (const Touch& t : world.input.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
}

TEST(RandomTest, WholeRangesKeepFirstIncludedSecondExcluded) {
  Random r(7);
  struct Case {
    // a and b are what Range is given; lo and hi are the least and greatest values it may return,
    // both included.
    int a, b, lo, hi;
  } cases[] = {{0, 3, 0, 2}, {5, 2, 3, 5}, {4, 4, 4, 4}, {-2, 1, -2, 0}};
  for (auto c : cases) {
    bool seenLo = false, seenHi = false;
    // The fixed seed makes the draws repeatable, and with at most three possible values 400 draws
    // are plenty to meet both ends. For (5, 2) these are 5, the included first value, and 3, since
    // 2 is excluded downwards too.
    for (int i = 0; i < 400; ++i) {
      const int v = r.Range(c.a, c.b);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      seenLo |= v == c.lo;
      seenHi |= v == c.hi;
    }
    EXPECT_TRUE(seenLo && seenHi) << c.a << ".." << c.b;
  }
}

}  // namespace

namespace {

TEST_F(CoreTest, ObjectKeptWhileItsSceneIsBuiltWakesWithTheScene) {
  world.RegisterScene(1, "one", [](Scene& s) {
    Object& service = s.Create("service");
    service.Add<Recorder>().tag_ = "kept";
    // Called while the scene is still being built, before the service has woken. Leaving the scene
    // must neither skip its callbacks nor run them twice.
    s.world().KeepAcrossLoads(service);
  });
  world.LoadScene(1);
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"kept:Awake", "kept:OnEnable", "kept:Start", "kept:Update"}));
}

}  // namespace
