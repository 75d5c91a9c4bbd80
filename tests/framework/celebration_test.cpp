// The celebration, its bubbles, the interlude and ambient bubbles, in fixture scenes.
#include "framework/celebration.h"

#include <cmath>
#include <set>

#include "drag_fixture.h"
#include "framework/bubbles.h"

namespace kivro {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using testing::DragTest;

// The width serves as the height too, so 40 gives a square of 40 by 40 units for the shade. Each
// call makes a new sprite, which lets the tests tell looks apart by comparing pointers.
engine::SpritePtr MakeSprite(const char* name, float width) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->size = {width, width};
  return s;
}

class CelebrationTest : public DragTest {
 protected:
  // The base SetUp comes first because it makes the camera and controller and runs a frame. What
  // is added after it has not been through a frame when the test body starts, so a test can still
  // change the fields.
  void SetUp() override {
    DragTest::SetUp();
    world.RegisterScene(57, "menu", [](engine::Scene& s) { s.Create("menu"); });
    // The number in the name matches the build index of the menu registered above, the scene in
    // which the first test expects to end.
    world.CreateObject("Shapes_57").tag = "SceneType";
    engine::Object& bubble = world.activeScene().CreateTemplate("bubble");
    prefab = &bubble.Add<PostActionItem>();
    // The renderer sits on a child of the template rather than beside the PostActionItem, so a
    // bubble has to find its picture below itself.
    world.CreateObject("picture", &bubble.transform()).Add<engine::SpriteRenderer>();

    // Shade and party are siblings under one holder. The test without a shade destroys just the
    // shade and leaves the party in place.
    engine::Object& holder = world.CreateObject("end");
    engine::Object& shade = world.CreateObject("shade", &holder.transform());
    shadeRenderer = &shade.Add<engine::SpriteRenderer>();
    shadeRenderer->sprite = MakeSprite("GM05", 40);
    engine::Object& party = world.CreateObject("party", &holder.transform());
    // Switched off before the component is added, so the prefab and sprites below, and loadMenu in
    // a test, are set before the celebration first runs. Each test starts it with SetActive(true).
    party.SetActive(false);
    celebration = &party.Add<PartyPostAction>();
    celebration->PostActionItemPrefab = prefab;
    celebration->startSprite = start;
    celebration->postSprite = popped;
  }
  // Popped bubbles are deactivated and kept for reuse, so the hierarchy check leaves out those
  // waiting in the pool.
  std::vector<PostActionItem*> Bubbles() {
    std::vector<PostActionItem*> out;
    for (auto* b : world.FindObjectsOfType<PostActionItem>())
      if (b->object().activeInHierarchy()) out.push_back(b);
    return out;
  }

  PostActionItem* prefab = nullptr;
  PartyPostAction* celebration = nullptr;
  engine::SpriteRenderer* shadeRenderer = nullptr;
  engine::SpritePtr start = MakeSprite("bubble", 2), popped = MakeSprite("popped", 2);
};

TEST_F(CelebrationTest, ShadeFadesInThenBubblesRiseAndTheMenuFollowsAfterTenSeconds) {
  celebration->loadMenu = true;
  celebration->object().SetActive(true);
  Frame();
  EXPECT_EQ(shadeRenderer->sortingOrder, 25);
  EXPECT_TRUE(celebration->async) << "the menu is preloaded";
  EXPECT_FALSE(celebration->simulate);
  FramesUntil([&] { return celebration->simulate; }, 3);
  EXPECT_NEAR(shadeRenderer->color.a, 0.5f, 1e-6);
  Frames(10);
  EXPECT_FALSE(Bubbles().empty());
  // Waiting until 7.2 rather than 7 puts the first count clearly past the moment when spawning
  // ends.
  FramesUntil([&] { return celebration->loadSceneTime >= 7.2f; }, 8);
  const auto pool = PartyPostAction::objectPool;
  size_t out = 0;
  for (const auto& [name, list] : pool->ActiveIteams)
    if (name == "bubble") out = list.size();
  Frames(3);
  size_t later = 0;
  for (const auto& [name, list] : pool->ActiveIteams)
    if (name == "bubble") later = list.size();
  // The count may fall between the two readings as bubbles go back to the pool, so the test asks
  // only that it does not grow.
  EXPECT_LE(later, out) << "no bubbles after seven seconds";
  // Held in a local because the celebration goes away with its scene, while the load is still
  // examined after that.
  const auto menu = celebration->async;
  EXPECT_FALSE(menu->allowSceneActivation);
  // The menu may take over on the first frame whose clock is above 10 s; the scene goes with it.
  Ref<PartyPostAction> party(celebration);
  // The clock is read before each frame, so after the loop it holds the value with which the
  // activating frame began. The upper bound of 10.1 leaves about three frames at 30 a second. The
  // Ref in the loop condition stops the reading once the celebration is gone.
  float clock = 0;
  for (int i = 0; i < 150 && party && !menu->allowSceneActivation; ++i) {
    clock = party->loadSceneTime;
    Frame();
  }
  EXPECT_TRUE(menu->allowSceneActivation);
  EXPECT_GT(clock, 10.0f);
  EXPECT_LT(clock, 10.1f);
  Frames(2);
  EXPECT_EQ(world.activeScene().buildIndex(), 57);
}

TEST_F(CelebrationTest, WithoutAShadeItStartsAtOnceAndStillReturnsToTheMenu) {
  // A game that darkens the scene itself gives its celebration no shade beside it.
  world.Destroy(shadeRenderer->object());
  // This frame lets the destruction take effect before the celebration starts and looks for a
  // shade.
  Frame();
  celebration->loadMenu = true;
  celebration->object().SetActive(true);
  Frames(2);
  EXPECT_TRUE(celebration->simulate);
  Frames(10);
  EXPECT_FALSE(Bubbles().empty());
  const auto menu = celebration->async;
  ASSERT_TRUE(menu);
  // The limit is in seconds: 11 leaves room for the ten-second clock, of which twelve frames have
  // already run.
  FramesUntil([&] { return menu->allowSceneActivation; }, 11);
  EXPECT_TRUE(menu->allowSceneActivation);
}

// Rows lie 1.5 and 4.5 units below buttomPos and take turns: bubble 0 is 1.5 below, bubble 1 is
// 4.5 below, bubble 2 is 1.5 below again. Each x is a whole number at least 2 away from the one
// before, so neighbours in time do not overlap.
TEST_F(CelebrationTest, RowBubblesAlternateRowsAtWholeNumbersApart) {
  celebration->object().SetActive(true);
  FramesUntil([&] { return celebration->simulate; }, 3);
  std::vector<Vec3> spawns;
  float lastX = 1e9f;
  for (int i = 0; i < 12; ++i) {
    // Setting the timer before every frame makes each of the twelve frames spawn one bubble, and
    // lastPosition is then read before the next spawn replaces it.
    celebration->t = 1;  // spawn in this frame
    Frame();
    spawns.push_back(celebration->lastPosition);
  }
  for (size_t i = 0; i < spawns.size(); ++i) {
    const float below = celebration->buttomPos - spawns[i].y;
    EXPECT_NEAR(below, i % 2 == 0 ? 1.5f : 4.5f, 1e-4) << "bubble " << i;
    EXPECT_EQ(spawns[i].x, std::round(spawns[i].x));
    if (i > 0) EXPECT_GE(std::abs(spawns[i].x - lastX), 2.0f);
    lastX = spawns[i].x;
  }
}

TEST_F(CelebrationTest, TouchPopsCountAndAReusedBubbleLooksNewAgain) {
  celebration->object().SetActive(true);
  FramesUntil([&] { return celebration->simulate; }, 3);
  celebration->simulate = false;  // no more spawns: the test makes its own
  auto pool = PartyPostAction::objectPool;
  auto* b = dynamic_cast<PostActionItem*>(pool->Create("bubble", {0, -2, 0}, engine::Quat(1, 0, 0, 0), nullptr));
  ASSERT_NE(b, nullptr);
  b->Reset();
  b->startSprite = start;
  b->postSprite = popped;
  b->objectPool = pool;
  b->bakePoint = 100;
  Frame();
  // The renderer is fetched after a frame has run, not straight after Create, and the same pointer
  // is used later to compare the popped look with the renewed one.
  auto* picture = b->m_spriteRenderer.Get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->sprite, start);
  // The child taps it: it pops, counts, shows its popped look and goes back to the pool.
  const int before = PartyPostAction::indownFromStart;
  Press(b->transform().position());
  EXPECT_TRUE(b->exploded);
  EXPECT_EQ(PartyPostAction::indownFromStart, before + 1);
  Release(b->transform().position());
  FramesUntil([&] { return !b->object().activeSelf(); }, 3);
  ASSERT_FALSE(b->object().activeSelf());
  EXPECT_EQ(picture->sprite, popped);

  // Used again: from its first frame it has its start look, size and opacity.
  PostActionItem* again = nullptr;
  // The pool need not hand back the popped bubble first, so up to nine are taken until the same
  // instance returns. Without that instance the checks below would look at a bubble that was never
  // popped.
  for (int i = 0; i < 9 && again != b; ++i)
    again = dynamic_cast<PostActionItem*>(pool->Create("bubble", {0, -2, 0}, engine::Quat(1, 0, 0, 0), nullptr));
  ASSERT_EQ(again, b);
  b->Reset();
  b->startSprite = start;
  Frame();
  EXPECT_EQ(picture->sprite, start);
  EXPECT_EQ(picture->color.a, 1.0f);
  // The size is a range, not one value: a reused bubble may have any scale from 0.8 to 1.2, but
  // nothing left over from its pop.
  const float s = picture->transform().localScale.x;
  EXPECT_TRUE(s >= 0.8f && s <= 1.2f) << s;
}

TEST_F(CelebrationTest, AfterFourTouchPopsBubblesNoLongerPopByThemselves) {
  celebration->object().SetActive(true);
  FramesUntil([&] { return celebration->simulate; }, 3);
  PartyPostAction::indownFromStart = 4;
  // A condition that is never true turns FramesUntil into a plain wait, here of four seconds.
  FramesUntil([] { return false; }, 4);
  for (auto* b : Bubbles()) EXPECT_FALSE(b->exploded);
  PartyPostAction::indownFromStart = 3;
  FramesUntil([] { return false; }, 4);
  bool popped = false;
  // Looks at all bubbles found, unlike Bubbles(), because one that popped during the wait may
  // already be inactive.
  for (auto* b : world.FindObjectsOfType<PostActionItem>()) popped = popped || b->exploded;
  EXPECT_TRUE(popped) << "three touch pops still leave popping by height on";
}

/// Interlude scenes 39 and 40 each preload the next number; 41 is where they lead.
class InterludeTest : public testing::FrameworkTest {
 protected:
  // Two rows of six: index 0 is at (-7.5, -2.5), 5 at (7.5, -2.5) and 6 at (-7.5, 2.5). Neighbours
  // are 3 apart and the rows 5. The bubbles nearest the origin, at (±1.5, ±2.5), are about 2.9
  // away, which is why a tap at the origin can serve as a miss.
  static Vec3 Spot(int i) { return {-7.5f + 3.0f * static_cast<float>(i % 6), i < 6 ? -2.5f : 2.5f, 0}; }
  // Each interlude brings its own camera, since loading it replaces the scene. The names b0 to b11
  // follow the Spot indices, and Alive finds bubbles by them.
  static void Interlude(engine::Scene& s, int next) {
    engine::Object& cam = s.Create("camera");
    cam.tag = "MainCamera";
    cam.Add<engine::Camera>().orthographicSize = 5;
    cam.transform().SetPosition({0, 0, -10});
    s.Create("Interlude_" + std::to_string(next)).tag = "SceneType";
    for (int i = 0; i < 12; ++i) {
      engine::Object& o = s.Create("b" + std::to_string(i));
      o.transform().SetPosition(Spot(i));
      o.Add<BubblesEfectes>();
    }
  }
  void SetUp() override {
    WorldTest::SetUp();
    world.RegisterScene(39, "first", [](engine::Scene& s) { Interlude(s, 40); });
    world.RegisterScene(40, "second", [](engine::Scene& s) { Interlude(s, 41); });
    world.RegisterScene(41, "after", [](engine::Scene& s) { s.Create("after"); });
  }
  /// Starts an interlude; those drawn a delay of 0 burst at once, the others then wait for taps.
  void Enter(int scene) {
    // An ASSERT in a helper leaves only the helper, so a failed load is reported here but the
    // calling test runs on. The long delay is set after two frames, once the zero-delay bubbles
    // have had their turn.
    world.LoadScene(scene);
    Frame();
    Frame();
    ASSERT_EQ(world.activeScene().buildIndex(), scene);
    for (auto* b : world.FindObjectsOfType<BubblesEfectes>()) b->delayTime = 1000;
  }
  // Press and lift fall in separate frames so that each is seen. The camera is looked up on every
  // tap because it changes with the scene.
  void Tap(Vec3 at) {
    const Vec3 s = engine::Camera::main()->WorldToScreenPoint(at);
    world.input.MouseDown({s.x, s.y});
    Frame();
    world.input.MouseUp({s.x, s.y});
    Frame();
  }
  // A popped bubble counts as gone whether its object was destroyed or merely deactivated.
  bool Alive(int i) {
    engine::Object* o = world.Find("b" + std::to_string(i));
    return o != nullptr && o->activeSelf();
  }
};

TEST_F(InterludeTest, TheTenthPopLeadsOnAndTheNextInterludeCountsAfresh) {
  for (int scene : {39, 40}) {
    // In the second round scene 40 is already active from the tenth pop, and is loaded afresh
    // here. The counter and the pending load are static, so this round shows that they do not
    // carry over.
    Enter(scene);
    auto load = BubblesEfectes::scene;
    ASSERT_TRUE(load);
    ASSERT_EQ(load->buildIndex, scene + 1) << "each interlude preloads its own next scene";
    const int early = BubblesEfectes::numbers;
    ASSERT_LT(early, 10) << "counted from zero in scene " << scene;
    Tap({0, 0, 0});  // more than 2 units from every bubble
    EXPECT_EQ(BubblesEfectes::numbers, early);
    // Stops at nine, however many burst by themselves on entry. With twelve bubbles at least one
    // is still alive for the deciding tap.
    for (int i = 0; i < 12 && BubblesEfectes::numbers < 9; ++i)
      if (Alive(i)) Tap(Spot(i));
    ASSERT_EQ(BubblesEfectes::numbers, 9);
    EXPECT_FALSE(load->allowSceneActivation);
    int last = 0;
    while (!Alive(last)) ++last;
    Tap(Spot(last));
    Frame();
    EXPECT_EQ(world.activeScene().buildIndex(), scene + 1) << "the tenth pop leads on";
  }
}

class AmbientTest : public DragTest {};

TEST_F(AmbientTest, BurstsComeOnConsecutiveFramesAtLeastTwoUnitsApart) {
  engine::Object& bubble = world.activeScene().CreateTemplate("ambient");
  auto& prefab = bubble.Add<UnderwaterBubble>();
  bubble.Add<engine::SpriteRenderer>();
  engine::Object& o = world.CreateObject("spawner");
  o.SetActive(false);
  auto& spawner = o.Add<UnderWaterBubbleManager>();
  spawner.bubblePrefab = Ref<AmbientBubble>(&prefab);
  o.SetActive(true);
  Frame();
  // Puts the spawner at the start of a burst. A count of 3 yields four bubbles, as it runs 2, 1,
  // 0, -1 over the four frames; the fifth frame resets t and draws a new count of at least 3.
  spawner.t = 0;
  spawner.rand = 0;
  spawner.count = 3;
  float lastX = 1e9f;
  for (int i = 0; i < 4; ++i) {
    Frame();
    EXPECT_EQ(spawner.count, 2 - i) << "one bubble a frame";
    EXPECT_GE(std::abs(spawner.lastPosition.x - lastX), 2.0f);
    lastX = spawner.lastPosition.x;
    // Spawn heights are at most 4 units below bottomPos: 4.5 below, raised by no more than 0.5.
    EXPECT_LE(spawner.lastPosition.y, spawner.bottomPos - 4.5f + 0.5f);
  }
  Frame();
  EXPECT_EQ(spawner.t, 0) << "the fifth frame starts a new pause";
  EXPECT_GE(spawner.count, 3);
}

}  // namespace
}  // namespace kivro
