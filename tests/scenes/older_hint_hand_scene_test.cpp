// The older hint hand in the classic games that use it: an idle child is shown a right move.
#include <gtest/gtest.h>

#include "framework/older_hint_hand.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using IdleHandTest = SceneTestOf<::testing::TestWithParam<scenes::SceneId>>;

TEST_P(IdleHandTest, AnIdleChildIsShownTheHandOnARightMove) {
  Start(scenes::Number(GetParam()));
  engine::Object* holder = world().Find("Howtoplay");
  ASSERT_NE(holder, nullptr);
  auto* hand = holder->Get<kivro::HowToPlayController>();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(FramesUntil([&] { return hand->inAnima && hand->hand->object().activeInHierarchy(); }, 12));
  ASSERT_TRUE(hand->target1 && hand->target2);
  EXPECT_GT(glm::distance(hand->target1->position(), hand->target2->position()), 0.5f) << "a move still open";
}

INSTANTIATE_TEST_SUITE_P(OlderHintHand, IdleHandTest,
                         ::testing::Values(scenes::SceneId::ColourPens, scenes::SceneId::NumberMatching,
                                           scenes::SceneId::Clock, scenes::SceneId::Buildings));

}  // namespace
