// The menu icons' choreographies on a running scene: which parts a condition on their heights
// sends where, and what an icon without a choreography does.
#include "menus/choreographies.h"

#include <gtest/gtest.h>

#include <cmath>

#include "menu_fixture.h"

namespace {

class ChoreographyTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Start(scenes::Number(scenes::SceneId::MainMenu));
  }
  engine::Transform& At(float y) {
    engine::Object& o = world().CreateObject("Part");
    o.transform().localPosition = {0, y, 0};
    return o.transform();
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  template <class Anim>
  Anim& Icon(int number, std::vector<engine::Transform*> parts, engine::Transform* centre, float ownY = 0) {
    auto& anim = At(ownY).object().Add<Anim>();
    anim.iconNumber = number;
    anim.centr = centre;
    for (engine::Transform* p : parts) anim.items.emplace_back(p);
    return anim;
  }
};

TEST_F(ChoreographyTest, APartMovesOnlyWhileStrictlyAboveItsLimitAndThenReachesTheReference) {
  engine::Transform& centre = At(1);
  engine::Transform& level = At(3);  // exactly at the limit of icon 0: stays
  engine::Transform& above = At(3.01f);
  engine::Transform& unknown = At(10);  // icon 5 has no choreography
  Icon<kivro::AnimMenu>(0, {&level}, &centre);
  Icon<kivro::AnimMenu>(0, {&above}, &centre);
  Icon<kivro::AnimMenu>(5, {&unknown}, &centre);
  Seconds(1);
  EXPECT_FLOAT_EQ(level.localPosition.y, 3);
  EXPECT_NEAR(above.localPosition.y, 1, 0.01f);
  EXPECT_FLOAT_EQ(unknown.localPosition.y, 10);
}

TEST_F(ChoreographyTest, EachPartAboveTheLimitStartsTheWholeSet) {
  engine::Transform& centre = At(0);
  // Icon 9: only item 3 is above 2, and that is enough to send all four parts.
  engine::Transform* parts[4] = {&At(1), &At(1), &At(1), &At(2.5f)};
  Icon<kivro::AnimMenu>(9, {parts[0], parts[1], parts[2], parts[3]}, &centre);
  // The same icon with every part below its limit moves nothing.
  engine::Transform* still[4] = {&At(1), &At(1), &At(1), &At(1)};
  Icon<kivro::AnimMenu>(9, {still[0], still[1], still[2], still[3]}, &centre);
  Seconds(1.5);
  const float expected[4] = {-0.3f, -0.5f, -0.1f, -0.7f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(parts[k]->localPosition.y, expected[k], 0.01f) << "part " << k;
    EXPECT_FLOAT_EQ(still[k]->localPosition.y, 1) << "part " << k;
  }
}

TEST_F(ChoreographyTest, ShapesIconsTestPartsSeparatelyAndSomeMeasureFromTheirOwnObject) {
  // Each test stops holding once its part has gone below its limit, so the tweens run out.
  engine::Transform& centre = At(-8);
  // Icon 1: limits -4.5, -4 and -5; only item 1 is above its own, and it goes to R + 3.5.
  engine::Transform& a = At(-4.6f);
  engine::Transform& b = At(-3);
  engine::Transform& c = At(-5.5f);
  Icon<kivro::ShapesMenuItemAnim>(1, {&a, &b, &c}, &centre);
  // Icon 3 tests item 2 against -3.6 and measures from the icon itself (at y -4), with no
  // reference set.
  engine::Transform* own[3] = {&At(0), &At(0), &At(-3)};
  Icon<kivro::ShapesMenuItemAnim>(3, {own[0], own[1], own[2]}, nullptr, -4);
  Seconds(4.5);
  EXPECT_FLOAT_EQ(a.localPosition.y, -4.6f);
  EXPECT_NEAR(b.localPosition.y, -4.5f, 0.01f);
  EXPECT_FLOAT_EQ(c.localPosition.y, -5.5f);
  EXPECT_NEAR(own[0]->localPosition.y, -5, 0.01f);
  EXPECT_NEAR(own[1]->localPosition.y, -2.5f, 0.01f);
  EXPECT_NEAR(own[2]->localPosition.y, -4.5f, 0.01f);
}

TEST_F(ChoreographyTest, ATurningIconTurnsFifteenDegreesASecondAboutItsOwnZ) {
  engine::Transform& wheel = At(0);
  Icon<kivro::AnimMenu>(2, {&wheel}, nullptr);
  const float before = wheel.localEulerAngles().z;
  Seconds(2);
  EXPECT_NEAR(std::fmod(wheel.localEulerAngles().z - before + 360, 360), 30, 1);
}

}  // namespace
