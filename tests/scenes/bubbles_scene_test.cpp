// The bubble scene played by taps alone: a wrong bubble is pushed aside and changes nothing, each
// bubble of the shown number pops, seven numbers three times each lead to the celebration, and
// taps after the last number count for nothing.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/numbers_puzzles_cards/bubbles/bubbles_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Underwater::Game5::SceneController;

class BubblesTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::UnderwaterGame5), GetParam()); }
  void Tap(playtest::Finger& finger, engine::Vec3 at) {
    finger.Press(Screen(at));
    Frames(1);
    finger.Release();
    Frames(1);
  }
  /// A rising bubble in view that does (or does not) carry the target.
  static engine::Transform* Bubble(const SceneController& game, bool right) {
    for (const auto& b : game.dragebleObjects)
      if (b && b->position().y > -6 && b->position().y < 6 &&
          (b->object().name == std::to_string(game.Target())) == right)
        return b.Get();
    return nullptr;
  }
};

TEST_P(BubblesTest, SevenNumbersThreeTimesEachToTheCelebration) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->numbers.size(), 21u);
  for (size_t i = 0; i + 1 < game->numbers.size(); i += 3) {
    EXPECT_EQ(game->numbers[i], game->numbers[i + 2]) << "each number three times";
    if (i + 3 < game->numbers.size()) EXPECT_NE(game->numbers[i], game->numbers[i + 3]) << "never twice in a row";
  }
  playtest::Finger finger(world().input, GetParam(), 0);
  bool triedWrong = false;
  int pops = 0;
  while (!game->Ended()) {
    ASSERT_TRUE(FramesUntil([&] { return Bubble(*game, true) != nullptr || game->Ended(); }, 20)) << pops;
    if (game->Ended()) break;
    if (!triedWrong) {
      if (engine::Transform* wrong = Bubble(*game, false)) {
        triedWrong = true;
        const size_t left = game->numbers.size();
        const engine::Vec3 before = wrong->position();
        Tap(finger, before);
        Frames(3);
        EXPECT_EQ(game->numbers.size(), left);
        EXPECT_LT(wrong->position().x, before.x - 0.5f) << "pushed aside";
      }
    }
    engine::Transform* right = Bubble(*game, true);
    if (right == nullptr) continue;
    const size_t left = game->numbers.size();
    Tap(finger, right->position());
    EXPECT_EQ(game->numbers.size(), left - 1);
    ++pops;
    ASSERT_LE(pops, 21);
  }
  EXPECT_EQ(pops, 21);
  EXPECT_TRUE(triedWrong);
  // Bubbles still rising count for nothing now.
  for (const auto& b : game->dragebleObjects)
    if (b) Tap(finger, b->position());
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, BubblesTest, ::testing::Bool());

}  // namespace
