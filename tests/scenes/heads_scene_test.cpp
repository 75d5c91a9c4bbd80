// The heads scene, played by pointer events alone: a head let go elsewhere or on another body
// counts nothing, each head counts once at its placement, four levels, then the celebration.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/classic/heads/heads_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

class HeadsTest : public SceneTest {
 protected:
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::Heads));
    game = Game6::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    Frames(90);  // the bodies and heads grow in
    ASSERT_EQ(game->Heads().size(), 3u);
  }
  static std::string SpriteName(const engine::Transform& t) {
    const auto* r = t.object().Get<engine::SpriteRenderer>();
    return r != nullptr && r->sprite ? r->sprite->name : std::string();
  }
  /// The slot that `head` belongs on, or with `other` a slot of another body.
  engine::Transform* SlotOf(const Game6::DrugObject& head, bool other = false) const {
    for (const auto& place : *game->hidenTransforms)
      if ((SpriteName(*place->Transform()) == SpriteName(*head.transform)) != other) return place->Transform().Get();
    return nullptr;
  }
  /// Puts every head of the running level onto its body and waits for the next level.
  void PlayLevel(playtest::Finger& finger) {
    const int level = game->Level();
    const auto heads = game->Heads();
    for (const auto& head : heads) {
      engine::Transform* slot = SlotOf(*head);
      ASSERT_NE(slot, nullptr);
      Drag(finger, head->transform->position(), slot->position());
      ASSERT_TRUE(FramesUntil([&] { return !head->transform->object().activeSelf(); }, 5));
      const auto* shown = slot->object().Get<engine::SpriteRenderer>();
      EXPECT_TRUE(shown->enabled()) << "the head shows on its body";
    }
    ASSERT_TRUE(FramesUntil([&] { return game->Level() != level || game->partyTransform->object().activeSelf(); }, 20));
  }
  Game6::SceneController* game = nullptr;
};

TEST_F(HeadsTest, AHeadLetGoAwayOrOnAnotherBodyGoesHomeAndCountsNothing) {
  playtest::Finger finger(world().input, false, 0);
  const auto head = game->Heads()[0];
  const engine::Vec3 home = head->startPosition;
  // Picked up and let go at once, and dragged a little, then onto a body it does not belong to.
  Drag(finger, home, home, 2);
  Drag(finger, home, home + engine::Vec3(1.5f, 0.5f, 0), 6);
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(head->transform->position(), home) < 0.05f; }, 5));
  EXPECT_EQ(game->Placed(), 0);
  engine::Transform* wrong = SlotOf(*head, true);
  const engine::Vec3 above = wrong->position() + engine::Vec3(0, 4, 0);
  finger.Press(Screen(home));
  Frames(2);
  for (const engine::Vec3 to : {above, wrong->position()})
    for (int i = 1; i <= 10; ++i) {
      const engine::Vec3 from = to == above ? home : above;
      finger.Move(Screen(glm::mix(from, to, static_cast<float>(i) / 10.0f)));
      Frames(1);
    }
  finger.Release();
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(head->transform->position(), home) < 0.05f; }, 5));
  EXPECT_EQ(game->Placed(), 0);
  EXPECT_FALSE(wrong->object().Get<engine::SpriteRenderer>()->enabled());
  EXPECT_EQ(game->Level(), 1);
}

TEST_F(HeadsTest, FourLevelsOfThreeHeadsEachAdvanceOnceAndEndInTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  const engine::Sprite* firstBackground = game->baclground->sprite.get();
  for (int level = 1; level <= 4; ++level) {
    ASSERT_EQ(game->Level(), level);
    EXPECT_EQ(game->Placed(), 0);
    EXPECT_FALSE(game->partyTransform->object().activeSelf());
    PlayLevel(finger);
    if (level < 4) {
      EXPECT_EQ(game->Level(), level + 1) << "one level at a time";
      EXPECT_NE(game->baclground->sprite.get(), firstBackground) << "each level has its own place";
      Frames(90);
    }
  }
  EXPECT_TRUE(FramesUntil([&] { return game->partyTransform->object().activeSelf(); }, 3));
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

}  // namespace
