// The clip player: triggers and bools, state behaviour order, clip events and skeleton curves.
#include "engine/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Builds clips, states and bones in code, steps a World in fixed frames of a thirtieth of a
// second, and checks where the animator or clip player has got to. Because the step is fixed, the
// expected values follow from counting frames: 15 frames are half a second of clip time. The state
// behaviours write to a shared list, which SetUp empties. SetUp also resets the error count and
// TearDown demands zero, so an error logged during a test fails it even when its own checks pass.
constexpr double kFrame = 1.0 / 30.0;

// Global because the animator may run clones of a behaviour, which the test holds no pointer to;
// one list also shows the order across states.
std::vector<std::string> g_calls;

// Only the first update is noted, so the expected list does not depend on how many frames a state
// lasts.
class Noting : public StateBehaviour {
 public:
  explicit Noting(std::string tag) : tag(std::move(tag)) {}
  // Copies the tag and the update count too, so a clone of a behaviour that has already updated
  // notes no further update.
  std::unique_ptr<StateBehaviour> Clone() const override { return std::make_unique<Noting>(*this); }
  void OnStateEnter(Animator&) override { g_calls.push_back(tag + ":enter"); }
  void OnStateUpdate(Animator&) override {
    ++updates;
    if (updates == 1) g_calls.push_back(tag + ":update");
  }
  void OnStateExit(Animator&) override { g_calls.push_back(tag + ":exit"); }
  std::string tag;
  int updates = 0;
};

ClipPtr MakeClip(std::string name, float length, bool loop, std::vector<Curve> curves = {},
                 std::vector<ClipEvent> events = {}) {
  auto c = std::make_shared<Clip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  c->curves = std::move(curves);
  c->events = std::move(events);
  return c;
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    log::ResetErrorCount();
  }
  void TearDown() override { EXPECT_EQ(log::ErrorCount(), 0u); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  /// idle (loops) --"heppy"--> happy (once) --end--> idle; "sad" from any state; bool "sleep" to sleep.
  Animator& Character(Object& o) {
    auto& a = o.Add<Animator>();
    State idle{.name = "idle", .clip = MakeClip("idle", 1, true)};
    // Trigger names are matched as plain text: the tests must set exactly this spelling.
    idle.transitions.push_back({.to = "happy", .trigger = "heppy"});
    idle.transitions.push_back({.to = "sleep", .boolName = "sleep"});
    idle.behaviours.push_back(std::make_shared<Noting>("idle"));
    State happy{.name = "happy", .clip = MakeClip("happy", 0.5f, false)};
    // The clip lasts 0.5 s, so the way back to idle opens after about 15 frames, without a
    // trigger.
    happy.transitions.push_back({.to = "idle", .atEnd = true});
    happy.behaviours.push_back(std::make_shared<Noting>("happy"));
    State sad{.name = "sad", .clip = MakeClip("sad", 0.5f, false)};
    sad.transitions.push_back({.to = "idle", .atEnd = true});
    State sleep{.name = "sleep", .clip = MakeClip("sleep", 1, true)};
    // The same bool that leads in leads out again when it is false.
    sleep.transitions.push_back({.to = "idle", .boolName = "sleep", .boolValue = false});
    a.states = {idle, happy, sad, sleep};
    a.anyState.push_back({.to = "sad", .trigger = "sad"});
    return a;
  }
  /// Steps until the animator is in `state`; false when that takes more than a second.
  bool RunUntil(const Animator& a, const std::string& state) {
    // The state is tested before each step, so an animator already in it uses no frame.
    for (int i = 0; i < 30 && a.currentState() != state; ++i) Frames(1);
    return a.currentState() == state;
  }
  World world;
};

TEST_F(AnimationTest, TriggersAndBoolsMoveTheStateAndATriggerIsUsedOnce) {
  Animator& a = Character(world.CreateObject("fox"));
  Frames(1);
  EXPECT_EQ(a.currentState(), "idle");
  a.SetTrigger("heppy");
  Frames(1);
  EXPECT_EQ(a.currentState(), "happy");
  // 12 frames are 0.4 s, still short of the clip's 0.5 s.
  Frames(12);
  EXPECT_EQ(a.currentState(), "happy");
  EXPECT_TRUE(RunUntil(a, "idle"));  // half a second: the clip has played once
  // A trigger that was still set would lead back to happy within these frames.
  Frames(5);
  EXPECT_EQ(a.currentState(), "idle");  // the trigger was used up
  a.SetTrigger("sad");
  Frames(1);
  EXPECT_EQ(a.currentState(), "sad");
  a.SetTrigger("sad");  // from any state, but not into itself: it waits
  EXPECT_TRUE(RunUntil(a, "idle"));
  // One frame is enough for the waiting trigger to fire, now that the state is no longer sad.
  Frames(1);
  EXPECT_EQ(a.currentState(), "sad");
  EXPECT_TRUE(RunUntil(a, "idle"));
  a.SetBool("sleep", true);
  Frames(2);
  EXPECT_EQ(a.currentState(), "sleep");
  a.SetBool("sleep", false);
  Frames(1);
  EXPECT_EQ(a.currentState(), "idle");
}

TEST_F(AnimationTest, StateBehavioursEnterUpdateAndExitInOrderAndCopiesHaveTheirOwn) {
  Object& original = world.CreateObject("fox");
  Animator& a = Character(original);
  // Idle updates in both frames, but the list gets one update entry.
  Frames(2);
  a.SetTrigger("heppy");
  Frames(1);
  // The frame that takes the trigger leaves idle, enters happy and updates it as well. The list is
  // compared before the copy is made, whose own calls would go into it too.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"idle:enter", "idle:update", "idle:exit", "happy:enter", "happy:update"}));
  Object& copy = world.Instantiate(original);
  Frames(1);
  auto* mine = dynamic_cast<Noting*>(a.states[0].behaviours[0].get());
  auto* theirs = dynamic_cast<Noting*>(copy.Get<Animator>()->states[0].behaviours[0].get());
  ASSERT_TRUE(mine && theirs);
  // States hold their behaviours by shared pointer, so a plain member copy would leave both
  // animators with one object and one update count. Different addresses show that each has its
  // own.
  EXPECT_NE(mine, theirs);
}

TEST_F(AnimationTest, ClipEventsCallTheirHandlersOncePerPassAlsoAcrossLoops) {
  Object& o = world.CreateObject("o");
  auto& a = o.Add<Animator>();
  a.states = {State{.name = "run", .clip = MakeClip("run", 0.5f, true, {}, {{0.0f, "step"}, {0.25f, "step"}})}};
  int steps = 0;
  a.events["step"] = [&] { ++steps; };
  // 29 frames reach 0.967 s, so events fall due at 0, 0.25, 0.5 and 0.75 s; a 30th frame would
  // come to the next one at 1.0 s.
  Frames(29);  // just under a second: two repetitions, two events each
  // Checked before the frames below, which drive this animator too.
  EXPECT_EQ(steps, 4);

  Object& p = world.CreateObject("p");
  auto& player = p.Add<ClipPlayer>();
  // The events are out of time order, one lies exactly at the clip's end and one has no handler.
  // The first must still be called, and the last must not log an error.
  player.clip = MakeClip("pop", 0.2f, false, {}, {{0.2f, "done"}, {0.1f, "nobody listens"}});
  int done = 0;
  player.events["done"] = [&] { ++done; };
  // 20 frames are 0.67 s, more than three times the clip's length, so a clip that wrongly repeated
  // would call the handler again.
  Frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(player.playing);
}

TEST_F(AnimationTest, SkeletonCurvesDriveTheBonesBelowThePlayer) {
  Object& body = world.CreateObject("body");
  Object& arm = world.CreateObject("arm", &body.transform());
  Object& hand = world.CreateObject("hand", &arm.transform());
  Object& hat = world.CreateObject("hat", &body.transform());
  auto& player = body.Add<ClipPlayer>();
  // Paths start below the player's object: "arm" is its child, "arm/hand" the child of that, and
  // the empty path is the player's own object.
  Curve swing{.path = "arm", .channel = Channel::RotationZ, .keys = {{0, 0}, {1, 90}}};
  Curve reach{.path = "arm/hand", .channel = Channel::PositionX, .keys = {{0, 1}, {1, 3}}};
  Curve breathe{.path = "", .channel = Channel::ScaleY, .keys = {{0, 1}, {0.5f, 1.2f}, {1, 1}}};
  Curve blink{.path = "hat", .channel = Channel::Active, .keys = {{0, 1}, {0.4f, 0}}};
  // No such bone exists. The other curves must still apply and no error may be logged.
  Curve missing{.path = "tail", .channel = Channel::RotationZ, .keys = {{0, 0}, {1, 40}}};
  player.clips = {MakeClip("wave", 1, true, {swing, reach, breathe, blink, missing}), MakeClip("still", 1, true)};
  ASSERT_TRUE(player.Play("wave"));
  // An unknown name is refused and leaves "wave" playing, as the values below show.
  EXPECT_FALSE(player.Play("dance"));
  Frames(15);  // half a second
  // Halfway between the keys, swing gives 45 of 90 degrees and reach gives 2 between 1 and 3;
  // breathe stands on its middle key, 1.2.
  EXPECT_NEAR(arm.transform().localEulerAngles().z, 45.0f, 0.01f);
  EXPECT_NEAR(hand.transform().localPosition.x, 2.0f, 1e-4f);
  EXPECT_NEAR(body.transform().localScale.y, 1.2f, 1e-4f);
  EXPECT_FALSE(hat.activeSelf());
  Frames(18);  // 1.1 s: wrapped to 0.1 s
  EXPECT_NEAR(arm.transform().localEulerAngles().z, 9.0f, 0.01f);
  // The curve also has to switch the hat back on, so it must reach an inactive object.
  EXPECT_TRUE(hat.activeSelf());
}

TEST_F(AnimationTest, SpriteCurvesSwapPicturesAndColourCurvesTint) {
  Object& o = world.CreateObject("flower");
  Object& petal = world.CreateObject("petal", &o.transform());
  auto& r = petal.Add<SpriteRenderer>();
  auto bud = std::make_shared<Sprite>();
  bud->name = "bud";
  auto bloom = std::make_shared<Sprite>();
  bloom->name = "bloom";
  // The key values are indices into sprites: 0 is bud, 1 is bloom.
  Curve swap{.path = "petal", .channel = Channel::Sprite, .keys = {{0, 0}, {0.5f, 1}}, .sprites = {bud, bloom}};
  Curve fade{.path = "petal", .channel = Channel::ColorA, .keys = {{0, 1}, {1, 0}}};
  auto& player = o.Add<ClipPlayer>();
  player.clip = MakeClip("open", 1, false, {swap, fade});
  // 0.3 s: the picture stays bud until the key at 0.5 s, while alpha has gone from 1 to 0.7.
  Frames(9);
  EXPECT_EQ(r.sprite, bud);
  EXPECT_NEAR(r.color.a, 0.7f, 1e-4f);
  Frames(9);
  EXPECT_EQ(r.sprite, bloom);
  // 48 frames in all are 1.6 s, well past the 1 s clip, so alpha must be exactly the last key's
  // value.
  Frames(30);
  EXPECT_EQ(r.color.a, 0.0f);  // held at the end
  EXPECT_FALSE(player.playing);
}

}  // namespace
