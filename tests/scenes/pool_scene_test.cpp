// The swimming-pool scene played by pointer events alone: the smaller toy grows to 1.2 and the
// bigger to 1.5, each float to its toy's size; a toy given to the wrong swimmer goes home; a served
// swimmer shows its toy, swimmers move where a level says so, and five levels of two right
// drops each reach the celebration.
#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/colours_shapes_sizes/pool/pool_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using BigSmall::Pool::SceneController;

/// Half the play area that every screen shape shows.
constexpr engine::Vec2 PlayHalf{12, 7.2f};

class PoolTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::Pool), GetParam()); }
  static engine::SpriteRenderer* SwimmerOf(const SceneController& game, const engine::Transform& toy) {
    for (const auto& c : game.charecters)
      if (c->object().name == toy.object().name) return c.Get();
    return nullptr;
  }
  static bool Grown(const SceneController& game) {
    for (const auto& d : game.DrugObjects())
      if (d->transform->localScale.x < 1.2f) return false;
    return game.DrugObjects().size() == 2;
  }
  static std::string Shown(const engine::SpriteRenderer& r) { return r.sprite ? r.sprite->name : std::string(); }
};

TEST_P(PoolTest, FiveLevelsOfASmallAndABigToyForTheRabbitAndTheBear) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  const engine::Vec3 rabbitHome = game->charecters[0]->transform().position();
  kivro::SceneControllerBase::rightMoves = 0;

  for (int level = 1; level <= 5; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level && Grown(*game); }, 4)) << level;
    Frames(20);
    const auto toys = game->DrugObjects();
    for (const auto& c : game->charecters) EXPECT_EQ(Shown(*c), "") << "level " << level;
    // The swimmers read at once, the bear plainly the bigger, on every screen and clear of the toys.
    const DrawnBox rabbit = DrawnBox::Of(game->charecters[0]->object());
    const DrawnBox bear = DrawnBox::Of(game->charecters[1]->object());
    EXPECT_GT(rabbit.Height(), 4.0f) << "level " << level;
    EXPECT_GT(bear.Height(), 1.4f * rabbit.Height()) << "level " << level;
    for (const DrawnBox* swimmer : {&rabbit, &bear}) {
      EXPECT_TRUE(swimmer->Inside(PlayHalf)) << "level " << level << ": " << *swimmer;
      for (const auto& toy : toys)
        EXPECT_FALSE(swimmer->Overlaps(DrawnBox::Of(toy->transform->object())))
            << "level " << level << ": " << *swimmer << " over the toy at " << DrawnBox::Of(toy->transform->object());
      for (const auto& form : game->objForms)
        EXPECT_FALSE(swimmer->Overlaps(DrawnBox::Of(form->object())))
            << "level " << level << ": " << *swimmer << " over the float at " << DrawnBox::Of(form->object());
    }
    for (size_t i = 0; i < toys.size(); ++i) {
      EXPECT_NEAR(toys[i]->transform->localScale.x, i == 0 ? 1.2f : 1.5f, 1e-4);
      // Each float lies under its own toy, grown to the toy's size.
      const engine::Transform& form = *game->objForms[i];
      EXPECT_LT(glm::distance(form.position(), toys[i]->transform->position()), 0.05f) << "level " << level;
      const float side = std::max(toys[i]->transform->object().Get<engine::SpriteRenderer>()->sprite->size.x,
                                  toys[i]->transform->object().Get<engine::SpriteRenderer>()->sprite->size.y);
      EXPECT_NEAR(form.localScale.x, 1.1f * side / 2.0f * (i == 0 ? 1.44f : 1.56f), 1e-3);
    }
    if (level == 1) {
      // The big toy given to the rabbit goes home.
      const auto big = toys[1];
      Drag(finger, big->transform->position(), game->charecters[0]->transform().position());
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(big->transform->position(), big->startPosition) < 0.05f; }, 5));
      EXPECT_EQ(game->Number(), 2);
      EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 0) << "a wrong drop is no right move";
    }
    if (level == 4) EXPECT_LT(glm::distance(game->charecters[0]->transform().position(), rabbitHome), 0.01f);
    for (const auto& toy : toys) {
      engine::SpriteRenderer* swimmer = SwimmerOf(*game, *toy->transform);
      ASSERT_NE(swimmer, nullptr);
      const engine::Vec3 before = swimmer->transform().position();
      Drag(finger, toy->transform->position(), before, 8);
      ASSERT_TRUE(FramesUntil([&] { return !toy->transform; }, 3)) << "level " << level;
      EXPECT_NE(Shown(*swimmer), "") << "level " << level;
      // In the second and the last level a served swimmer goes into the water.
      const bool moves = level == 2 || level == 5;
      EXPECT_EQ(glm::distance(swimmer->transform().position(), before) > 0.5f, moves) << "level " << level;
    }
  }
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 4));
  for (const auto& c : game->charecters) EXPECT_FALSE(c->object().activeInHierarchy());
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 10) << "each toy given counts once";
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, PoolTest, ::testing::Bool());

}  // namespace
