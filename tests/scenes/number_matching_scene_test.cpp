// The number-matching scene, played by pointer events alone: each numeral onto the seat of its
// number, a wrong seat, the pick-up delay, the levels and the celebration.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics.h"
#include "framework/celebration.h"
#include "games/classic/number_matching/number_matching_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"
#include "shell/audio_spell.h"

namespace {

// Each test acts through `game`, the controller that StartGame fetches anew at every start, and
// reads the outcome from that controller's lists and counters. Numerals and seats are paired by
// object name alone: numeral "2" belongs on the seat PlaceNamed("2") finds. Tests that play a
// level through copy drugObjects first, because the controller replaces that list as soon as the
// last numeral is placed. Comparing the copy with the live list is then how they tell that a new
// level was built.
class NumberMatchingTest : public SceneTest {
 protected:
  void SetUp() override { StartGame(false); }
  void StartGame(bool touch) {
    Start(scenes::Number(scenes::SceneId::NumberMatching), touch);
    game = Game12::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->drugObjects.size(), 4u);
    Frames(60);  // the numerals grow in
  }
  // Gives null when no seat has the name. Callers use the result at once, so they may ask only for
  // names the current level has.
  engine::Transform* PlaceNamed(const std::string& name) const {
    for (const auto& p : game->hidenObjects)
      if (p->object().name == name) return p.Get();
    return nullptr;
  }
  // Expects numerals that are fully grown and can be picked up, which is why both StartGame and
  // the end of this method let 60 frames pass.
  void PlayLevel(playtest::Finger& finger) {
    const auto pictures = game->drugObjects;
    for (const auto& p : pictures) {
      Drag(finger, p->transform->position(), PlaceNamed(p->transform->object().name)->position());
      // `active` falls when a numeral is taken and stays true after a wrong drop, so it is the
      // sign that this drop counted.
      ASSERT_TRUE(FramesUntil([&] { return !p->active; }, 3));
    }
    // No frame runs between the last numeral being taken and this check. After the fourth level
    // the live list is empty, which also differs from the copy, so the check holds there too.
    EXPECT_NE(game->drugObjects, pictures) << "the last placement builds the next level at once";
    Frames(60);
  }
  Game12::SceneController* game = nullptr;
};

TEST_F(NumberMatchingTest, PictureIStartsAtPointIAndIsPickedUpByItsFixedArea) {
  for (size_t i = 0; i < game->drugObjects.size(); ++i) {
    const auto& p = *game->drugObjects[i];
    // The names are the list indices as text, "0" to "3" for the four numerals, and the other
    // tests build seat names from them.
    EXPECT_EQ(p.transform->object().name, std::to_string(i));
    EXPECT_LT(glm::distance(p.transform->position(), game->parentPosition[i]->position()), 0.01f);
    const auto* box = p.transform->object().Get<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->enabled());
    // The area is held to one constant for every numeral, so it may not vary with the picture
    // drawn.
    EXPECT_EQ(box->size, Game12::SceneController::PickSize);
    EXPECT_NEAR(p.transform->localScale.x, 1, 1e-3f);
  }
  const auto& words = world().Find("Voice")->Get<kivro::AudioSpellData>()->spellData;
  for (const auto& p : game->drugObjects)
    EXPECT_TRUE(std::ranges::any_of(
        words, [&](const kivro::SpellIteam& w) { return w.name == p->transform->object().name && w.audioClip; }))
        << "a recording for " << p->transform->object().name;
}

TEST_F(NumberMatchingTest, ANumeralOnAnotherSeatGoesBackAndCountsNothing) {
  playtest::Finger finger(world().input, false, 0);
  const auto picture = game->drugObjects[0];
  const engine::Vec3 home = picture->startPosition;
  // With names "0" to "3", seat "3" can't be the right one for numeral 0.
  Drag(finger, home, PlaceNamed("3")->position());
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(picture->transform->position(), home) < 0.05f; }, 5));
  EXPECT_TRUE(picture->active);
  // SetNumber counts the numerals still to place: 4 here, and 2 once two of them are seated.
  EXPECT_EQ(game->SetNumber(), 4);
}

TEST_F(NumberMatchingTest, ANewLevelsNumeralsCannotBeTakenInTheirFirstTenthOfASecond) {
  playtest::Finger finger(world().input, false, 0);
  const auto pictures = game->drugObjects;
  // Stops one short: with four numerals it places 0, 1 and 2, leaving the drop that ends the level
  // to be timed on its own.
  for (size_t i = 0; i + 1 < pictures.size(); ++i)
    Drag(finger, pictures[i]->transform->position(), PlaceNamed(std::to_string(i))->position());
  Frames(30);
  // The last drop builds the next level in the same frame; its numerals wait before they can be picked up.
  Drag(finger, pictures.back()->transform->position(), PlaceNamed(std::to_string(pictures.size() - 1))->position(), 8);
  // Polling ends as soon as the list changes. Extra frames here would eat into the short wait that
  // the next check has to catch.
  ASSERT_TRUE(FramesUntil([&] { return game->drugObjects != pictures; }, 3));
  for (const auto& p : game->drugObjects) EXPECT_FALSE(p->transform->object().Get<engine::BoxCollider2D>()->enabled());
  // Six frames after the change is seen, every box must be on again; a longer wait in the game
  // fails here.
  Frames(6);
  for (const auto& p : game->drugObjects) EXPECT_TRUE(p->transform->object().Get<engine::BoxCollider2D>()->enabled());
}

TEST_F(NumberMatchingTest, FourLevelsEachWithItsOwnBackgroundThenTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  std::vector<engine::SpritePtr> seen;
  for (int level = 0; level < 4; ++level) {
    ASSERT_FALSE(game->partyTransfrom->object().activeSelf());
    seen.push_back(game->background->sprite);
    // Compares the newest background with all earlier ones: on the third level, entries 0 and 1
    // against entry 2.
    for (size_t k = 0; k + 1 < seen.size(); ++k) EXPECT_NE(seen[k], seen.back());
    PlayLevel(finger);
  }
  EXPECT_TRUE(game->drugObjects.empty());
  EXPECT_TRUE(game->partyTransfrom->object().activeSelf());
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

TEST_F(NumberMatchingTest, TwoFingersPlaceTwoNumeralsAtOnceAndEachCountsOnce) {
  // The mouse scene from SetUp is dropped before the touch one starts, and `game` is valid again
  // only after StartGame.
  runtime.reset();
  StartGame(true);
  const auto pictures = game->drugObjects;
  const engine::Vec3 fromA = pictures[0]->transform->position(), toA = PlaceNamed("0")->position();
  const engine::Vec3 fromB = pictures[1]->transform->position(), toB = PlaceNamed("1")->position();
  DragTogether(fromA, toA, fromB, toB);
  Frames(30);
  EXPECT_FALSE(pictures[0]->active);
  EXPECT_FALSE(pictures[1]->active);
  // Four numerals less two gives 2; a drop counted twice would leave fewer.
  EXPECT_EQ(game->SetNumber(), 2);
  EXPECT_EQ(game->Level(), 1);
}

}  // namespace
