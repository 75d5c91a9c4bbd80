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

// A wrong tap near the top pushes a bubble past the end of its rise, so that the bubble goes back
// to the pool while the push still runs; launched again from the sea floor, nothing may carry it up.
TEST_P(BubblesTest, APushEndsWithTheRiseOfItsBubble) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  const auto high = [&]() -> engine::Transform* {
    for (const auto& b : game->dragebleObjects)
      if (b && b->position().y > 7.0f && b->position().y < 8.6f && b->object().name != std::to_string(game->Target()))
        return b.Get();
    return nullptr;
  };
  ASSERT_TRUE(FramesUntil([&] { return high() != nullptr; }, 20));
  engine::Transform* pooled = high();
  finger.Press(Screen(pooled->position()));
  Frames(1);
  finger.Release();
  // The push runs for about six frames. Where a frame ends with the bubble just at the top of its
  // rise (rare at even frames, common at uneven ones), the rise ends there: put it there.
  pooled->SetPosition({pooled->position().x, 8.97f, pooled->position().z});
  Frames(1);
  ASSERT_FALSE(pooled->object().activeSelf()) << "pooled at the top of its rise";
  // The next wave, at once: it takes the bubble just pooled.
  game->positionsOfBubbles = {0, 3, 6, 9, 12};
  game->GetLevelStart(3, 0);
  ASSERT_TRUE(pooled->object().activeSelf()) << "reused from the pool";
  const float floor = pooled->position().y;
  Frames(8);
  EXPECT_LT(pooled->position().y, floor + 1.0f) << "carried up by the push of its earlier rise";
}

// On a wide screen the view ends below the top of the rise: a wrong tap high up pushes its bubble
// no higher than the top edge, where the child can still see it.
class BubblesWideTest : public SceneTest {
 protected:
  void SetUp() override {
    app::Options options;
    options.scene = scenes::Number(scenes::SceneId::UnderwaterGame5);
    options.width = 2560;
    options.height = 1080;
    options.drawing = false;
    Launch(options);
  }
};

TEST_F(BubblesWideTest, APushKeepsItsBubbleInView) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const float top = camera->transform().position().y + camera->orthographicSize;
  playtest::Finger finger(world().input, false, 0);
  engine::Transform* high = nullptr;
  ASSERT_TRUE(FramesUntil(
      [&] {
        for (const auto& b : game->dragebleObjects)
          if (b && b->position().y > top - 1.8f && b->position().y < top - 1.2f &&
              b->object().name != std::to_string(game->Target()))
            high = b.Get();
        return high != nullptr;
      },
      30));
  finger.Press(Screen(high->position()));
  Frames(1);
  finger.Release();
  Frames(7);  // the push is over; the rise has lifted the bubble a little more
  EXPECT_LT(high->position().y, top) << "pushed out of view";
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, BubblesTest, ::testing::Bool());

}  // namespace
