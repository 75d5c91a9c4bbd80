// The find-number scene played by taps alone: a wrong bubble changes nothing, each right bubble
// bursts and frees its fish, every row swims off once, then the celebration.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/numbers_puzzles_cards/find_number/find_number_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Underwater::Game1::ScaneController;

// Plays the whole find-number game by taps, once with the mouse and once by touch, as the bool
// parameter says. Each pass waits for a grown row, taps a wrong bubble if one is left, then the
// right one, and checks what became of the bubble, its fish and the level. The helpers read the
// game's dragObjects and pass over entries whose transform is gone.
class FindNumberTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::UnderwaterGame1), GetParam()); }
  // Press and release get a frame each, so that the game sees the finger down before it is up.
  void Tap(playtest::Finger& finger, engine::Vec3 at) {
    finger.Press(Screen(at));
    Frames(1);
    finger.Release();
    Frames(1);
  }
  static engine::Transform* Bubble(const ScaneController& game, bool right) {
    for (const auto& d : game.dragObjects)
      if (d.transform && (d.number == game.number) == right) return d.transform.Get();
    // Null for a wrong bubble is normal: it means that only the number asked for is left.
    return nullptr;
  }
  static bool Grown(const ScaneController& game) {
    for (const auto& d : game.dragObjects)
      if (d.transform && d.transform->localScale.x < 0.99f) return false;
    // An empty list or a row that is swimming off is not ready, even though no small bubble was
    // found.
    return !game.dragObjects.empty() && !game.Ending();
  }
};

TEST_P(FindNumberTest, SixRowsOfBubblesToTheCelebration) {
  auto* game = ScaneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  int found = 0;
  while (!game->Ended()) {
    // The game may end during this wait, so Ended also stops it and is tested again before a
    // bubble is looked for.
    ASSERT_TRUE(FramesUntil([&] { return Grown(*game) || game->Ended(); }, 8)) << "level " << game->level;
    if (game->Ended()) break;
    const int level = game->level;
    if (found == 0) {
      // The numeral asked for, grown in, stays within the coin's cream middle.
      ASSERT_TRUE(FramesUntil([&] { return game->numbers->transform().localScale.x > 1.99f; }, 2));
      const engine::Object* coin = world().Find("numbers/coin");
      ASSERT_NE(coin, nullptr);
      engine::Vec2 lo, hi, clo, chi;
      ASSERT_TRUE(game->numbers->Bounds(lo, hi));
      ASSERT_TRUE(coin->Get<engine::SpriteRenderer>()->Bounds(clo, chi));
      // A coin 2 units wide leaves the numeral at most 1.4.
      EXPECT_LE(hi.x - lo.x, 0.7f * (chi.x - clo.x));
    }
    // A wrong bubble: the same number is still asked and nothing bursts.
    if (engine::Transform* wrong = Bubble(*game, false)) {
      const int asked = game->number, left = game->set_numbers;
      Tap(finger, wrong->position());
      EXPECT_EQ(game->number, asked);
      EXPECT_EQ(game->set_numbers, left);
    }
    engine::Transform* right = Bubble(*game, true);
    ASSERT_NE(right, nullptr) << "level " << level;
    // A Ref turns false once its object is destroyed, which a plain pointer cannot show. The fish
    // and the row are also taken before the tap, since the bubble they are reached through is then
    // gone.
    const engine::Ref<engine::Transform> bubble(right);
    const engine::Ref<engine::Transform> fish(&right->GetChild(1));
    const engine::Transform* row = right->parent();
    Tap(finger, right->position());
    ++found;
    EXPECT_FALSE(bubble) << "the bubble bursts";
    ASSERT_TRUE(fish) << "its fish stays";
    EXPECT_EQ(fish->parent(), row) << "the fish is set free into its row";
    if (game->Ending()) {
      // The next level comes once, and stays, while the row swims off and after.
      ASSERT_TRUE(FramesUntil([&] { return game->level != level || game->Ended(); }, 6));
      // Three more seconds, in which a second advance would carry the level past level + 1.
      Frames(static_cast<int>(3 / kFrame));
      EXPECT_TRUE(game->Ended() || game->level == level + 1) << "after level " << level;
      int shown = 0;
      for (int k = 0; k < game->levels->childCount(); ++k) shown += game->levels->GetChild(k).object().activeSelf();
      EXPECT_EQ(shown, 1) << "one row at a time, after level " << level;
    }
    // The game holds 24 numbers, so this bound ends a run that no longer advances instead of
    // looping for ever.
    ASSERT_LE(found, 30);
  }
  EXPECT_EQ(found, 24) << "every number of the six rows";
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, FindNumberTest, ::testing::Bool());

}  // namespace
