// The summer-and-winter scene, played by pointer events alone: a thing on the
// wrong side or let go early goes home on its tray, each sorted thing counts
// once, its tray goes once, the things reach their spots and animals, and three
// levels end in the celebration.
#include <gtest/gtest.h>

#include "engine/animation.h"
#include "framework/celebration.h"
#include "games/classic/summer_winter/summer_winter_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

class SummerWinterTest : public SceneTest {
protected:
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::SummerWinter));
    game = Game8::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    Frames(75); // the trays grow in
    ASSERT_EQ(game->Things().size(), 4u);
  }
  engine::Transform *Side(bool summer, bool wrong = false) const {
    return game->placesTransfrom[(summer != wrong) ? 0 : 1].Get();
  }
  Game8::SceneController *game = nullptr;
};

TEST_F(SummerWinterTest,
       TheFirstTwoThingsAreSummerThingsInAColumnOnTheirTrays) {
  const float rowY[] = {-5.5f, -1.7f, 2.1f, 5.9f};
  for (size_t i = 0; i < 4; ++i) {
    const auto &thing = *game->Things()[i];
    EXPECT_EQ(thing.summer, i < 2);
    EXPECT_NEAR(thing.transform->position().x, 0, 1e-4f);
    EXPECT_NEAR(thing.transform->position().y, rowY[i], 1e-4f);
    ASSERT_NE(thing.transform->parent(), nullptr) << "on its tray";
    EXPECT_GT(
        glm::distance(thing.startPosition, Side(thing.summer)->position()),
        thing.gridSize);
  }
}

TEST_F(SummerWinterTest, AThingOnTheWrongSideOrLetGoEarlyGoesHomeOnItsTray) {
  playtest::Finger finger(world().input, false, 0);
  const auto thing = game->Things()[3]; // a winter thing
  const engine::Vec3 home = thing->startPosition;
  engine::Transform *tray = thing->transform->parent();
  Drag(finger, home, home + engine::Vec3(0, -1, 0), 4);
  Drag(finger, home, Side(false, true)->position(), 16);
  EXPECT_TRUE(FramesUntil(
      [&] { return glm::distance(thing->transform->position(), home) < 0.05f; },
      5));
  EXPECT_EQ(thing->transform->parent(), tray);
  EXPECT_NEAR(tray->localScale.x, 1, 1e-3f);
  EXPECT_EQ(game->TileNumbers(), 4);
  EXPECT_EQ(game->Things().size(), 4u);
}

TEST_F(SummerWinterTest,
       ThreeLevelsOfFourThingsDressTheAnimalsAndEndInTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  const engine::Sprite *fox = game->animals[0]->sprite.get();
  for (int level = 1; level <= 3; ++level) {
    ASSERT_EQ(game->Level(), level);
    const auto things = game->Things();
    for (size_t k = 0; k < things.size(); ++k) {
      const auto thing = things[k];
      const engine::Ref<engine::Transform> tray(thing->transform->parent());
      Drag(finger, thing->transform->position(),
           Side(thing->summer)->position());
      ASSERT_TRUE(FramesUntil([&] { return !thing->active; }, 5));
      EXPECT_TRUE(
          FramesUntil([&] { return !tray || tray->localScale.x < 0.01f; }, 3))
          << "its tray goes";
      if (k + 1 < things.size())
        EXPECT_EQ(game->TileNumbers(), 3 - static_cast<int>(k));
    }
    if (level < 3)
      ASSERT_TRUE(FramesUntil([&] { return game->Level() == level + 1; }, 6))
          << "one level at a time";
    if (level == 1)
      EXPECT_NE(game->animals[0]->sprite.get(), fox) << "the fox is dressed";
    Frames(60);
  }
  for (const auto &spot : game->Plases) {
    const auto *alive = spot->object().Get<engine::Animator>();
    EXPECT_TRUE(alive->enabled()) << spot->object().name << " came alive";
  }
  EXPECT_TRUE(
      FramesUntil([&] { return game->PartyScreen->object().activeSelf(); }, 4));
  EXPECT_TRUE(FramesUntil(
      [&] {
        return !world().FindObjectsOfType<kivro::PartyPostAction>().empty();
      },
      5));
}

} // namespace
