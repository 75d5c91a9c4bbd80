// The summer-and-winter scene, played by pointer events alone: a thing on the wrong side or let
// go early goes home on its tray; a sorted thing leaves its tray at its placement and counts once
// at its arrival; a level ends after its fourth thing; three levels end in the celebration.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation.h"
#include "framework/celebration.h"
#include "framework/older_hint_hand.h"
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
    Frames(75);  // the trays grow in
    ASSERT_EQ(game->Things().size(), 4u);
  }
  engine::Transform* Side(bool summer, bool wrong = false) const {
    return game->placesTransfrom[(summer != wrong) ? 0 : 1].Get();
  }
  Game8::SceneController* game = nullptr;
};

TEST_F(SummerWinterTest, TheFirstTwoThingsAreSummerThingsInAColumnOnTheirTrays) {
  const float rowY[] = {-5.5f, -1.7f, 2.1f, 5.9f};
  for (size_t i = 0; i < 4; ++i) {
    const auto& thing = *game->Things()[i];
    EXPECT_EQ(thing.summer, i < 2);
    EXPECT_NEAR(thing.transform->position().x, 0, 1e-4f);
    EXPECT_NEAR(thing.transform->position().y, rowY[i], 1e-4f);
    ASSERT_NE(thing.transform->parent(), nullptr) << "on its tray";
    EXPECT_GT(glm::distance(thing.startPosition, Side(thing.summer)->position()), thing.gridSize);
  }
}

TEST_F(SummerWinterTest, TheHintHandShowsAThingItsSideWhenTheChildWaits) {
  auto hands = world().FindObjectsOfType<kivro::HowToPlayController>();
  ASSERT_EQ(hands.size(), 1u);
  kivro::HowToPlayController& hand = *hands.front();
  ASSERT_TRUE(FramesUntil([&] { return hand.inAnima && hand.hand && hand.hand->object().activeInHierarchy(); }, 8));
  const Game8::DragObject* shown = nullptr;
  for (const auto& thing : game->Things())
    if (thing->transform.Get() == hand.target1.Get()) shown = thing.get();
  ASSERT_NE(shown, nullptr) << "the hand starts at a thing of the column";
  EXPECT_EQ(hand.target2.Get(), Side(shown->summer)) << "and shows its own side";
}

TEST_F(SummerWinterTest, AThingOnTheWrongSideOrLetGoEarlyGoesHomeOnItsTray) {
  playtest::Finger finger(world().input, false, 0);
  const auto thing = game->Things()[3];  // a winter thing
  const engine::Vec3 home = thing->startPosition;
  engine::Transform* tray = thing->transform->parent();
  Drag(finger, home, home + engine::Vec3(0, -1, 0), 4);
  Drag(finger, home, Side(false, true)->position(), 16);
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(thing->transform->position(), home) < 0.05f; }, 5));
  EXPECT_EQ(thing->transform->parent(), tray);
  EXPECT_NEAR(tray->localScale.x, 1, 1e-3f);
  EXPECT_EQ(game->TileNumbers(), 4);
  EXPECT_EQ(game->Things().size(), 4u);
}

TEST_F(SummerWinterTest, AThingLeavesItsTrayAtItsPlacementNotAtTheFirstDragAndCountsOnceAtItsArrival) {
  playtest::Finger finger(world().input, false, 0);
  const auto thing = game->Things()[3];  // a winter thing: its tray's end checks the level
  const engine::Ref<engine::Transform> tray(thing->transform->parent());
  const engine::Vec3 from = thing->transform->position();
  const engine::Vec3 to = Side(false)->position();
  finger.Press(Screen(from));
  Frames(2);
  // The first drag asks the drop test; the thing is still far from its side.
  for (int i = 1; i <= 3; ++i) {
    finger.Move(Screen(glm::mix(from, to, 0.05f * static_cast<float>(i))));
    Frames(1);
  }
  ASSERT_TRUE(thing->isDraging);
  EXPECT_EQ(thing->transform->parent(), tray.Get()) << "the first drag leaves the tray alone";
  EXPECT_NEAR(tray->localScale.x, 1, 1e-3f);
  int step = 3;
  while (thing->active && step < 40) {
    finger.Move(Screen(glm::mix(from, to, std::min(1.0f, 0.05f * static_cast<float>(++step)))));
    Frames(1);
  }
  ASSERT_FALSE(thing->active) << "placed while dragged";
  EXPECT_EQ(thing->transform->parent(), nullptr) << "left its tray in the frame of its placement";
  EXPECT_EQ(game->TileNumbers(), 4) << "not yet arrived";
  EXPECT_NEAR(thing->transform->lossyScale().x, 1, 0.15f) << "whole while it flies (the grab bounce aside)";
  finger.Release();
  EXPECT_TRUE(FramesUntil([&] { return !tray; }, 2)) << "the tray shrinks away and goes";
  EXPECT_TRUE(FramesUntil([&] { return game->TileNumbers() == 3; }, 2));
  Frames(60);
  EXPECT_EQ(game->TileNumbers(), 3) << "counted once";
  EXPECT_EQ(game->Level(), 1);
  EXPECT_EQ(game->Things().size(), 3u);
}

TEST_F(SummerWinterTest, ALevelEndsAfterItsFourthThingAlsoWhenThatThingFliesNowhere) {
  // The second level's second summer thing gets neither a spot nor an animal, and is sorted
  // last: no flight and no winter tray is left to end the level for it.
  auto* table = world().FindWithTag("Table")->Get<Game8::TableSprite>();
  ASSERT_NE(table, nullptr);
  table->sprites[5].num = -1;
  table->sprites[5].chage = nullptr;
  playtest::Finger finger(world().input, false, 0);
  for (int level = 1; level <= 2; ++level) {
    ASSERT_EQ(game->Level(), level);
    const auto things = game->Things();
    for (const size_t k : {0u, 2u, 3u, 1u}) {
      const auto thing = things[k];
      Drag(finger, thing->transform->position(), Side(thing->summer)->position());
      ASSERT_TRUE(FramesUntil([&] { return !thing->active; }, 5));
      Frames(90);  // every flight and tray is done before the next thing
    }
    if (level == 1) ASSERT_TRUE(FramesUntil([&] { return game->Level() == 2; }, 3));
    Frames(75);
  }
  EXPECT_EQ(game->Level(), 3) << "the second level ended at its fourth thing";
  EXPECT_EQ(game->TileNumbers(), 4);
  EXPECT_EQ(game->Things().size(), 4u);
}

TEST_F(SummerWinterTest, AThingTakenWhileItsTrayStillGrowsComesHomeAndStaysThere) {
  playtest::Finger finger(world().input, false, 0);
  const auto first = game->Things();
  for (const auto& thing : first) {
    Drag(finger, thing->transform->position(), Side(thing->summer)->position());
    ASSERT_TRUE(FramesUntil([&] { return !thing->active; }, 5));
    Frames(30);
  }
  ASSERT_TRUE(FramesUntil([&] { return game->Level() == 2; }, 6));
  // The top thing's tray is the last to grow in: it is still a hundredth of its size.
  const auto thing = game->Things()[3];
  const engine::Ref<engine::Transform> tray(thing->transform->parent());
  ASSERT_TRUE(tray);
  ASSERT_LT(tray->localScale.x, 0.1f);
  const engine::Vec3 home = thing->startPosition;
  finger.Press(Screen(home));
  Frames(2);
  ASSERT_TRUE(thing->isDraging) << "a growing thing can be picked up";
  const engine::Vec3 away = home + engine::Vec3(-4, -3, 0);  // nowhere near a side
  for (int i = 1; i <= 8; ++i) {
    finger.Move(Screen(glm::mix(home, away, static_cast<float>(i) / 8.0f)));
    Frames(1);
  }
  EXPECT_NEAR(thing->transform->lossyScale().x, 1, 0.15f) << "whole in the finger";
  finger.Release();
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(thing->transform->position(), home) < 0.05f; }, 3))
      << "home again";
  Frames(90);  // every tray has grown in meanwhile
  EXPECT_NEAR(tray->localScale.x, 1, 1e-3f);
  EXPECT_LT(glm::distance(thing->transform->position(), home), 0.05f) << "and still home";
  EXPECT_NEAR(thing->transform->lossyScale().x, 1, 1e-3f);
  // Its tray still goes at its placement.
  Drag(finger, home, Side(thing->summer)->position());
  ASSERT_TRUE(FramesUntil([&] { return !thing->active; }, 5));
  EXPECT_TRUE(FramesUntil([&] { return !tray; }, 2));
}

TEST_F(SummerWinterTest, ThreeLevelsOfFourThingsDressTheAnimalsAndEndInTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  const engine::Sprite* fox = game->animals[0]->sprite.get();
  for (int level = 1; level <= 3; ++level) {
    ASSERT_EQ(game->Level(), level);
    const auto things = game->Things();
    for (size_t k = 0; k < things.size(); ++k) {
      const auto thing = things[k];
      const engine::Ref<engine::Transform> tray(thing->transform->parent());
      Drag(finger, thing->transform->position(), Side(thing->summer)->position());
      ASSERT_TRUE(FramesUntil([&] { return !thing->active; }, 5));
      EXPECT_TRUE(FramesUntil([&] { return !tray || tray->localScale.x < 0.01f; }, 3)) << "its tray goes";
      if (k + 1 < things.size()) EXPECT_EQ(game->TileNumbers(), 3 - static_cast<int>(k));
    }
    if (level < 3) ASSERT_TRUE(FramesUntil([&] { return game->Level() == level + 1; }, 6)) << "one level at a time";
    if (level == 1) EXPECT_NE(game->animals[0]->sprite.get(), fox) << "the fox is dressed";
    Frames(60);
  }
  for (const auto& spot : game->Plases) {
    const auto* alive = spot->object().Get<engine::Animator>();
    EXPECT_TRUE(alive->enabled()) << spot->object().name << " came alive";
  }
  EXPECT_TRUE(FramesUntil([&] { return game->PartyScreen->object().activeSelf(); }, 4));
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

}  // namespace
