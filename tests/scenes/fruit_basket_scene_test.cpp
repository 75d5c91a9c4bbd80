// The fruit-basket scene, played by pointer events alone: wrong baskets, two fingers at once, the end.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/classic/fruit_basket/fruit_basket_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

class FruitBasketTest : public SceneTest {
 protected:
  void SetUp() override { StartGame(false); }
  // The restarting test calls this a second time, so game is read anew here and doesn't keep
  // pointing at the controller of the earlier start.
  void StartGame(bool touch) {
    Start(scenes::Number(scenes::SceneId::FruitBasket), touch);
    game = Game9::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->dragObjects.size(), 3u);
    Frames(45);  // the fruits grow in
  }
  /// The basket of the fruit's colour, or, with `other`, one of another colour.
  engine::Transform* BasketOf(const Game9::DragObject& fruit, bool other = false) const {
    // Comparing the name test with other works as a switch. For a fruit with validId 2, other =
    // false returns the basket named "2", while other = true skips it and returns the first basket
    // with a different name.
    for (const auto& b : game->plaseObjectsTransform)
      if ((b->object().name == std::to_string(fruit.validId)) != other) return b.Get();
    return nullptr;
  }
  static engine::SpritePtr Shown(const engine::Transform& t) {
    return t.object().Get<engine::SpriteRenderer>()->sprite;
  }
  Game9::SceneController* game = nullptr;
};

TEST_F(FruitBasketTest, AWrongBasketSendsTheFruitBackAndKeepsItsPicture) {
  playtest::Finger finger(world().input, false, 0);
  const auto fruit = game->dragObjects[0];
  const engine::Vec3 home = fruit->startPosition;
  engine::Transform* wrong = BasketOf(*fruit, true);
  const engine::SpritePtr before = Shown(*wrong);
  Drag(finger, home, wrong->position());
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(fruit->transform->position(), home) < 0.05f; }, 5));
  EXPECT_EQ(Shown(*wrong), before);
  // The tile number counts fruits still to be placed, so a refused one leaves it at 3.
  EXPECT_EQ(game->NumberTile(), 3);
}

TEST_F(FruitBasketTest, TwoFingersPutTwoFruitsInAtOnceAndEachCountsOnce) {
  runtime.reset();
  StartGame(true);
  // These are copies of the list entries, so both stay usable whatever the game does to
  // dragObjects once the fruits are in.
  const auto first = game->dragObjects[0], second = game->dragObjects[1];
  const engine::Vec3 fromA = first->transform->position(), toA = BasketOf(*first)->position();
  const engine::Vec3 fromB = second->transform->position(), toB = BasketOf(*second)->position();
  DragTogether(fromA, toA, fromB, toB);
  EXPECT_TRUE(FramesUntil(
      [&] { return !first->transform->object().activeSelf() && !second->transform->object().activeSelf(); }, 5));
  // A fruit counted twice might only show later, so the number is read after a pause: 3 fruits
  // minus 2 placed leaves 1.
  Frames(30);
  EXPECT_EQ(game->NumberTile(), 1);
  EXPECT_EQ(game->Level(), 1);
}

TEST_F(FruitBasketTest, EveryFruitFillsItsBasketAndTheLastLevelStartsTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  for (int level = 0; level < 4; ++level) {
    ASSERT_EQ(game->dragObjects.size(), 3u);
    EXPECT_FALSE(game->partyTransfrom->object().activeSelf());
    // The copy is needed twice: the loop must not walk a list that the last fruit replaces, and
    // the wait below recognises the new level by comparing the live list with this one.
    const auto fruits = game->dragObjects;
    for (const auto& fruit : fruits) {
      engine::Transform* basket = BasketOf(*fruit);
      Drag(finger, fruit->transform->position(), basket->position());
      ASSERT_TRUE(FramesUntil([&] { return Shown(*basket) == fruit->toChange; }, 5)) << "level " << level;
    }
    // After the fourth level the live list becomes empty, which also differs from the copy, so the
    // same wait serves the last round.
    ASSERT_TRUE(FramesUntil([&] { return game->dragObjects != fruits; }, 2));
    Frames(45);
  }
  EXPECT_TRUE(game->Ended());
  EXPECT_TRUE(game->dragObjects.empty());
  EXPECT_TRUE(game->partyTransfrom->object().activeSelf());
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

}  // namespace
