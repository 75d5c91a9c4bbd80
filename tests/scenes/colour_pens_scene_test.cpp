// The colour-pens scene, played by pointer events alone: each pen onto its part, a wrong part, the
// pictures one after another and the celebration.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/celebration.h"
#include "games/classic/colour_pens/colour_pens_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"
#include "shell/audio_spell.h"

namespace {

// Drives the running colour-pens game by pointer input and reads the outcome from its controller.
// StartGame loads the scene and caches the controller in game. PartOf then turns a pen into the
// part to aim at, and PlayLevel drags each pen of one picture there. The game pointer belongs to
// the scene started last, so a test that drops the runtime must call StartGame before it touches
// game again.
class ColourPensTest : public SceneTest {
 protected:
  void SetUp() override { StartGame(false); }
  // A failed ASSERT leaves only this method. When SetUp made the call, gtest then skips the test
  // body, but a test that calls StartGame itself runs on.
  void StartGame(bool touch) {
    Start(scenes::Number(scenes::SceneId::ColourPens), touch);
    game = Game10::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->parentObjects.size(), 4u);
    Frames(40);  // the pens grow in
  }
  /// The part that `pen` colours or, with `other`, a part of the same picture that it does not,
  /// farther than the drop radius from its own.
  engine::Transform* PartOf(const Game10::ParentObject& pen, bool other = false) const {
    engine::Transform* own = nullptr;
    // Pen and part are linked by text: the id taken from the part's name must equal the pen's
    // colour number in decimal.
    for (const auto& part : game->hidenObjects)
      if (Game10::ColourIdOf(part->object().name) == std::to_string(pen.color)) own = part.Get();
    if (!other || own == nullptr) return own;
    // Only parts whose id matches a pen now in play qualify. Null means that none lies more than 3
    // away, so the caller has to check.
    for (const auto& pen2 : game->parentObjects)
      for (const auto& part : game->hidenObjects)
        if (part.Get() != own && Game10::ColourIdOf(part->object().name) == std::to_string(pen2->color) &&
            glm::distance(part->position(), own->position()) > 3)
          return part.Get();
    return nullptr;
  }
  /// Colours the running picture pen by pen; returns when the next picture is there.
  void PlayLevel(playtest::Finger& finger) {
    // A copy, so the loop keeps its own pens even when the last one makes the game refill its
    // list.
    const auto pens = game->parentObjects;
    const int level = game->Level();
    for (const auto& pen : pens) {
      Drag(finger, pen->transform->position(), PartOf(*pen)->position());
      ASSERT_TRUE(FramesUntil([&] { return !pen->active; }, 3));
    }
    // The party object ends the wait as well, because after the last picture no further one comes.
    ASSERT_TRUE(FramesUntil([&] { return game->Level() != level || game->partyTransfrom->object().activeSelf(); }, 5));
    Frames(30);
  }
  Game10::SceneController* game = nullptr;
};

TEST_F(ColourPensTest, APenPaintsItsOwnPartAndLeavesItsMarkBehind) {
  playtest::Finger finger(world().input, false, 0);
  const auto pen = game->parentObjects[0];
  engine::Transform* part = PartOf(*pen);
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->object().activeSelf());
  EXPECT_EQ(pen->transform->object().name, std::to_string(pen->color)) << "the name that says its colour";
  // Words are matched by the name of the pen's object, and an entry without a clip does not count.
  const auto& words = world().Find("Voice")->Get<kivro::AudioSpellData>()->spellData;
  for (const auto& p : game->parentObjects)
    EXPECT_TRUE(std::ranges::any_of(
        words, [&](const kivro::SpellIteam& w) { return w.name == p->transform->object().name && w.audioClip; }))
        << "a recording for " << p->transform->object().name;
  // Copied before the drag, as the mark is later compared with where the pen began.
  const engine::Vec3 start = pen->startPosition;
  ASSERT_EQ(game->colorTransform.size(), 4u);
  EXPECT_LT(glm::distance(game->colorTransform[0]->position(), start), 0.01f);
  Drag(finger, start, part->position());
  ASSERT_TRUE(FramesUntil([&] { return !pen->transform->object().activeSelf(); }, 4)) << "it wobbles and goes";
  EXPECT_TRUE(part->object().activeSelf());
  EXPECT_GT(part->object().Get<engine::SpriteRenderer>()->color.a, 0.5f) << "the colour has faded in";
  // SetNumber counts the pens still to be placed: four less the one just taken.
  EXPECT_EQ(game->SetNumber(), 3);
  EXPECT_LT(glm::distance(game->colorTransform[0]->position(), start), 0.01f) << "the mark stays";
}

TEST_F(ColourPensTest, AnotherColoursPartSendsThePenHome) {
  playtest::Finger finger(world().input, false, 0);
  const auto pen = game->parentObjects[1];
  engine::Transform* wrong = PartOf(*pen, true);
  ASSERT_NE(wrong, nullptr);
  // Straight up first, then across: the way must not pass the pen's own part.
  const engine::Vec3 home = pen->startPosition;
  finger.Press(Screen(home));
  Frames(2);
  // The corner has the x of home and the y of the target: from (-4, -3) to a part at (2, 1) the
  // finger goes by way of (-4, 1).
  const engine::Vec3 above{home.x, wrong->position().y, home.z};
  for (const auto& [from, to] : {std::pair{home, above}, std::pair{above, wrong->position()}})
    for (int i = 1; i <= 10; ++i) {
      // At i = 10 the mix is exactly the end point, so the second leg starts where the first
      // stopped and the release falls on the part's centre.
      finger.Move(Screen(glm::mix(from, to, static_cast<float>(i) / 10.0f)));
      Frames(1);
    }
  finger.Release();
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(pen->transform->position(), home) < 0.05f; }, 5));
  EXPECT_TRUE(pen->active);
  // A refused pen stays in play, so all four are still to be placed.
  EXPECT_EQ(game->SetNumber(), 4);
  EXPECT_FALSE(wrong->object().activeSelf());
}

TEST_F(ColourPensTest, FourPicturesEachClearedBeforeTheNextThenTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  std::vector<engine::Transform*> before;
  for (int picture = 0; picture < 4; ++picture) {
    ASSERT_FALSE(game->partyTransfrom->object().activeSelf());
    ASSERT_EQ(game->parentObjects.size(), 4u);
    for (engine::Transform* part : before) EXPECT_FALSE(part->object().activeSelf()) << "no colour stays over";
    before.clear();
    // The parts must be looked up before PlayLevel, while these pens are the current ones; the
    // next pass checks that they are hidden again.
    for (const auto& pen : game->parentObjects) before.push_back(PartOf(*pen));
    PlayLevel(finger);
  }
  EXPECT_TRUE(game->partyTransfrom->object().activeSelf());
  EXPECT_FALSE(game->backgroundScale->object().activeSelf());
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

TEST_F(ColourPensTest, TwoFingersColourTwoPartsAtOnceAndEachCountsOnce) {
  // The mouse runtime from SetUp has to go first; until StartGame returns, game points at a
  // controller that no longer exists.
  runtime.reset();
  StartGame(true);
  const auto pens = game->parentObjects;
  const engine::Vec3 fromA = pens[0]->transform->position(), toA = PartOf(*pens[0])->position();
  const engine::Vec3 fromB = pens[3]->transform->position(), toB = PartOf(*pens[3])->position();
  DragTogether(fromA, toA, fromB, toB);
  Frames(60);
  EXPECT_FALSE(pens[0]->active);
  EXPECT_FALSE(pens[3]->active);
  // Two of four pens are left; a pen counted twice would leave fewer.
  EXPECT_EQ(game->SetNumber(), 2);
  EXPECT_EQ(game->Level(), 1);
}

}  // namespace
