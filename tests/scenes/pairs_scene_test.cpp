// The pairs scene, played by pointer events alone: the question mark goes at the first press, a
// picture on another row's picture goes home, two partners dragged onto each other make one pair,
// and after five levels the balloons rise and the game goes back to its menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/world.h"
#include "games/classic/pairs/pairs_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"
#include "shell/scene_manager.h"

namespace {

/// Every object named `name` below `t`.
std::vector<const engine::Transform*> AllBelow(const engine::Transform& t, const std::string& name) {
  std::vector<const engine::Transform*> found;
  for (int c = 0; c < t.childCount(); ++c) {
    const engine::Transform& child = t.GetChild(c);
    if (child.object().name == name) found.push_back(&child);
    const auto deeper = AllBelow(child, name);
    found.insert(found.end(), deeper.begin(), deeper.end());
  }
  return found;
}

class PairsTest : public SceneTest {
 protected:
  void SetUp() override { StartGame(false); }
  void StartGame(bool touch) {
    Start(scenes::Number(scenes::SceneId::Pairs), touch);
    game = Game2::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    Frames(2);
  }
  static int RowOf(const engine::Transform& t) { return std::stoi(t.object().name); }
  static int ColumnOf(const engine::Transform& t) { return t.object().name.back() - '0'; }
  engine::Transform* PartnerOf(const engine::Transform& t) const {
    return game->TileObjects()[static_cast<size_t>(RowOf(t))][static_cast<size_t>(1 - ColumnOf(t))].Get();
  }
  /// Joins every pair of the running level, from the left column.
  void PlayLevel(playtest::Finger& finger) {
    const int level = game->Level();
    for (int row = 0; row < game->Rows(); ++row) {
      engine::Transform* left = game->TileObjects()[static_cast<size_t>(row)][0].Get();
      for (const engine::Transform* tile : {left, PartnerOf(*left)})
        EXPECT_TRUE(SaysWord(tile->object(),
                             WordOfPicture(tile->object().Get<engine::SpriteRenderer>()->sprite->name, "thing-")))
            << "level " << level;
      Drag(finger, left->position(), PartnerOf(*left)->position());
      ASSERT_TRUE(FramesUntil([&] { return game->Joined() == row + 1 || game->Level() != level; }, 3));
    }
    ASSERT_TRUE(game->Tiles().empty());
    if (level < 5) ASSERT_TRUE(FramesUntil([&] { return game->Level() != level; }, 10));
  }
  Game2::SceneController* game = nullptr;
};

TEST_F(PairsTest, ThePicturesStandInRowsAndOnlyTheLeftColumnIsMixed) {
  ASSERT_EQ(game->Rows(), 3);
  const float rowY[] = {-3.625f, -0.125f, 3.375f};
  std::vector<float> leftY;
  for (int row = 0; row < 3; ++row) {
    const auto& right = game->TileObjects()[static_cast<size_t>(row)][1];
    EXPECT_NEAR(right->position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(right->position().y, rowY[row], 1e-4f);
    const auto& left = game->TileObjects()[static_cast<size_t>(row)][0];
    EXPECT_NEAR(left->position().x, -2.5f, 1e-4f);
    leftY.push_back(left->position().y);
  }
  std::ranges::sort(leftY);
  for (int row = 0; row < 3; ++row) EXPECT_NEAR(leftY[static_cast<size_t>(row)], rowY[row], 1e-4f);
}

TEST_F(PairsTest, TheQuestionGoesAtTheFirstPressAndAPictureOnAnotherRowGoesHome) {
  playtest::Finger finger(world().input, false, 0);
  ASSERT_TRUE(game->harcakan->object().activeSelf());
  const auto tiles = game->Tiles();
  engine::Transform* left = game->TileObjects()[0][0].Get();
  engine::Transform* wrong = game->TileObjects()[1][1].Get();
  const engine::Vec3 home = left->position();
  Drag(finger, home, wrong->position());
  EXPECT_TRUE(game->QuestionHidden());
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(left->position(), home) < 0.05f; }, 5));
  EXPECT_TRUE(FramesUntil([&] { return !game->harcakan->object().activeSelf(); }, 2));
  EXPECT_EQ(game->Joined(), 0);
  EXPECT_EQ(game->Tiles().size(), 6u);
}

TEST_F(PairsTest, TwoPartnersDraggedOntoEachOtherAtOnceMakeOnePair) {
  runtime.reset();
  StartGame(true);
  playtest::Finger a(world().input, true, 1), b(world().input, true, 2);
  engine::Transform* left = game->TileObjects()[1][0].Get();
  engine::Transform* right = PartnerOf(*left);
  const engine::Vec3 from = left->position(), to = right->position();
  const engine::Vec3 middle = (from + to) * 0.5f;
  a.Press(Screen(from));
  b.Press(Screen(to));
  Frames(2);
  for (int i = 1; i <= 12; ++i) {
    a.Move(Screen(glm::mix(from, middle, i / 12.0f)));
    b.Move(Screen(glm::mix(to, middle, i / 12.0f)));
    Frames(1);
  }
  a.Release();
  b.Release();
  Frames(60);
  EXPECT_EQ(game->Joined(), 1);
  EXPECT_EQ(game->Tiles().size(), 4u);
  EXPECT_EQ(left->parent(), right->parent()) << "one pair";
  EXPECT_EQ(world().FindObjectsOfType<Game2::SceneController>().size(), 1u);
  // The rest of the level still plays.
  playtest::Finger finger(world().input, true, 3);
  for (int row : {0, 2}) {
    engine::Transform* l = game->TileObjects()[static_cast<size_t>(row)][0].Get();
    Drag(finger, l->position(), PartnerOf(*l)->position());
    Frames(20);
  }
  EXPECT_TRUE(FramesUntil([&] { return game->Level() == 2; }, 10));
}

TEST_F(PairsTest, FiveLevelsThenTheBalloonsRiseAndTheGameGoesBackToItsMenu) {
  playtest::Finger finger(world().input, false, 0);
  // A prop of each place stands in its own place alone; and no prop looks like a picture of its
  // level: the beach's crab is a friend there, its sun a thing, the classroom's pencil a thing.
  const std::vector<std::string> props{"sun", "sunflower", "alarm-clock", "spiral-shell", "abacus"};
  for (int level = 1; level <= 5; ++level) {
    ASSERT_EQ(game->Level(), level);
    for (const auto& balloon : game->bubblesFinal) EXPECT_EQ(balloon->object().activeSelf(), level == 5);
    Frames(1);
    for (size_t k = 0; k < props.size(); ++k) {
      // The first prop of that name that stands: the sun of the meadow or of the farm.
      bool stands = false;
      for (const engine::Transform* prop : AllBelow(game->backGround->transform(), props[k]))
        stands = stands || prop->object().activeInHierarchy();
      const bool here = k + 1 == static_cast<size_t>(level) || (props[k] == "sun" && level == 2);
      EXPECT_EQ(stands, here) << props[k] << " at level " << level;
    }
    for (const char* item : {"crab", "pencil", "artist-palette"})
      for (const engine::Transform* prop : AllBelow(game->backGround->transform(), item))
        EXPECT_FALSE(prop->object().activeInHierarchy()) << "a prop " << item << " at level " << level;
    PlayLevel(finger);
  }
  const auto balloon = game->bubblesFinal[0];
  const float low = balloon->position().y;
  EXPECT_TRUE(FramesUntil([&] { return !balloon || balloon->position().y > low + 10; }, 4));
  EXPECT_LT(game->backGround->color.a, 0.8f) << "the place fades";
  const int menu = scenes::Number(scenes::SceneId::ShapesMenu);
  EXPECT_TRUE(FramesUntil(
      [&] { return kivro::SceneManagerExtra::GetOldIndex(world().activeScene().buildIndex()) == menu; }, 12));
}

}  // namespace
