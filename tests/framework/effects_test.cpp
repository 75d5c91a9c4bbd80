// Tap reactions, idle triggers and visual effects, in fixture scenes.
#include "framework/effects.h"

#include "drag_fixture.h"
#include "framework/reactions.h"

namespace kivro {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using testing::DragTest;

// Plays taps, idle waits and visual effects in the world that DragTest sets up, and reads the
// results from component fields. Touches go in through Press and Release, and time moves only as
// frames are stepped; FramesUntil with a condition that never holds simply lets a span of time
// pass. Several tests build an object switched off, fill in its components and fields, and only
// then switch it on, so nothing starts half configured. Moving values are compared with a
// tolerance, because a frame rarely lands on the exact peak or end.
bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return glm::distance(a, b) < eps; }

engine::SpritePtr Sized(const char* name, engine::Vec2 size) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->size = size;
  return s;
}

// The decoration starts at scale {2, 2, 1} instead of 1, so a bounce that multiplies the starting
// scale (2 × 1.05 = 2.1) can be told from one that sets a fixed scale. It has to stand on
// ReactionLayer with a collider to be tapped.
class ReactionTest : public DragTest {
 protected:
  void SetUp() override {
    DragTest::SetUp();
    reaction = &world.CreateObject("reactions").Add<ClickReaction>();
    reaction->scaling = true;
    engine::Object& flower = world.CreateObject("flower");
    flower.layer = ReactionLayer;
    flower.Add<engine::BoxCollider2D>().size = {2, 2};
    flower.transform().localScale = {2, 2, 1};
    decoration = &flower.transform();
    Frame();
  }
  void Tap(Vec3 at) {
    Press(at);
    Release(at);
  }
  ClickReaction* reaction = nullptr;
  Transform* decoration = nullptr;
};

TEST_F(ReactionTest, ATapBouncesTheDecorationThenCoolsDown) {
  Tap({0, 0, 0});
  // The field counts down despite its name: it stands near 0.5 right after a tap and reaches 0
  // when the next tap may react. The tolerance leaves room for a frame or so already taken off.
  EXPECT_NEAR(reaction->lastclickTime, 0.5f, 0.05f);
  float biggest = 0;
  // The peak and the low point fall on no fixed frame, so the extremes are gathered over several
  // frames: four for the way up, six more for the way down and back.
  for (int i = 0; i < 4; ++i) {
    Frame();
    biggest = std::max(biggest, decoration->localScale.x);
  }
  EXPECT_NEAR(biggest, 2.1f, 1e-3) << "up to 1.05 times";
  EXPECT_NEAR(decoration->localScale.z, 1.05f, 0.06f);
  float smallest = 10;
  for (int i = 0; i < 6; ++i) {
    Frame();
    smallest = std::min(smallest, decoration->localScale.x);
  }
  // 2 / 1.05 is about 1.905. The sampled frames can miss the very lowest point, hence the wider
  // tolerance than for the peak.
  EXPECT_NEAR(smallest, 2 / 1.05f, 0.015f) << "then down towards 1/1.05 of it";
  EXPECT_TRUE(Near(decoration->localScale, {2, 2, 1})) << "and exactly back";

  // A second tap in the middle of the bounce, within the half second: the cool-down runs on, and
  // the bounce still ends exactly where the decoration stood.
  FramesUntil([&] { return reaction->lastclickTime <= 0; }, 1);
  Tap({0, 0, 0});
  const float cool = reaction->lastclickTime;
  ASSERT_GT(cool, 0.4f) << "the tap after the cool-down reacts";
  const double tapped = world.time.time;
  Frames(2);
  Tap({0, 0, 0});
  // The expected value is the first countdown less the time passed since. A second reaction would
  // have put the field back near 0.5.
  EXPECT_NEAR(reaction->lastclickTime, cool - (world.time.time - tapped), 0.025f)
      << "the second tap starts no reaction of its own";
  Frames(15);
  EXPECT_TRUE(Near(decoration->localScale, {2, 2, 1})) << "no second bounce from the middle of the first";
}

TEST_F(ReactionTest, NothingReactsWhileAnItemIsDragged) {
  DragebleObject::hasDrugingObject = true;
  Tap({0, 0, 0});
  Frames(3);
  EXPECT_EQ(reaction->lastclickTime, 0);
  EXPECT_TRUE(Near(decoration->localScale, {2, 2, 1}));
  // The flag is static and does not belong to this test's world, so it is put back by hand for the
  // tests that follow.
  DragebleObject::hasDrugingObject = false;
}

TEST_F(ReactionTest, WaitWhileWaitsAfreshOnEveryEntry) {
  engine::Object& o = world.CreateObject("blinker");
  o.SetActive(false);
  auto& animator = o.Add<engine::Animator>();
  auto clip = std::make_shared<engine::Clip>();
  // The way from idle to blink names "start", which the test itself never sets; that is left to
  // the WaitWhile among idle's behaviours. The same WaitWhile object serves both entries, so
  // anything it kept from the first would show in the second.
  engine::State idle{"idle", clip, 1, {{"blink", "start"}}, {std::make_shared<WaitWhile>()}};
  engine::State blink{"blink", clip, 1, {{"idle", "", "", true, true}}, {}};
  animator.states = {idle, blink};
  o.SetActive(true);
  for (int entry = 0; entry < 2; ++entry) {
    const double entered = world.time.time;
    FramesUntil([&] { return animator.currentState() == "blink"; }, 4);
    ASSERT_EQ(animator.currentState(), "blink");
    EXPECT_LE(world.time.time - entered, 3.2);
    FramesUntil([&] { return animator.currentState() == "idle"; }, 2);
  }
}

class EffectTest : public DragTest {};

TEST_F(EffectTest, OutlineCoversTheSpriteAndMeltsAway) {
  // Outline_Sprite is static and is set before the piece is switched on. It is one unit wide, so
  // the outline's scale equals its width in units: 2 × 1.1 = 2.2.
  OutlineScript::Outline_Sprite = Sized("Outline", {1, 1});
  engine::Object& piece = world.CreateObject("piece");
  piece.SetActive(false);
  auto sprite = Sized("piece", {2, 1});
  piece.Add<engine::SpriteRenderer>().sprite = sprite;
  auto& outline = piece.Add<OutlineScript>();
  piece.SetActive(true);
  Frame();
  ASSERT_TRUE(outline.outline_SP);
  EXPECT_NEAR(outline.outline_SP->transform().localScale.x, 2.2f, 1e-4) << "2 units wide × 1.1";
  EXPECT_EQ(outline.outline_masks.size(), 8u);
  EXPECT_TRUE(Near(outline.outline_masks[4]->transform().localPosition, {0.08f, -0.08f, 0}));
  // The piece itself shrinks to 0.95, and its z scale becomes 0, not 0.95 or 1.
  EXPECT_TRUE(Near(piece.transform().localScale, {0.95f, 0.95f, 0}));

  // Both routines run side by side on the controller. The values only approach their ends, so each
  // is checked from both sides.
  controller->StartRoutine(outline.Scales());
  controller->StartRoutine(outline.Scales_Back());
  FramesUntil([] { return false; }, 1.2);
  EXPECT_LT(outline.position, 0.01f);
  EXPECT_GT(outline.position, 0.0f) << "close to 0 but not 0";
  EXPECT_GT(outline.sizes, 0.99f);
  EXPECT_LT(outline.sizes, 1.0f);
}

TEST_F(EffectTest, ShadowLiftsWhileTheScreenIsHeld) {
  engine::Object& toy = world.CreateObject("toy");
  toy.SetActive(false);
  toy.Add<engine::SpriteRenderer>().sortingOrder = 4;
  toy.Add<SpriteShadow>();
  toy.SetActive(true);
  Frame();
  auto* shadow = toy.Get<SpriteShadow>()->m_shadowRenderer.Get();
  ASSERT_NE(shadow, nullptr);
  // The finger goes down at {8, 4}, away from the toy: holding the screen anywhere lifts the
  // shadow.
  Press({8, 4, 0});
  FramesUntil([] { return false; }, 1);
  EXPECT_TRUE(Near(shadow->transform().localPosition, {0.1f, -0.08f, 0}, 0.01f));
  EXPECT_NEAR(toy.transform().eulerAngles().z, 20, 0.2f);
  EXPECT_EQ(shadow->sortingOrder, 3);
  Release({8, 4, 0});
  FramesUntil([] { return false; }, 2);
  // An angle settling at 0 may read as 359.95, which DeltaAngle turns into -0.05.
  EXPECT_LT(std::abs(engine::DeltaAngle(0, toy.transform().eulerAngles().z)), 0.1f);
  EXPECT_NEAR(shadow->color.a, 0.6f, 0.01f);
}

TEST_F(EffectTest, SnowfallChecksTheCapBeforeARow) {
  engine::Object& o = world.CreateObject("snow");
  o.SetActive(false);
  auto& snow = o.Add<ObjectParticle>();
  snow.sprites = {std::make_shared<engine::Sprite>()};
  snow.allcount = 10;
  // The long life keeps flakes from running out during the test, so the count changes only by new
  // rows of five and by the pop_back below. The cap of 10 is compared before a row is added: 5
  // gives 10, 10 gives nothing, 9 gives 14.
  snow.liveTime = 100;
  o.SetActive(true);
  Frame();
  EXPECT_EQ(snow.particles.size(), 5u);
  FramesUntil([&] { return snow.particles.size() >= 10; }, 1);
  ASSERT_EQ(snow.particles.size(), 10u);
  FramesUntil([] { return false; }, 1);
  EXPECT_EQ(snow.particles.size(), 10u) << "no row while ten are alive";
  snow.particles.pop_back();  // nine alive: one more row makes fourteen
  FramesUntil([&] { return snow.particles.size() > 9; }, 1);
  EXPECT_EQ(snow.particles.size(), 14u);
}

TEST_F(EffectTest, EveryScenesCameraGetsAntialiasingOnce) {
  engine::Object& service = world.CreateObject("postprocessing");
  service.Add<CameraPostProcesingManager>();
  Frame();
  EXPECT_TRUE(camera->antialiasing);
  // The next scene brings a camera of its own that nobody here sets up, so its antialiasing must
  // come from the service made in the earlier scene, which therefore has to outlive the load.
  world.RegisterScene(5, "next", [](engine::Scene& s) {
    engine::Object& cam = s.Create("camera");
    cam.tag = "MainCamera";
    cam.Add<engine::Camera>();
  });
  world.LoadScene(5);
  Frame();
  Frame();
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_TRUE(engine::Camera::main()->antialiasing);
  engine::Object& second = world.CreateObject("postprocessing");
  second.Add<CameraPostProcesingManager>();
  Frame();
  Frame();
  // Only the surplus component goes; its object stays and can still be asked.
  EXPECT_EQ(second.Get<CameraPostProcesingManager>(), nullptr) << "the first service stays the only one";
}

}  // namespace
}  // namespace kivro
