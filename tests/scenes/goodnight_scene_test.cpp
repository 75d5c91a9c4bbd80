// The good-night scene, played by pointer events alone: wrong animals, two fingers at once,
// the changing levels and the end.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/classic/goodnight/goodnight_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

class GoodNightTest : public SceneTest {
 protected:
  void SetUp() override { StartGoodNight(false); }
  // The frames must run before the items are counted and dragged, as things on a half-grown cloud
  // are still changing size and place. GoodNightGrowingTest has its own SetUp to catch just that
  // moment.
  void StartGoodNight(bool touch) {
    Start(scenes::Number(scenes::SceneId::GoodNight), touch);
    game = Game5::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    Frames(20);  // the clouds grow in
    ASSERT_EQ(game->Items().size(), 2u);
  }
  /// The running level's target that takes `item`, or with `other` the one that refuses it.
  engine::Transform* TargetOf(const Game5::CloudChildObject& item, bool other = false) const {
    // The inner comparison flips the wanted size when other is set. A big item with other = false
    // needs the place named "Big"; with other = true, item.big != other is false, so the place
    // with another name is returned.
    for (const auto& place : *game->Places())
      if ((place->Transform()->object().name == "Big") == (item.big != other)) return place->Transform().Get();
    return nullptr;
  }
  // The targets hang two levels below the animal, so climbing two parents from the first one
  // reaches the object that carries the animal's sprite. A change to that nesting breaks Picture
  // and the bounds used for aiming.
  engine::Transform* Animal(bool big) const {
    return (big ? game->bigPlasesTransform : game->smallPlasesTransform)[0]->parent()->parent();
  }
  // Returns the sprite's address, so callers compare which sprite is shown and not what it looks
  // like.
  const engine::Sprite* Picture(bool big) const {
    return Animal(big)->object().Get<engine::SpriteRenderer>()->sprite.get();
  }
  Game5::SceneController* game = nullptr;
};

// Both directions are tried: the loop gives the big thing to the small animal and the small thing
// to the big one.
TEST_F(GoodNightTest, ABigThingGivenToTheSmallAnimalGoesBackToItsCloud) {
  playtest::Finger finger(world().input, false, 0);
  for (const auto& item : game->Items()) {
    const engine::Vec3 home = item->startPosition;
    Drag(finger, item->transform->position(), TargetOf(*item, true)->position());
    EXPECT_TRUE(FramesUntil([&] { return glm::distance(item->transform->position(), home) < 0.05f; }, 5));
    // A thing stays active until it is accepted, so it can still be dragged to the right animal
    // after the refusal.
    EXPECT_TRUE(item->active) << (item->big ? "big" : "small");
  }
  EXPECT_EQ(game->NumberChilds(), 0);
  EXPECT_EQ(game->Level(), 1);
}

TEST_F(GoodNightTest, TwoFingersGiveBothThingsAtOnceAndTheLevelChangesOnce) {
  runtime.reset();
  StartGoodNight(true);
  // The second placement ends the level and the game then fills its list with new items, so the
  // test holds its own copies of these two.
  const auto first = game->Items()[0], second = game->Items()[1];
  const engine::Vec3 fromA = first->transform->position(), toA = TargetOf(*first)->position();
  const engine::Vec3 fromB = second->transform->position(), toB = TargetOf(*second)->position();
  DragTogether(fromA, toA, fromB, toB);
  EXPECT_TRUE(FramesUntil([&] { return game->Level() == 2; }, 2));
  // Were the level changed once for each finger, it would stand at 3 after these frames. Waiting
  // for 2 alone would not notice that.
  Frames(45);
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(game->NumberChilds(), 0);
  EXPECT_EQ(game->Items().size(), 2u);
  // toA was read before the drag, so this compares with the target of level 1 and not with
  // whatever target is running now.
  EXPECT_LT(glm::distance(first->transform->position(), toA), 0.1f) << "the first thing rests on its animal";
}

TEST_F(GoodNightTest, SixLevelsOnBothSidesChangeTheBearsAndEndInTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  const engine::Sprite* awake = Picture(true);
  const engine::Sprite* awakeSmall = Picture(false);
  EXPECT_NE(awake, awakeSmall) << "the big and the little bear are two characters, not one picture at two sizes";
  for (int level = 1; level <= Game5::SceneController::Levels; ++level) {
    // The level number alone is not enough: the items of the new level must be there too before
    // they are dragged.
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level && game->Items().size() == 2; }, 3)) << level;
    Frames(15);
    const auto& clouds = game->Clouds();
    ASSERT_EQ(clouds.size(), 2u);
    EXPECT_FALSE(clouds[0].big);
    EXPECT_TRUE(clouds[1].big);
    // The clouds mirror each other around x = 0, so positions of -5 and 5 pass, while 5 and 5
    // fail.
    EXPECT_NEAR(clouds[0].transform->position().x, -clouds[1].transform->position().x, 0.01f) << "opposite sides";
    const auto items = game->Items();
    std::vector<engine::Vec3> rests;
    for (const auto& item : items) {
      // The resting place is noted before the drag, because the second placement moves the game on
      // and TargetOf would then search the next level's places.
      rests.push_back(TargetOf(*item)->position());
      Drag(finger, item->transform->position(), rests.back());
      EXPECT_FALSE(item->active);
      // The first placement may leave the count at 1, and the second completes the level and
      // clears it, so 2 must not be seen after either drag.
      EXPECT_LE(game->NumberChilds(), 1);
    }
    if (level == 3) {
      EXPECT_NE(Picture(true), awake) << "the nightcap level changes the bears";
      EXPECT_NE(Picture(false), awakeSmall);
      EXPECT_NE(Picture(true), Picture(false)) << "each keeps its own look in its nightcap";
    } else if (level == 6) {
      EXPECT_NE(Picture(true), Picture(false)) << "each falls asleep as itself";
      // The handles of the vanished things test false. Level 6 therefore needs a branch of its
      // own, as the one below reads positions through these handles.
      EXPECT_FALSE(items[0]->transform) << "the moon vanishes at once";
      EXPECT_FALSE(items[1]->transform);
    } else {
      Frames(10);
      for (size_t k = 0; k < items.size(); ++k)
        EXPECT_LT(glm::distance(items[k]->transform->position(), rests[k]), 0.1f) << "level " << level;
    }
  }
  // The party object is still off straight after the last placement, which shows that the wait
  // below sees it being switched on.
  EXPECT_FALSE(game->partyTransfrom->object().activeSelf());
  EXPECT_TRUE(FramesUntil([&] { return game->partyTransfrom->object().activeSelf(); }, 3));
  EXPECT_EQ(game->Level(), 6);
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 15));
}

/// Grabbed at once, by mouse and by touch, while the clouds still grow in.
class GoodNightGrowingTest : public GoodNightTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Replaces the longer wait of the base fixture with a single frame, enough for the items to
  // exist while their clouds are still small.
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::GoodNight), GetParam());
    game = Game5::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    Frames(1);
    ASSERT_EQ(game->Items().size(), 2u);
  }
};

TEST_P(GoodNightGrowingTest, AThingGrabbedWhileItsCloudGrowsStaysUnderTheFingerAndComesHome) {
  playtest::Finger finger(world().input, GetParam(), 1);
  const auto item = game->Items()[0];
  engine::Transform* cloud = item->transform->parent();
  ASSERT_NE(cloud, nullptr);
  const engine::Vec3 home = item->startPosition;
  // Under a parent of scale one the local scale equals the scale in the world, which makes this
  // the value to expect once the cloud has grown.
  const float full = item->transform->localScale.x;  // its size on a cloud of scale one
  ASSERT_LT(cloud->localScale.x, 0.5f) << "still growing";
  finger.Press(Screen(item->transform->position()));
  Frames(1);
  ASSERT_TRUE(item->isDraging);
  // Keeps the depth of the home position, so the move changes only x and y.
  const engine::Vec3 away{0, -2, home.z};
  finger.Move(Screen(away));
  // The finger rests there and lets go while the cloud grows on: the thing comes ever nearer
  // to the finger, and from where it was let go it flies straight home.
  float before = glm::distance(item->transform->position(), away) + 1;
  // The starting value has 1 added, so the first frame passes even though the thing has only begun
  // to follow. From then on each distance is held against the frame before, with 0.001 allowed for
  // rounding, and only x and y count.
  for (int frame = 0; frame < 8; ++frame) {
    Frames(1);
    const float now = glm::distance(engine::Vec2(item->transform->position()), engine::Vec2(away));
    EXPECT_LT(now, before + 1e-3f) << frame;
    before = now;
  }
  // The release has to fall within the growth, or the flight home would be tested on a finished
  // cloud and prove nothing about a growing one.
  ASSERT_LT(cloud->localScale.x, 0.9f) << "still growing";
  const engine::Vec3 letGo = item->transform->position();
  finger.Release();
  float farthest = 0;
  EXPECT_TRUE(FramesUntil(
      [&] {
        // The condition also records the greatest distance from home seen while waiting. If the
        // thing is let go 3 away from home, it may never be 3.5 or more away on the way back, so a
        // jump outwards fails even when it comes home in the end.
        farthest = std::max(farthest, glm::distance(item->transform->position(), home));
        return glm::distance(item->transform->position(), home) < 0.05f;
      },
      3));
  EXPECT_LT(farthest, glm::distance(letGo, home) + 0.5f) << "it flies straight home";
  Frames(15);
  // lossyScale includes the cloud's scale, so a thing that kept a size taken from the half-grown
  // cloud would differ from full here.
  EXPECT_NEAR(item->transform->lossyScale().x, full, 1e-3f) << "at the size it has on a grown cloud";

  // Placed, it still takes its cloud away.
  Drag(finger, item->transform->position(), TargetOf(*item)->position());
  EXPECT_FALSE(item->active);
  EXPECT_TRUE(FramesUntil([&] { return cloud->localScale.x < 0.01f; }, 2));
}
// Bool() yields false and true, which the name function turns into "mouse" and "touch" in the test
// names.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, GoodNightGrowingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "touch" : "mouse"; });

}  // namespace

TEST_F(GoodNightTest, AThingLetGoAnywhereOnItsBearIsTakenAndATapOnItsCloudIsNot) {
  // Where a child aims: the middle, the head, the belly, the arms and an ear of each bear.
  constexpr engine::Vec2 Aims[Game5::SceneController::Levels] = {{0.5f, 0.5f},  {0.5f, 0.8f},   {0.5f, 0.25f},
                                                                 {0.25f, 0.5f}, {0.75f, 0.55f}, {0.3f, 0.9f}};
  playtest::Finger finger(world().input, false, 0);
  for (int level = 1; level <= Game5::SceneController::Levels; ++level) {
    // Items of the next level are needed here as well, since aims are tried one per level and both
    // bears get the same one.
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level && game->Items().size() == 2; }, 3)) << level;
    Frames(15);
    const auto items = game->Items();  // the level's last placement replaces the list
    for (const auto& item : items) {
      // Checks both places, not only the matching one: each must lie farther from the thing's
      // start than gridSize, the reach within which a drop is taken.
      for (const auto& place : *game->Places())
        EXPECT_GT(glm::distance(place->Transform()->position(), item->startPosition), item->gridSize)
            << "level " << level << ": a tap on the cloud would place the thing";
      engine::Vec2 lo, hi;
      ASSERT_TRUE(Animal(item->big)->object().Get<engine::SpriteRenderer>()->Bounds(lo, hi));
      // An aim is a fraction of the picture's bounds, measured from the lower corner. With lo (0,
      // 0) and hi (4, 6), the aim {0.25, 0.5} gives (1, 3). Levels count from 1, hence the index
      // level - 1.
      const engine::Vec2 aim = lo + (hi - lo) * Aims[level - 1];
      Drag(finger, item->transform->position(), engine::Vec3(aim, item->transform->position().z));
      EXPECT_FALSE(item->active) << "level " << level << (item->big ? ": the big bear" : ": the little bear")
                                 << " refused a drop at " << aim.x << ", " << aim.y;
    }
  }
}
