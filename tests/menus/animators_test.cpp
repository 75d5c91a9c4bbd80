// The decorations of the menus on a running scene: ping-pong records, the chasing hearts and the
// stepping light.
#include "menus/animators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menu_fixture.h"

namespace {

using kivro::AnimParams;
using kivro::MenuItemAnimType;

class AnimatorsTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Start(scenes::Number(scenes::SceneId::MainMenu));
  }
  engine::Object& Thing(engine::Vec3 at = engine::Vec3(0)) {
    engine::Object& o = world().CreateObject("Thing");
    o.transform().localPosition = at;
    return o;
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  // The angle is read as 0 to 360, so a swing to -10 shows up as 350. Values over 180 are shifted
  // down by 360; otherwise the low end could not be told from a large positive turn.
  static float SignedZ(const engine::Transform& t) {
    const float z = t.eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(AnimatorsTest, ARotationSwingsBetweenItsAnglesAndLeavesTheOtherAxesAlone) {
  engine::Object& item = Thing();
  // A y angle other than zero makes it visible if the z swing overwrites the whole rotation.
  item.transform().SetEulerAngles({0, 30, 0});
  // The component sits on an object of its own and moves the item only through its record.
  auto& anim = Thing().Add<kivro::ColorsMenuItemAnim>();
  anim.animParams.push_back(AnimParams{
      .type = MenuItemAnimType::RotZ, .item = item.transform(), .minAngle = -10, .maxAngle = 10, .time = 0.5f});
  // One leg to -10, the next to +10: the swing reaches both ends and never the y axis.
  float low = 0, high = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    low = std::min(low, SignedZ(item.transform()));
    high = std::max(high, SignedZ(item.transform()));
    EXPECT_NEAR(item.transform().eulerAngles().y, 30, 0.5f);
  }
  // The peaks are sampled once a frame and may fall between two samples, hence the tolerance of
  // one degree.
  EXPECT_NEAR(low, -10, 1);
  EXPECT_NEAR(high, 10, 1);
}

TEST_F(AnimatorsTest, ASlideMovesOnMenuIconsButNotOnBodyPartsAndAStretchKeepsTheOtherAxis) {
  engine::Object& icon = Thing();
  engine::Object& body = Thing();
  engine::Object& stretched = Thing();
  // An x scale of 2 instead of 1 shows whether a stretch along y resets the other axis.
  stretched.transform().localScale = {2, 1, 1};
  // The record is shared with its item left empty. Each controller gets a copy, and the item is
  // filled in there before the first frame runs.
  const AnimParams slide{
      .type = MenuItemAnimType::LocalMove, .item = {}, .firstPoint = {3, 0, 0}, .secondPoint = {0, 0, 0}, .time = 0.4f};
  auto& menu = Thing().Add<kivro::ColorsMenuItemAnim>();
  menu.animParams.push_back(slide);
  menu.animParams.back().item = icon.transform();
  menu.animParams.push_back(AnimParams{
      .type = MenuItemAnimType::ScaleY, .item = stretched.transform(), .firstCoordinate = 1.5f, .time = 0.4f});
  auto& figure = Thing().Add<kivro::BodyPartAnimationController>();
  figure.animParams.push_back(slide);
  figure.animParams.back().item = body.transform();
  float farthest = 0, tallest = 0;
  // Twenty frames cover the first leg of 0.4 seconds, so the icon reaches 3 and the stretch 1.5.
  // The largest values are kept because both may be on their way back by the end.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    farthest = std::max(farthest, icon.transform().localPosition.x);
    tallest = std::max(tallest, stretched.transform().localScale.y);
    // The body part has the same slide record as the icon, yet this controller must leave it where
    // it is.
    EXPECT_NEAR(body.transform().localPosition.x, 0, 1e-4f);
    EXPECT_NEAR(stretched.transform().localScale.x, 2, 1e-4f);
  }
  EXPECT_NEAR(farthest, 3, 0.1f);
  EXPECT_NEAR(tallest, 1.5f, 0.05f);
}

TEST_F(AnimatorsTest, HeartColoursRunAlongTheRowOneHeartAStep) {
  engine::Object& row = Thing();
  // Each heart is a child of the row, so its child index is its place in the colour order.
  for (int i = 0; i < 3; ++i) world().CreateObject("Heart", &row.transform()).Add<engine::SpriteRenderer>();
  auto& store = row.Add<kivro::IceCreamStore>();
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  store.colors = {red, green, blue};
  store.changeColorInterval = 0.5f;
  // The colours are first laid out as listed: red, green, blue. One interval later each heart has
  // its left neighbour's colour and the last colour wraps to the front: blue, red, green.
  Frames(2);
  auto colour = [&](int i) { return row.transform().GetChild(i).object().Get<engine::SpriteRenderer>()->color; };
  EXPECT_EQ(colour(0), red);
  Seconds(0.5);
  EXPECT_EQ(colour(0), blue);
  EXPECT_EQ(colour(1), red);
  EXPECT_EQ(colour(2), green);
}

TEST_F(AnimatorsTest, ALightGrowsInStepsAndTurnsBackBelowItsTop) {
  engine::Object& light = Thing();
  light.transform().localScale = {0.5f, 0.5f, 1};
  light.Add<kivro::PizzaLights>();
  // After two frames the light has made one step of 0.05, from 0.5 to 0.55.
  Frames(2);
  EXPECT_NEAR(light.transform().localScale.x, 0.55f, 1e-3f);
  float largest = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    largest = std::max(largest, light.transform().localScale.x);
  }
  EXPECT_NEAR(largest, 0.55f, 1e-3f) << "the step that reaches 0.6 takes it back at once";
  // Ending below the starting 0.5 shows that the light keeps shrinking after it turns, instead of
  // hovering just under the top.
  EXPECT_LT(light.transform().localScale.x, 0.5f);
}

}  // namespace
