// The sandwich scene played by pointer events alone: the big piece grows to 1.95 and the small one
// to 1.3 times their spawn scale, a piece put on the plate of the other size goes home, and six
// levels of a big and a small layer grow both sandwiches to the celebration.
#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/colours_shapes_sizes/sandwich/sandwich_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using BigSmall::Sandwich::SceneController;

class SandwichTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::Sandwich), GetParam()); }
  static engine::Transform* PlaceOf(const SceneController& game, const engine::Transform& piece) {
    for (const auto& place : game.places)
      if (place->object().name == piece.object().name) return place.Get();
    return nullptr;
  }
  static bool Grown(const SceneController& game) {
    for (const auto& d : game.DrugObjects())
      if (d->transform->localScale.x < 1.2f) return false;
    return game.DrugObjects().size() == 2;
  }
  static std::string Shown(const engine::Transform& t) {
    auto* r = t.object().Get<engine::SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : std::string();
  }
};

TEST_P(SandwichTest, SixLayersGrowABigAndASmallSandwichToTheCelebration) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  kivro::SceneControllerBase::rightMoves = 0;

  for (int level = 1; level <= 6; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level && Grown(*game); }, 3)) << level;
    Frames(10);
    const auto pieces = game->DrugObjects();
    for (size_t i = 0; i < pieces.size(); ++i) {
      const engine::Vec3 base = game->spawnPlace[i]->localScale;
      EXPECT_NEAR(pieces[i]->transform->localScale.x, base.x * (i == 0 ? 1.95f : 1.3f), 1e-4);
    }
    if (level == 1) {
      // The big piece on the small plate goes home.
      const auto big = pieces[0];
      Drag(finger, big->transform->position(), game->places[1]->position());
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(big->transform->position(), big->startPosition) < 0.05f; }, 5));
      EXPECT_EQ(game->Number(), 2);
    }
    for (const auto& piece : pieces) {
      engine::Transform* place = PlaceOf(*game, *piece->transform);
      ASSERT_NE(place, nullptr);
      Drag(finger, piece->transform->position(), place->position(), 8);
      ASSERT_TRUE(FramesUntil([&] { return !piece->transform; }, 3)) << "level " << level;
      EXPECT_NE(Shown(*place).find("sandwich-" + std::to_string(level)), std::string::npos) << Shown(*place);
    }
  }
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 12);
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 3));
  for (const auto& place : game->places) EXPECT_NE(Shown(*place).find("sandwich-6"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, SandwichTest, ::testing::Bool());

}  // namespace
