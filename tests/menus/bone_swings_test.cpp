// Figures' parts that swing, stretch and slide for ever, and the bird releaser, on a running scene.
#include "menus/bone_swings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "menu_fixture.h"

namespace {

using kivro::AnimParameter;

class BoneSwingTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Start(scenes::Number(scenes::SceneId::MainMenu));
  }
  engine::Transform& Bone(engine::Vec3 at = engine::Vec3(0)) {
    engine::Object& o = world().CreateObject("Bone");
    o.transform().localPosition = at;
    return o.transform();
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  // Angles read as 0 to 360 are brought to a signed range, so 340 becomes -20 and can be compared
  // with minAngle.
  static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
  // The component goes on a fresh object, apart from the bones it moves. It is returned by
  // reference so that a test can still change its records before the first frame.
  template <class Anim>
  Anim& Figure(int objectId, std::vector<AnimParameter> records) {
    auto& anim = Bone().object().Add<Anim>();
    anim.objectId = objectId;
    anim.animParameters = std::move(records);
    return anim;
  }
};

TEST_F(BoneSwingTest, AKoalaSwingsAboutYBetweenItsAnglesLeavingTheOtherAxes) {
  engine::Transform& head = Bone();
  // The 15 degrees about z are there to be kept: a swing that rewrote the whole rotation would
  // lose them.
  head.SetEulerAngles({0, 0, 15});
  Figure<kivro::CoalaAnim>(0, {{.bone = head, .minAngle = -20, .maxAngle = 20, .time = 1}});
  // Each leg lasts one second, so every sample falls at a turning point: -20 after the first, 20
  // after the second, and so on.
  for (int leg = 0; leg < 4; ++leg) {
    Seconds(1);
    EXPECT_NEAR(Signed(head.eulerAngles().y), leg % 2 == 0 ? -20 : 20, 2) << "leg " << leg;
    EXPECT_NEAR(head.eulerAngles().z, 15, 0.5f);
    EXPECT_NEAR(Signed(head.eulerAngles().x), 0, 0.5f);
  }
}

TEST_F(BoneSwingTest, AFoxStretchesToItsLargerSizeFirstAndUnknownIdsMoveNothing) {
  engine::Transform& tail = Bone();
  // For this id the angle fields hold y scales, not degrees. The larger one comes first: 1.4 after
  // half a second, then 0.8 after a full one.
  Figure<kivro::ShapsFoxAnim>(1, {{.bone = tail, .minAngle = 0.8f, .maxAngle = 1.4f, .time = 0.5f}});
  engine::Transform& koala = Bone();
  engine::Transform& tree = Bone();
  engine::Transform& fox = Bone();
  const AnimParameter still{.bone = {}, .minAngle = -30, .maxAngle = 30, .time = 0.2f};
  // Id 2 has no movement in any of these three classes. With legs of 0.2 seconds, a swing would
  // have had the whole second to show itself.
  Figure<kivro::CoalaAnim>(2, {AnimParameter{still}}).animParameters[0].bone = koala;
  Figure<kivro::AquaTreesAnim>(2, {AnimParameter{still}}).animParameters[0].bone = tree;
  Figure<kivro::ShapsFoxAnim>(2, {AnimParameter{still}}).animParameters[0].bone = fox;
  Seconds(0.5);
  EXPECT_NEAR(tail.localScale.y, 1.4f, 0.03f);
  EXPECT_NEAR(tail.localScale.x, 1, 1e-4f);
  Seconds(0.5);
  EXPECT_NEAR(tail.localScale.y, 0.8f, 0.03f);
  for (engine::Transform* t : {&koala, &tree, &fox}) EXPECT_EQ(t->eulerAngles(), engine::Vec3(0));
}

TEST_F(BoneSwingTest, ARabbitWalksItsFourLegsOfWorldMovesAndStartsOver) {
  engine::Transform& rabbit = Bone({0, 0, 0});
  Figure<kivro::RabbitAnim50>(5, {{.bone = rabbit, .minAngle = -1, .maxAngle = 1, .time = 0.5f}});
  // The moves go to x -1, x 1, y -0.5 and y 0.5, half a second each. The fifth stop is the first
  // move again, and it changes only x, so the rabbit is at (-1, 0.5) and not back at (-1, 0).
  const engine::Vec3 stops[5] = {{-1, 0, 0}, {1, 0, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {-1, 0.5f, 0}};
  for (const engine::Vec3& stop : stops) {
    Seconds(0.5);
    EXPECT_NEAR(rabbit.position().x, stop.x, 0.05f);
    EXPECT_NEAR(rabbit.position().y, stop.y, 0.05f);
  }
}

TEST_F(BoneSwingTest, EachRecordReleasesABirdASecondAndEachBirdIsGoneTenSecondsLater) {
  engine::Object& bird = world().activeScene().CreateTemplate("Bird");
  bird.tag = "TestBird";
  auto& flock = Bone({2, 3, 0}).object().Add<kivro::BirdAnisssm>();
  // The releaser is tilted by 40 degrees so that a copy taking over its rotation would fail the
  // upright check below.
  flock.transform().SetEulerAngles({0, 0, 40});
  const AnimParameter wing{.bone = flock.transform(), .minAngle = -5, .maxAngle = 5, .time = 0.25f};
  flock.animParameters = {wing, wing, wing};
  flock.birds = {bird.transform()};
  // This releaser has a record but no birds. The search by tag covers the whole world, so anything
  // it released would raise the counts.
  auto& silent = Bone().object().Add<kivro::BirdAnisssm>();
  silent.animParameters = {wing};
  const auto birds = [&] { return world().FindAllWithTag("TestBird"); };
  Frames(1);
  // One bird for each of the three records is out after the first frame. The template has the same
  // tag but is not among those found.
  ASSERT_EQ(birds().size(), 3u);
  for (engine::Object* b : birds()) {
    EXPECT_NEAR(b->transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(b->transform().position().y, 3, 1e-4f);
    EXPECT_EQ(b->transform().eulerAngles(), engine::Vec3(0)) << "copies are made upright";
  }
  Seconds(2);
  // Releases at about 0, 1 and 2 seconds make three times three birds, none of them old enough to
  // go.
  EXPECT_EQ(birds().size(), 9u);
  Seconds(10);
  // Three birds a second that each last ten seconds settle at 30. One more release may overlap
  // with the birds about to go, which gives 33.
  EXPECT_LE(birds().size(), 33u);
  EXPECT_GE(birds().size(), 30u);
}

}  // namespace
