// The same-number scene played by pointer taps alone: a wrong pair shrinks back, a tapped item
// is selected once, every pair of the six levels pops, then the celebration.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/numbers_puzzles_cards/same_number/same_number_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

class SameNumberTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::SameNumber), GetParam()); }
  void Tap(playtest::Finger& finger, const engine::Transform& item) {
    finger.Press(Screen(item.position()));
    Frames(1);
    finger.Release();
    Frames(1);
  }
  static std::vector<engine::Transform*> Items(const SceneController& game) {
    std::vector<engine::Transform*> out;
    for (const auto& r : game.objTransforms)
      if (r) out.push_back(r.Get());
    return out;
  }
  static bool Grown(const SceneController& game) {
    const auto items = Items(game);
    for (auto* t : items)
      if (t->localScale.x < 0.99f) return false;
    return !items.empty() && !game.Changing();
  }
  /// The items that share a number with another, and one that shares it with none.
  static void Split(const SceneController& game, std::vector<engine::Transform*>& pair, engine::Transform*& single) {
    pair.clear();
    single = nullptr;
    const auto items = Items(game);
    for (auto* a : items) {
      int same = 0;
      for (auto* b : items) same += a->object().name == b->object().name ? 1 : 0;
      if (same > 1 && (pair.empty() || pair[0]->object().name == a->object().name))
        pair.push_back(a);
      else if (same == 1 && single == nullptr)
        single = a;
    }
  }
};

TEST_P(SameNumberTest, SixLevelsOfPairsPopToTheCelebration) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);

  ASSERT_TRUE(FramesUntil([&] { return Grown(*game); }, 5));
  std::vector<engine::Transform*> pair;
  engine::Transform* single = nullptr;
  Split(*game, pair, single);
  ASSERT_EQ(pair.size(), 2u);
  ASSERT_NE(single, nullptr);

  // A wrong pair: both return to their size, the level stays.
  Tap(finger, *pair[0]);
  Tap(finger, *single);
  Frames(30);
  EXPECT_NEAR(pair[0]->localScale.x, 1, 1e-3);
  EXPECT_NEAR(single->localScale.x, 1, 1e-3);
  EXPECT_EQ(game->level, 1);

  // Three fingers at once: the first two are checked together, the third selects nothing.
  if (GetParam()) {
    playtest::Finger second(world().input, true, 1), third(world().input, true, 2);
    finger.Press(Screen(single->position()));
    second.Press(Screen(pair[0]->position()));
    third.Press(Screen(pair[1]->position()));
    Frames(1);
    EXPECT_EQ(game->zone.size(), 2u);
    finger.Release();
    second.Release();
    third.Release();
    Frames(30);
    for (auto* item : {single, pair[0], pair[1]}) EXPECT_NEAR(item->localScale.x, 1, 1e-3);
    EXPECT_EQ(game->level, 1);
  }

  // Two taps on the same item select it once.
  Tap(finger, *pair[0]);
  Tap(finger, *pair[0]);
  Frames(10);
  EXPECT_EQ(game->zone.size(), 1u);
  Tap(finger, *pair[1]);
  ASSERT_TRUE(FramesUntil([&] { return game->level == 2 && Grown(*game); }, 5));

  int pops = 1;
  while (!game->Ended()) {
    ASSERT_TRUE(FramesUntil([&] { return Grown(*game) || game->Ended(); }, 5)) << "level " << game->level;
    if (game->Ended()) break;
    Split(*game, pair, single);
    ASSERT_EQ(pair.size(), 2u) << "level " << game->level;
    const int before = game->level;
    const size_t left = Items(*game).size();
    Tap(finger, *pair[0]);
    Tap(finger, *pair[1]);
    ASSERT_TRUE(
        FramesUntil([&] { return game->level != before || Items(*game).size() == left - 2 || game->Ended(); }, 3))
        << "level " << before;
    ++pops;
    ASSERT_LE(pops, 7);
  }
  EXPECT_EQ(pops, 7) << "one pair on each of five levels, two on the sixth";
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5))
      << "the celebration comes on";
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, SameNumberTest, ::testing::Bool());

}  // namespace
