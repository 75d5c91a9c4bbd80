// The two ice-cream scenes played by pointer events alone, by mouse and by touch: the scoops go
// onto the cones of their colours, and five pairs of customers get the treats they wish for, which
// are large enough for a small finger.
#include <gtest/gtest.h>

#include <set>

#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/colours_shapes_sizes/ice_cream_cones/ice_cream_cones_game.h"
#include "games/colours_shapes_sizes/ice_cream_shop/ice_cream_shop_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

// Gives null both when nothing of the type exists and when there are several, so the fixture's
// null check also catches a doubled controller.
template <class T>
T* Only(engine::World& world) {
  const auto found = world.FindObjectsOfType<T>();
  return found.size() == 1 ? found.front() : nullptr;
}

/// Half the play area that every screen shape shows.
constexpr engine::Vec2 PlayHalf{12, 7.2f};

// The celebration counts as running as soon as one PartyPostAction object is found in the world.
bool Celebrating(engine::World& world) { return !world.FindObjectsOfType<kivro::PartyPostAction>().empty(); }

class ConesTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  using Game = Colors::IceCream::SceneController;
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::IceCreamCones), GetParam());
    game = Only<Game>(world());
    ASSERT_NE(game, nullptr);
  }
  // Scoops and cone targets are paired by object name. With right = true the target of the same
  // name is returned, with false the first one whose name differs.
  engine::Transform* TargetOf(const engine::Transform& scoop, bool right) {
    for (const auto& t : game->icecreams)
      if ((t->object().name == scoop.object().name) == right) return t.Get();
    return nullptr;
  }
  // An empty list counts as not grown; otherwise the wait at the start of the test could end
  // before any scoop exists. The scale may fall short of GrownScale by 0.01.
  bool Grown() const {
    for (const auto& d : game->DrugObjects())
      if (d->transform->localScale.x < Game::GrownScale - 0.01f) return false;
    return !game->DrugObjects().empty();
  }
  Game* game = nullptr;
};

TEST_P(ConesTest, SixScoopsGoOntoTheConesOfTheirColours) {
  playtest::Finger finger(world().input, GetParam(), 0);
  // This counter is static and outlives a single scene, so moves from an earlier test would add to
  // the 6 expected at the end.
  kivro::SceneControllerBase::rightMoves = 0;
  ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 3)) << "the scoops grow in";
  const auto scoops = game->DrugObjects();
  ASSERT_EQ(scoops.size(), 6u);
  // A set drops duplicates: two scoops of one colour would leave 5 names and fail.
  std::set<std::string> colours;
  for (const auto& s : scoops) colours.insert(s->transform->object().name);
  EXPECT_EQ(colours.size(), 6u) << "six different colours";
  EXPECT_EQ(game->Number(), 6);

  for (size_t k = 0; k < scoops.size(); ++k) {
    const auto& scoop = scoops[k];
    engine::Transform* right = TargetOf(*scoop->transform, true);
    ASSERT_NE(right, nullptr);
    const engine::Vec3 home = scoop->startPosition;
    if (k == 0) {
      // A scoop dropped on a cone of another colour goes back to its place on the shelf.
      engine::Transform* wrong = TargetOf(*scoop->transform, false);
      Drag(finger, scoop->transform->position(), wrong->position());
      EXPECT_TRUE(FramesUntil([&] { return glm::distance(scoop->transform->position(), home) < 0.05f; }, 4));
      EXPECT_EQ(game->Number(), 6);
    }
    // The number counts scoops still open and is read just before the drag, so each placement must
    // lower it by exactly one: 6 to 5 for the first, 1 to 0 for the last.
    const int open = game->Number();
    Drag(finger, scoop->transform->position(), right->position());
    ASSERT_TRUE(FramesUntil([&] { return game->Number() == open - 1; }, 3)) << "scoop " << k;
    // The scoop becomes a sibling of its target under the cone, so it moves along with the cone.
    EXPECT_EQ(scoop->transform->parent(), right->parent()) << "the scoop rides its cone";
    if (k == 0) {
      // Grabbing a placed scoop again neither takes it off nor counts it twice.
      Drag(finger, scoop->transform->position(), scoop->transform->position() + engine::Vec3(0, 5, 0));
      // Gives a scoop that was wrongly picked up time to leave its cone or be counted again before
      // both are checked.
      Frames(45);
      EXPECT_EQ(game->Number(), open - 1);
      EXPECT_EQ(scoop->transform->parent(), right->parent());
    }
  }
  // The number drops before the scoop has finished settling, so size and place are compared only
  // after these frames.
  Frames(40);
  for (const auto& scoop : scoops) {
    engine::Transform* target = TargetOf(*scoop->transform, true);
    EXPECT_NEAR(scoop->transform->localScale.x, target->localScale.x, 1e-3) << "the scoop takes its cone's size";
    EXPECT_LT(glm::distance(scoop->transform->position(), target->position()), 0.1f);
    // One ball, in the cone's colour.
    ASSERT_EQ(scoop->transform->childCount(), 1);
    // The colour sits on the child's renderer, not on the scoop itself; the target has its own
    // coloured child to compare with.
    const auto* ball = scoop->transform->GetChild(0).object().Get<engine::SpriteRenderer>();
    const auto* shade = target->GetChild(0).object().Get<engine::SpriteRenderer>();
    ASSERT_TRUE(ball != nullptr && shade != nullptr);
    EXPECT_EQ(ball->color.r, shade->color.r);
    EXPECT_EQ(ball->color.b, shade->color.b);
  }
  // Eight drags were made, but the wrong cone and the second grab of a placed scoop add nothing,
  // which leaves 6.
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 6);
  EXPECT_TRUE(game->Celebrating());
  // activeInHierarchy also turns false when a parent is switched off, so it tells whether the area
  // is really gone from play.
  EXPECT_FALSE(game->game->object().activeInHierarchy()) << "the game area goes";
  EXPECT_TRUE(FramesUntil([&] { return Celebrating(world()); }, 2));
}

class ShopTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  using Game = Colors::IceCream1::SceneController;
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::IceCreamShop), GetParam());
    game = Only<Game>(world());
    ASSERT_NE(game, nullptr);
  }
  // The level number, both treats and their full size are all required. A treat grabbed or
  // measured while growing would give too small a box and a moving position.
  bool Ready(int level) const {
    if (game->Level() != level || game->Items().size() != 2) return false;
    for (const auto& d : game->Items())
      if (d->transform->localScale.x < 0.999f) return false;
    return true;
  }
  Game* game = nullptr;
};

TEST_P(ShopTest, FivePairsOfCustomersGetTheirTreats) {
  playtest::Finger finger(world().input, GetParam(), 0);
  kivro::SceneControllerBase::rightMoves = 0;
  std::set<std::string> seen;
  for (int level = 1; level <= 5; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return Ready(level); }, 5)) << "level " << level;
    const auto items = game->Items();
    // Each treat is large enough for a small finger, inside what every screen shows, and clear of the other.
    const DrawnBox a = DrawnBox::Of(items[0]->transform->object()), b = DrawnBox::Of(items[1]->transform->object());
    // The play area reaches 12 to each side and 7.2 up and down. A box from x = 4.5 to 7.6 is 3.1
    // wide and passes; one from 10 to 13 is wide enough but leaves the area.
    for (const DrawnBox& box : {a, b}) {
      EXPECT_GE(box.max.x - box.min.x, 3.0f) << "level " << level << ": " << box;
      EXPECT_TRUE(box.Inside(PlayHalf)) << "level " << level << ": " << box;
    }
    EXPECT_FALSE(a.Overlaps(b)) << "level " << level << ": " << a << " and " << b;
    // A waiting customer shows its own renderer and hides its first child. Serving swaps the two,
    // which the checks after each drag look for.
    for (const auto& customer : game->charecters) {
      EXPECT_TRUE(customer->enabled()) << "waiting";
      EXPECT_FALSE(customer->transform().GetChild(0).object().activeSelf());
      // Names are collected over all levels: 5 pairs without a repeat make the 10 expected at the
      // end.
      seen.insert(customer->sprite->name);
    }
    if (level == 1) {
      // Treat 0 brought to customer 1 is refused and goes back.
      const engine::Vec3 home = items[0]->startPosition;
      Drag(finger, items[0]->transform->position(), game->charecters[1]->transform().position());
      EXPECT_TRUE(FramesUntil([&] { return glm::distance(items[0]->transform->position(), home) < 0.05f; }, 4));
      EXPECT_EQ(game->LevelSet(), 0);
    }
    // Treat i belongs to customer i, so the same index picks both, and LevelSet must read 1 after
    // the first and 2 after the second.
    for (size_t i = 0; i < 2; ++i) {
      engine::SpriteRenderer& customer = *game->charecters[i];
      const auto& item = items[i];
      Drag(finger, item->transform->position(), customer.transform().position());
      ASSERT_TRUE(FramesUntil([&] { return game->LevelSet() == static_cast<int>(i) + 1; }, 3)) << level << " " << i;
      // The count may rise before the pictures are swapped, so one more frame runs before they are
      // checked.
      Frames(1);
      EXPECT_FALSE(customer.enabled()) << "the customer now holds its treat";
      EXPECT_TRUE(customer.transform().GetChild(0).object().activeSelf());
    }
    // The last pair has no successor, so the pause between pairs is checked on levels 1 to 4 only.
    if (level < 5) {
      // The served pair stays for a while before the next one comes.
      Frames(30);
      EXPECT_EQ(game->Level(), level);
      EXPECT_FALSE(game->charecters[0]->enabled());
    }
  }
  EXPECT_EQ(seen.size(), 10u) << "ten different customers";
  // Two treats on each of 5 levels make 10; the refused one on level 1 must not be among them.
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 10);
  EXPECT_TRUE(FramesUntil([&] { return game->Celebrating() && Celebrating(world()); }, 4));
}

// Each parameter set runs its test twice, with false for the mouse and true for touch.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ConesTest, ::testing::Bool());
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ShopTest, ::testing::Bool());

}  // namespace
