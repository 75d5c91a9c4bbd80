// The buildings scene, played by pointer events alone: each part onto its slot, a wrong slot, the
// sites one after another, the fox leaving at the last and the celebration; the crane whole on
// every screen.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/classic/buildings/buildings_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

// Tests reach the scene through one controller pointer, which each start of the runtime must fetch
// again. A part's `active` flag tells its state: it turns false once the part is placed on its own
// slot and stays true while the part can still be dragged.
class BuildingsTest : public SceneTest {
 protected:
  void SetUp() override { StartGame(false); }
  void StartGame(bool touch) {
    Start(scenes::Number(scenes::SceneId::Buildings), touch);
    game = Game15::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->cloudObjects.size(), 2u);
    Frames(40);  // the parts grow in
  }
  // Slots are matched to parts by object name. With `other` false the first slot of the same name
  // is returned; with `other` true the comparison is inverted and the first slot of a different
  // name is returned. The result is null when none fits, and callers use it unchecked.
  engine::Transform* SlotOf(const kivro::DragebleObject& part, bool other = false) const {
    for (const auto& p : *game->Places())
      if ((p->Transform()->object().name == part.transform->object().name) != other) return p->Transform().Get();
    return nullptr;
  }
  // Counts from 0, while the game's Level() counts from 1: at level 2 the running site is Site(1).
  engine::Transform* Site(int k) const { return &game->levelsTransfrom->GetChild(static_cast<size_t>(k)); }
  /// Builds the running site part by part; returns when the next one is there.
  void PlaySite(playtest::Finger& finger) {
    // A copy, not a reference: the game replaces its list when the site is done, and the wait
    // below sees that only by comparing with the old one.
    const auto parts = game->cloudObjects;
    for (const auto& part : parts) {
      Drag(finger, part->transform->position(), SlotOf(*part)->position());
      ASSERT_TRUE(FramesUntil([&] { return !part->active; }, 3));
    }
    ASSERT_TRUE(FramesUntil([&] { return game->cloudObjects != parts; }, 3));
    Frames(30);
  }
  Game15::SceneController* game = nullptr;
};

TEST_F(BuildingsTest, TheCraneStandsWholeInsideEveryScreen) {
  const engine::Object* crane = world().Find("buildings/crane");
  ASSERT_NE(crane, nullptr);
  const DrawnBox box = DrawnBox::Of(*crane);
  EXPECT_TRUE(box.Inside({12, 7.2f})) << box;
}

TEST_F(BuildingsTest, APlacedPartTakesItsSlotsSize) {
  playtest::Finger finger(world().input, false, 0);
  const auto part = game->cloudObjects[0];
  engine::Transform* slot = SlotOf(*part);
  Drag(finger, part->transform->position(), slot->position());
  ASSERT_TRUE(FramesUntil([&] { return !part->active; }, 3));
  Frames(30);
  EXPECT_NEAR(part->transform->localScale.x, slot->localScale.x, 1e-3f);
  EXPECT_LT(glm::distance(part->transform->position(), slot->position()), 0.05f);
  // Number() counts the parts still to place: two at the start, one after this drop.
  EXPECT_EQ(game->Number(), 1);
}

TEST_F(BuildingsTest, APartOnTheOtherSlotGoesBack) {
  playtest::Finger finger(world().input, false, 0);
  const auto part = game->cloudObjects[0];
  const engine::Vec3 home = part->startPosition;
  engine::Transform* own = SlotOf(*part);
  engine::Transform* other = SlotOf(*part, true);
  // Also keeps the direction computed below from normalizing a zero vector.
  ASSERT_GT(glm::distance(own->position(), other->position()), 0.5f);
  // Around the far side of the other slot, so that the way never comes near the part's own.
  const engine::Vec3 beyond = other->position() + 3.5f * glm::normalize(other->position() - own->position());
  finger.Press(Screen(home));
  Frames(2);
  // Two legs of ten steps, one frame each. Step 1 is a tenth of the leg and step 10 exactly its
  // end, so the finger is released right over the wrong slot.
  for (const auto& [from, to] : {std::pair{home, beyond}, std::pair{beyond, other->position()}})
    for (int i = 1; i <= 10; ++i) {
      finger.Move(Screen(glm::mix(from, to, static_cast<float>(i) / 10.0f)));
      Frames(1);
    }
  finger.Release();
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(part->transform->position(), home) < 0.05f; }, 6));
  EXPECT_TRUE(part->active);
  // A refused drop leaves the count at two.
  EXPECT_EQ(game->Number(), 2);
}

TEST_F(BuildingsTest, FourSitesTheLastOfThreePartsWithoutTheFoxThenTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  for (int k = 0; k < 4; ++k) {
    // Checked before each site, so a celebration that starts after the first, second or third site
    // fails here.
    ASSERT_FALSE(game->partyTransfrom->object().activeSelf());
    EXPECT_TRUE(Site(k)->object().activeSelf());
    // The guard matters: Site(-1) would turn into a huge child index.
    if (k > 0) EXPECT_FALSE(Site(k - 1)->object().activeSelf()) << "the site done is switched off";
    EXPECT_EQ(game->cloudObjects.size(), k < 3 ? 2u : 3u);
    EXPECT_EQ(game->fox->object().activeSelf(), k < 3);
    if (k < 3) {
      PlaySite(finger);
    } else {
      // No next site follows the fourth, so its end is judged by the celebration object and the
      // emptied list.
      const auto parts = game->cloudObjects;
      for (const auto& part : parts) {
        Drag(finger, part->transform->position(), SlotOf(*part)->position());
        ASSERT_TRUE(FramesUntil([&] { return !part->active; }, 3));
      }
    }
  }
  EXPECT_TRUE(FramesUntil([&] { return game->partyTransfrom->object().activeSelf(); }, 3));
  EXPECT_TRUE(game->cloudObjects.empty());
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

TEST_F(BuildingsTest, TwoFingersPlaceBothPartsAtOnceAndTheNextSiteComesOnce) {
  // SetUp has already started the scene with a mouse, and two fingers need touch. The reset ends
  // that runtime, so `game` must not be used until StartGame has set it again.
  runtime.reset();
  StartGame(true);
  const auto parts = game->cloudObjects;
  const engine::Vec3 fromA = parts[0]->transform->position(), toA = SlotOf(*parts[0])->position();
  const engine::Vec3 fromB = parts[1]->transform->position(), toB = SlotOf(*parts[1])->position();
  DragTogether(fromA, toA, fromB, toB);
  EXPECT_TRUE(FramesUntil([&] { return game->cloudObjects != parts; }, 5));
  // Time for a second change of site to show: if each of the two drops brought on a site, the
  // level would be 3 instead of 2.
  Frames(60);
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(game->Number(), 2);
  EXPECT_TRUE(Site(1)->object().activeSelf());
}

}  // namespace
