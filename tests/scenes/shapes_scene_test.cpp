// The title and the shapes scene, built by the runtime and played by pointer events alone.
#include <gtest/gtest.h>

#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/classic/shapes/shapes_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"
#include "shell/scene_manager.h"

namespace {

/// The hollow that takes `shape`, read from the scene's objects (the hollow's sprite).
engine::Transform* HollowOf(const Game1::SceneController& game, const Game1::ParentObject& shape) {
  // Kinds are matched by objectType, and the first hollow of the kind wins.
  for (const auto& h : game.hidenObjects)
    if (h->objectType == shape.objectType) return h->transform().Get();
  return nullptr;
}

/// The set's three shapes are at full size, so that a press can grab them.
bool Grown(const Game1::SceneController& game) {
  // Fewer than three shapes means that the set is not ready, which also keeps an empty list from
  // passing as grown.
  if (game.parentObjects.size() != 3) return false;
  for (const auto& p : game.parentObjects)
    if (p->transform->localScale.x < 0.99f) return false;
  return true;
}

TEST_F(SceneTest, ShapesArePlayedByPointerThroughFourSetsToTheCelebration) {
  Start(scenes::Number(scenes::SceneId::Silhouettes));
  auto* game = Game1::SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, false, 0);
  kivro::SceneControllerBase::rightMoves = 0;

  // A drop on a hollow of the wrong kind sends the shape home.
  ASSERT_TRUE(FramesUntil([&] { return Grown(*game); }, 5));
  // A reference to the shape itself, used only before the first set is played; its start is copied
  // below for the comparisons.
  const auto& first = *game->parentObjects[0];
  engine::Transform* wrong = nullptr;
  // There is no break, so the last hollow of another kind is taken; any of them would do.
  for (const auto& h : game->hidenObjects)
    if (h->objectType != first.objectType) wrong = h->transform().Get();
  ASSERT_NE(wrong, nullptr);
  const engine::Vec3 home = first.startPosition;
  Drag(finger, first.transform->position(), wrong->position());
  // The result is dropped on purpose: the check that follows repeats the condition and prints the
  // remaining distance if it fails.
  FramesUntil([&] { return glm::distance(first.transform->position(), home) < 0.05f; }, 5);
  EXPECT_LT(glm::distance(first.transform->position(), home), 0.05f) << "back at its start";
  EXPECT_EQ(game->numberSet, 3);

  std::set<std::string> seen;
  for (int set = 0; set < 4; ++set) {
    // The count stands at 0 after a finished set, so waiting for 3 keeps the loop from picking up
    // the old shapes again.
    ASSERT_TRUE(FramesUntil([&] { return game->numberSet == 3 && game->parentObjects.size() == 3; }, 10)) << set;
    ASSERT_TRUE(FramesUntil([&] { return Grown(*game); }, 5));
    for (size_t k = 0; k < 3; ++k) {
      // The list is read anew by index for each shape, so placed shapes must keep their positions
      // in it until the set is done.
      const auto shape = game->parentObjects[k];
      engine::Transform* hollow = HollowOf(*game, *shape);
      ASSERT_NE(hollow, nullptr);
      if (auto* r = shape->transform->object().Get<engine::SpriteRenderer>()) seen.insert(r->sprite->name);
      // Read before the drag, so that each drop must lower the count by exactly one: 3 to 2, 2 to
      // 1, 1 to 0.
      const int open = game->numberSet;
      Drag(finger, shape->transform->position(), hollow->position());
      EXPECT_TRUE(FramesUntil([&] { return game->numberSet == open - 1; }, 3)) << "set " << set << " shape " << k;
      Frames(2);
      EXPECT_EQ(game->charecter->currentState(), "cheer") << "Kivro cheers a right drop";
      Frames(13);
    }
    EXPECT_EQ(game->numberSet, 0) << "set " << set << " is complete";
  }
  // Four sets of three shapes give 12 sprite names only if no sprite comes twice.
  EXPECT_EQ(seen.size(), 12u) << "every set shows new shapes";
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 12);
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5))
      << "the celebration comes on";
}

TEST_F(SceneTest, TheTitleLetsInTheMainMenu) {
  Start(std::nullopt);
  EXPECT_EQ(world().activeScene().buildIndex(), 0);
  // The scene number is not compared directly: MapScene turns it into the build index that the
  // active scene reports.
  const int next = kivro::SceneManagerExtra::MapScene(scenes::Number(scenes::SceneId::MainMenu));
  EXPECT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == next; }, 8))
      << "the intro ends and the preloaded main menu takes over";
}

}  // namespace
