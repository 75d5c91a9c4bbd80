// The feeding scene, played by pointer events alone: a food let go elsewhere or in another
// animal's bowl counts nothing and keeps its cloud, each food counts once when it lands, and four
// sets end in the celebration.
#include <gtest/gtest.h>

#include <set>

#include "framework/celebration.h"
#include "games/classic/feeding/feeding_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

// Starts the feeding game, waits for its foods to grow in and finds the bowl and the cloud that go
// with a food. Both lookups compare the food's name with the second part of the object's name. The
// tests drag foods to these targets and follow a food's active flag, the Matched count and the
// Level. The game changes its list of foods between sets, so a test that plays whole sets works on
// a copy.
class FeedingTest : public SceneTest {
 protected:
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::Feeding));
    game = Game4::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    Frames(75);  // the foods and clouds grow in
    ASSERT_EQ(game->Foods().size(), 3u);
  }
  /// The bowl of the animal that thinks of `food`, or with `other` another animal's bowl.
  engine::Transform* BowlOf(const Game4::ParentObject& food, bool other = false) const {
    for (const auto& bowl : game->hidenObjects)
      if ((Game4::SecondPart(bowl->object().name) == food.name) != other) return bowl.Get();
    return nullptr;
  }
  engine::Transform* CloudOf(const Game4::ParentObject& food) const {
    for (const auto& cloud : game->Clouds())
      if (Game4::SecondPart(cloud->object().name) == food.name) return cloud.Get();
    return nullptr;
  }
  Game4::SceneController* game = nullptr;
};

TEST_F(FeedingTest, EachCloudThinksOfOneFoodOfTheRowAndEachBowlWaitsForIt) {
  // Two clouds asking for the same food would fall together in the set and leave fewer than three
  // names.
  std::set<std::string> thought;
  for (const auto& cloud : game->Clouds()) thought.insert(Game4::SecondPart(cloud->object().name));
  ASSERT_EQ(thought.size(), 3u);
  for (const auto& food : game->Foods()) {
    EXPECT_EQ(thought.count(food->name), 1u) << food->name;
    ASSERT_NE(BowlOf(*food), nullptr);
    EXPECT_GT(glm::distance(food->startPosition, BowlOf(*food)->position()), food->gridSize)
        << "a food does not start within reach of its bowl";
    EXPECT_NEAR(food->transform->localScale.x, 1.5f, 0.01f);
  }
}

TEST_F(FeedingTest, AFoodLetGoAwayOrInAnotherBowlGoesHomeAndKeepsItsCloud) {
  playtest::Finger finger(world().input, false, 0);
  const auto food = game->Foods()[1];
  const engine::Vec3 home = food->startPosition;
  Drag(finger, home, home + engine::Vec3(1.2f, 0, 0), 6);
  // The food must be back before the second drag, which presses at home and would otherwise miss
  // it.
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(food->transform->position(), home) < 0.05f; }, 5));
  engine::Transform* wrong = BowlOf(*food, true);
  Drag(finger, home, wrong->position(), 16);
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(food->transform->position(), home) < 0.05f; }, 5));
  EXPECT_EQ(game->Matched(), 0);
  EXPECT_TRUE(food->active);
  EXPECT_NEAR(CloudOf(*food)->localScale.x, 1.2f, 0.01f) << "the cloud still asks for it";
  EXPECT_EQ(game->Level(), 0);
}

TEST_F(FeedingTest, FourSetsOfThreeFoodsEachAdvanceOnceAndEndInTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  for (int set = 0; set < 4; ++set) {
    ASSERT_EQ(game->Level(), set);
    // A copy, because the third food changes the game's list while foods[k] is still being asked
    // whether it is active.
    const auto foods = game->Foods();
    ASSERT_EQ(foods.size(), 3u);
    for (size_t k = 0; k < foods.size(); ++k) {
      const auto& food = foods[k];
      engine::Transform* cloud = CloudOf(*food);
      EXPECT_TRUE(SaysWord(food->transform->object(), WordOfPicture(food->name, "food-"))) << "set " << set;
      Drag(finger, food->transform->position(), BowlOf(*food)->position());
      ASSERT_TRUE(FramesUntil([&] { return !food->active; }, 5)) << "set " << set << " food " << k;
      // Matched goes 1, 2 and then back to 0 as the level rises, so the third food is checked
      // after the loop.
      if (k + 1 < foods.size()) {
        EXPECT_EQ(game->Matched(), static_cast<int>(k) + 1);
        EXPECT_TRUE(FramesUntil([&] { return cloud->localScale.x < 0.01f; }, 2)) << "its cloud goes";
      }
    }
    EXPECT_EQ(game->Level(), set + 1) << "one set at a time";
    EXPECT_EQ(game->Matched(), 0);
    // This holds just after the fourth set too: the party object comes on a little later, and the
    // wait after the loop catches it.
    EXPECT_FALSE(game->partyTransfrom->object().activeSelf());
    // Gives the next set the same time to grow in as SetUp gives the first.
    Frames(75);
  }
  EXPECT_TRUE(game->Foods().empty());
  EXPECT_TRUE(FramesUntil([&] { return game->partyTransfrom->object().activeSelf(); }, 3));
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

}  // namespace
