// Every game scene and the main menu have decorations that answer a tap: each bounces and comes back to exactly
// its own size, and a tap on one moves no item and starts no drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/physics.h"
#include "framework/draggable.h"
#include "framework/reactions.h"
#include "scene_fixture.h"

namespace {

/// The game scenes of the main edition and its main menu, by number.
const std::vector<int> Scenes = {2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38,
                                 39, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 54, 55, 56, 58, 59,
                                 60, 61, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 31};

/// The back button covers this many units at the top left corner.
constexpr float BackButtonReach = 3;
/// A decoration whose middle lies this close to the edge of the view is not one to tap.
constexpr float Margin = 0.5f;

class TapReactionsTest : public SceneTestOf<::testing::TestWithParam<int>> {
 protected:
  /// The decorations that the main camera shows, nearest its middle first.
  std::vector<engine::Collider2D*> ShownDecorations() {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vec2 middle(camera->transform().position());
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = halfHeight * Aspect();
    std::vector<engine::Collider2D*> shown;
    for (auto* c : world().FindObjectsOfType<engine::Collider2D>()) {
      if (c->object().layer != kivro::ReactionLayer || !c->object().activeInHierarchy()) continue;
      if (c->object().scene() != &world().activeScene()) continue;
      const engine::Vec2 at = Middle(*c);
      const engine::Vec2 off = at - middle;
      const bool onBack = off.x < BackButtonReach - halfWidth && off.y > halfHeight - BackButtonReach;
      if (std::abs(off.x) < halfWidth - Margin && std::abs(off.y) < halfHeight - Margin && !onBack) shown.push_back(c);
    }
    std::ranges::sort(shown, {}, [&](engine::Collider2D* c) { return glm::distance(Middle(*c), middle); });
    return shown;
  }
  static engine::Vec2 Middle(const engine::Collider2D& c) {
    const auto outline = c.WorldOutline();
    if (dynamic_cast<const engine::CircleCollider2D*>(&c) != nullptr) return outline.front();
    return std::accumulate(outline.begin(), outline.end(), engine::Vec2(0)) / static_cast<float>(outline.size());
  }
  float Aspect() { return world().input.screenSize.x / world().input.screenSize.y; }
};

TEST_P(TapReactionsTest, ATappedDecorationBouncesAndComesBackToItsSize) {
  Start(GetParam());
  Frames(45);  // the items have grown in
  ASSERT_EQ(world().FindObjectsOfType<kivro::ClickReaction>().size(), 1u) << "one tap reaction a scene";
  SCOPED_TRACE(world().activeScene().name());
  const auto shown = ShownDecorations();
  ASSERT_FALSE(shown.empty()) << "scene " << GetParam() << " shows no decoration to tap";
  // A decoration that the point query finds in front of everything, so that the tap is on it alone.
  engine::Collider2D* decoration = nullptr;
  for (auto* c : shown)
    if (engine::physics::OverlapPoint(Middle(*c)) == c) {
      decoration = c;
      break;
    }
  ASSERT_NE(decoration, nullptr) << "every decoration of scene " << GetParam() << " lies under something else";
  // Held by handle: the sparkles of the tap are new objects, and the world may move its own.
  const engine::Ref<engine::Transform> t(&decoration->transform());
  const engine::Vec3 size = t->localScale;
  const engine::Vec2 at = Middle(*decoration);

  playtest::Finger finger(world().input, false, 0);
  finger.Press(Screen({at, 0}));
  Frames(1);
  EXPECT_FALSE(kivro::DragebleObject::hasDrugingObject) << "a tap on " << t->object().name << " starts no drag";
  finger.Release();
  float largest = 0;
  for (int f = 0; f < 90; ++f) {
    Frames(1);
    largest = std::max(largest, t->localScale.y / size.y);
  }
  EXPECT_GT(largest, 1.03f) << t->object().name << " bounces";
  EXPECT_EQ(t->localScale, size) << t->object().name << " comes back to exactly its size";
}

INSTANTIATE_TEST_SUITE_P(GameScenes, TapReactionsTest, ::testing::ValuesIn(Scenes));

}  // namespace
