// The shape-sorting scene played by pointer events alone: wrong bins send a block home, every
// block of three levels goes into its own bin, the bins come back to rest, then the celebration.
#include <gtest/gtest.h>

#include <set>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/colours_shapes_sizes/shape_sorting/shape_sorting_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Shapes::ShapesGame::SceneController;

// The bool parameter goes to both Start and the finger, so the scene and the pointer that plays it
// are set up for the same kind of input.
class ShapeSortingTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::ShapeSorting), GetParam()); }
  // A block and its bin are paired by equal object names, so both blocks of a kind get the same
  // bin. A name without a bin gives nullptr, which the caller must check.
  static engine::Transform* BinOf(const SceneController& game, const engine::Transform& block) {
    for (const auto& bin : game.places)
      if (bin->object().name == block.object().name) return bin.Get();
    return nullptr;
  }
  // An empty list counts as not grown; otherwise a wait could end between levels, before there are
  // blocks to drag.
  static bool Grown(const SceneController& game) {
    for (const auto& d : game.DrugObjects())
      if (d->transform->localScale.x < 0.99f) return false;
    return !game.DrugObjects().empty();
  }
};

TEST_P(ShapeSortingTest, ThreeLevelsOfEightBlocksAreSortedToTheCelebration) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  // The counter is static and outlives a scene, so without this reset the exact total at the end
  // would include moves of earlier tests.
  kivro::SceneControllerBase::rightMoves = 0;
  std::vector<engine::Vec3> rest;
  for (const auto& bin : game->places) rest.push_back(bin->GetChild(0).localScale);

  ASSERT_TRUE(FramesUntil([&] { return Grown(*game); }, 5));
  ASSERT_EQ(game->DrugObjects().size(), 8u);
  for (size_t p = 0; p < 8; ++p)
    EXPECT_EQ(game->DrugObjects()[p]->transform->object().name, std::to_string(p / 2 + 1))
        << "kind k appears at places 2(k-1) and 2(k-1)+1";

  // A block dropped on a bin of another kind goes home.
  const auto first = game->DrugObjects()[0];
  // Block 0 is of kind 1, so this bin must be of another kind for the drop to be refused.
  engine::Transform* wrong = game->places[1].Get();
  Drag(finger, first->transform->position(), wrong->position());
  EXPECT_TRUE(
      FramesUntil([&] { return glm::distance(first->transform->position(), first->startPosition) < 0.05f; }, 5));
  EXPECT_EQ(game->Number(), 8);

  std::set<std::string> seen;
  for (int level = 1; level <= 3; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level && Grown(*game); }, 5)) << level;
    // A copy, because the game may change its own list while the loop is still placing blocks.
    const auto blocks = game->DrugObjects();
    for (const auto& block : blocks) {
      if (auto* r = block->transform->object().Get<engine::SpriteRenderer>()) seen.insert(r->sprite->name);
      engine::Transform* bin = BinOf(*game, *block->transform);
      ASSERT_NE(bin, nullptr);
      const int open = game->Number();
      Drag(finger, block->transform->position(), bin->position(), 6);
      // Placing the last block may bring in the next level and refill the count, so a higher level
      // also passes as placed. The last block of level 3 gets no wait: its right move must be
      // counted by the time Drag returns.
      if (level < 3 || open > 1) {
        EXPECT_TRUE(FramesUntil([&] { return game->Number() == open - 1 || game->Level() > level; }, 3))
            << "level " << level;
      }
    }
  }
  // Four kinds in four colours make 16 sprites; the 24 blocks of three levels therefore repeat
  // some.
  EXPECT_EQ(seen.size(), 16u) << "each kind shows in all four colours over the levels";
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 24);
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5))
      << "the celebration comes on";
  Frames(30);
  for (size_t k = 0; k < rest.size(); ++k)
    EXPECT_NEAR(game->places[k]->GetChild(0).localScale.x, rest[k].x, 1e-4) << "bin " << k << " back at rest";
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ShapeSortingTest, ::testing::Bool());

}  // namespace
