// The robots scene played by pointer events alone: a block dropped away from the robot goes
// home, a block already in its slot stays there when grabbed again, every block of four
// robots goes into its slot, each robot rides the planet away, then the celebration robot lands.
#include <gtest/gtest.h>

#include <set>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/colours_shapes_sizes/robots/robots_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Shapes::Robots::SceneController;

std::string SpriteName(const engine::Transform& t) {
  auto* r = t.object().Get<engine::SpriteRenderer>();
  return r && r->sprite ? r->sprite->name : std::string();
}

class RobotsTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::Robots), GetParam()); }
  static engine::Transform* SlotOf(const SceneController& game, const engine::Transform& tile) {
    for (const auto& slot : game.objPlace)
      if (SpriteName(*slot) == SpriteName(tile)) return slot.Get();
    return nullptr;
  }
  /// The level's robot stands on the planet at full size and its blocks have grown in.
  static bool Ready(const SceneController& game) {
    if (game.objPlace.empty() || game.planet->childCount() == 0) return false;
    const engine::Transform& shown = game.planet->GetChild(0);
    if (&shown != game.objPlace.front()->parent() || shown.localScale.x < 0.999f) return false;
    for (const auto& d : game.DrugObjects())
      if (d->transform->localScale.x < 1.09f) return false;
    return !game.DrugObjects().empty();
  }
};

TEST_P(RobotsTest, FourRobotsAreBuiltThenTheCelebrationRobotLands) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  kivro::SceneControllerBase::rightMoves = 0;

  int placed = 0;
  for (int level = 1; level <= 4; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level && Ready(*game); }, 6)) << level;
    const auto tiles = game->DrugObjects();
    ASSERT_EQ(tiles.size(), game->objPlace.size());
    std::set<std::string> names;
    for (const auto& t : tiles) names.insert(SpriteName(*t->transform));
    EXPECT_EQ(names.size(), tiles.size()) << "no two blocks of robot " << level << " alike";

    if (level == 1) {
      // A block dropped in the sky, clear of the robot, goes home.
      const auto first = tiles[0];
      const engine::Vec3 sky = game->planet->position() + engine::Vec3(0, 15, 0);
      Drag(finger, first->transform->position(), sky);
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(first->transform->position(), first->startPosition) < 0.05f; }, 5));
      EXPECT_EQ(game->Number(), static_cast<int>(tiles.size()));
    }

    for (size_t i = 0; i < tiles.size(); ++i) {
      const auto& tile = tiles[i];
      engine::Transform* slot = SlotOf(*game, *tile->transform);
      ASSERT_NE(slot, nullptr);
      const int open = game->Number();
      Drag(finger, tile->transform->position(), slot->position(), 6);
      ASSERT_TRUE(FramesUntil([&] { return game->Number() == open - 1; }, 3)) << "level " << level << " tile " << i;
      ++placed;
      EXPECT_TRUE(FramesUntil([&] { return tile->transform->parent() == slot; }, 2)) << "the block rides its slot";
      if (i == 0) {
        // Grabbing a placed block again neither moves it for good nor counts it twice.
        Drag(finger, slot->position(), slot->position() + engine::Vec3(4, 2, 0), 6);
        Frames(60);
        EXPECT_LT(glm::distance(tile->transform->position(), slot->position()), 0.05f);
        EXPECT_EQ(game->Number(), open - 1);
      }
    }
    Frames(40);
    for (const auto& tile : tiles) {
      EXPECT_NEAR(tile->transform->localScale.x, 1.0f, 1e-4) << "the block settles at its slot's size";
      EXPECT_LT(glm::distance(tile->transform->position(), tile->transform->parent()->position()), 0.05f);
    }
  }
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, placed);
  EXPECT_EQ(placed, 20);
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5))
      << "the celebration comes on";
  Frames(120);
  ASSERT_EQ(game->planet->childCount(), 1);
  EXPECT_EQ(game->planet->GetChild(0).object().name, "Robot_4") << "the celebration robot stands on the planet";
  EXPECT_EQ(game->sets->childCount(), 0);
  EXPECT_EQ(engine::log::ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, RobotsTest, ::testing::Bool());

}  // namespace
