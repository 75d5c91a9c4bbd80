// The food-menu scene, played by pointer events alone: wrong places, two fingers at once, the end.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/classic/food_menu/food_menu_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

// Plays the food-menu game, in which each of six levels offers a small and a big dish and a mat
// for each. StartGame caches the controller, PlaceOf finds a mat by the dish's object name, and
// PlayLevel places both dishes. A changed drugObjects list is the sign that the level has moved
// on, so the tests keep a copy of the old list to compare with. After a runtime reset StartGame
// must run again before game is used.
class FoodMenuTest : public SceneTest {
 protected:
  void SetUp() override { StartGame(false); }
  void StartGame(bool touch) {
    Start(scenes::Number(scenes::SceneId::FoodMenu), touch);
    game = Game11::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->drugObjects.size(), 2u);
  }
  /// The mat named like `dish`, or, with `other`, the other mat.
  engine::Transform* PlaceOf(const Game6::DrugObject& dish, bool other = false) const {
    // With other set the comparison is reversed and yields the first mat with a different name.
    for (const auto& p : game->hidenObjects)
      if ((p->object().name == dish.transform->object().name) != other) return p.Get();
    return nullptr;
  }
  /// Drags both dishes of the running level onto their mats, small first.
  void PlayLevel(playtest::Finger& finger) {
    const auto dishes = game->drugObjects;
    for (const auto& dish : dishes) {
      Drag(finger, dish->transform->position(), PlaceOf(*dish)->position());
      // Placing the second dish can replace the list at once, so a new list counts as well as the
      // dish going inactive.
      ASSERT_TRUE(FramesUntil([&] { return game->drugObjects != dishes || !dish->active; }, 3));
    }
    // Ended covers the last level, which has no next pair to wait for.
    ASSERT_TRUE(FramesUntil([&] { return game->drugObjects != dishes || game->Ended(); }, 3));
  }
  Game11::SceneController* game = nullptr;
};

TEST_F(FoodMenuTest, TheSmallAndTheBigDishStandAtDifferentSpawnPoints) {
  playtest::Finger finger(world().input, false, 0);
  const engine::Vec3 spawn0 = game->parentPosition[0]->position(), spawn1 = game->parentPosition[1]->position();
  for (int level = 0; level < 6; ++level) {
    ASSERT_EQ(game->drugObjects.size(), 2u);
    const auto& small = *game->drugObjects[0];
    const auto& big = *game->drugObjects[1];
    EXPECT_EQ(small.transform->object().name, "0");
    EXPECT_GT(big.transform->localScale.x, small.transform->localScale.x * 1.5f);
    // The small dish may stand at either point, so its side is found first and the big one is then
    // expected at the other: small at spawn1 means big at spawn0.
    const bool smallAt0 = glm::distance(small.transform->position(), spawn0) < 0.01f;
    EXPECT_TRUE(smallAt0 || glm::distance(small.transform->position(), spawn1) < 0.01f);
    EXPECT_LT(glm::distance(big.transform->position(), smallAt0 ? spawn1 : spawn0), 0.01f);
    EXPECT_EQ(small.startPosition, small.transform->position()) << "the swap renews the way home";
    PlayLevel(finger);
  }
  EXPECT_TRUE(game->Ended());
}

TEST_F(FoodMenuTest, AWrongMatSendsTheDishHomeAndCountsNothing) {
  playtest::Finger finger(world().input, false, 0);
  const auto dish = game->drugObjects[1];
  const engine::Vec3 home = dish->startPosition;
  // Over the wall, so that the way does not pass the dish's own mat, which would take it in.
  const engine::Vec3 wrong = PlaceOf(*dish, true)->position();
  // Three legs, up, across and down, each walked in eight moves of one frame.
  const std::vector<engine::Vec3> way{home, home + engine::Vec3(0, 5, 0), wrong + engine::Vec3(0, 5, 0), wrong};
  finger.Press(Screen(way[0]));
  Frames(2);
  for (size_t leg = 1; leg < way.size(); ++leg)
    for (int i = 1; i <= 8; ++i) {
      finger.Move(Screen(glm::mix(way[leg - 1], way[leg], static_cast<float>(i) / 8.0f)));
      Frames(1);
    }
  finger.Release();
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(dish->transform->position(), home) < 0.05f; }, 5));
  // SetNumber is the count of dishes still to be placed, so a refused one leaves it at two.
  EXPECT_EQ(game->SetNumber(), 2);
  EXPECT_EQ(game->Level(), 1);
}

TEST_F(FoodMenuTest, TwoFingersPlaceBothDishesAtOnceAndTheLevelAdvancesOnce) {
  // The mouse runtime must be gone before the touch one starts, and game is not valid in between.
  runtime.reset();
  StartGame(true);
  const auto dishes = game->drugObjects;
  const engine::Vec3 fromA = dishes[0]->transform->position(), toA = PlaceOf(*dishes[0])->position();
  const engine::Vec3 fromB = dishes[1]->transform->position(), toB = PlaceOf(*dishes[1])->position();
  DragTogether(fromA, toA, fromB, toB);
  EXPECT_TRUE(FramesUntil([&] { return game->drugObjects != dishes; }, 5));
  // Thirty frames more give a second advance time to show; it would make the level 3.
  Frames(30);
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(game->SetNumber(), 2);
}

TEST_F(FoodMenuTest, EachPairFadesAwayWhileTheNextStandsAndTheLastStartsTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  const auto first = game->drugObjects;
  // A Ref of its own to the placed dish, which turns false when that dish is destroyed.
  const engine::Ref<engine::Transform> old = first[0]->transform;
  PlayLevel(finger);
  ASSERT_EQ(game->drugObjects.size(), 2u);
  EXPECT_TRUE(old) << "the placed pair is still fading";
  EXPECT_TRUE(FramesUntil([&] { return !old; }, 2)) << "and is gone after about a second";
  // Starts at 1 because the first level is already played; five more make six, and the party
  // object must still be hidden before each of them.
  for (int level = 1; level < 6; ++level) {
    EXPECT_FALSE(game->partyTransfrom->object().activeSelf());
    PlayLevel(finger);
  }
  EXPECT_TRUE(game->Ended());
  EXPECT_TRUE(game->drugObjects.empty());
  EXPECT_TRUE(game->partyTransfrom->object().activeSelf());
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

}  // namespace
