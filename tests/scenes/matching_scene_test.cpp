// The colour-matching scene, played by pointer events alone: four palettes, each drop onto the
// spot of its colour, a wrong drop sent home, then the cars drive off.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/colours_shapes_sizes/matching/matching_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Colors::Matching::SceneController;

class MatchingTest : public SceneTest {
 protected:
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::MatchingColours));
    const auto found = world().FindObjectsOfType<SceneController>();
    ASSERT_EQ(found.size(), 1u);
    game = found.front();
  }
  /// The open spot that takes `piece`, and one that refuses it (null when all take it).
  std::pair<engine::Transform*, engine::Transform*> SpotsFor(const engine::Transform& piece) {
    engine::Transform* right = nullptr;
    engine::Transform* wrong = nullptr;
    for (engine::Transform* spot : Spots())
      (SceneController::ConditionTo(*spot, const_cast<engine::Transform&>(piece)) ? right : wrong) = spot;
    return {right, wrong};
  }
  std::vector<engine::Transform*> Spots() {
    std::vector<engine::Transform*> out;
    // The spots of the board in view: the boards lie far apart.
    const engine::Vec3 eye = engine::Camera::main()->object().transform().position();
    for (engine::SpriteRenderer* r : world().FindObjectsOfType<engine::SpriteRenderer>()) {
      engine::Transform& t = r->object().transform();
      if (r->object().name == "Spot" && std::abs(t.position().x - eye.x) < 14) out.push_back(&t);
    }
    return out;
  }
  bool Grown() const {
    for (const auto& p : game->Pieces())
      if (p->transform->localScale.x < SceneController::GrownScale - 0.01f) return false;
    return !game->Pieces().empty();
  }
  SceneController* game = nullptr;
};

TEST_F(MatchingTest, EveryPaletteFillsByItsColoursAndTheCarsDriveOff) {
  playtest::Finger finger(world().input, false, 0);
  const std::vector<int> sizes{3, 4, 5, 6};
  for (size_t board = 0; board < sizes.size(); ++board) {
    ASSERT_TRUE(FramesUntil([&] { return game->Lavel() == static_cast<int>(board) && Grown(); }, 5))
        << "board " << board;
    const auto pieces = game->Pieces();
    ASSERT_EQ(pieces.size(), static_cast<size_t>(sizes[board]));
    EXPECT_EQ(game->Number(), sizes[board]);
    for (size_t k = 0; k < pieces.size(); ++k) {
      const engine::Vec3 home = pieces[k]->transform->position();
      auto [right, wrong] = SpotsFor(*pieces[k]->transform);
      ASSERT_NE(right, nullptr);
      if (k == 0 && wrong != nullptr) {
        // A drop on another colour goes home and counts nothing.
        Drag(finger, home, wrong->position());
        EXPECT_TRUE(FramesUntil([&] { return glm::distance(pieces[k]->transform->position(), home) < 0.05f; }, 3));
        EXPECT_EQ(game->Number(), sizes[board]);
      }
      const int open = game->Number();
      Drag(finger, pieces[k]->transform->position(), right->position());
      EXPECT_TRUE(FramesUntil([&] { return game->Number() == open - 1; }, 3)) << "board " << board << " piece " << k;
      EXPECT_EQ(pieces[k]->transform->parent(), right->parent()) << "the drop stays on its palette";
    }
  }
  EXPECT_TRUE(FramesUntil([&] { return game->Celebrating(); }, 3));
  engine::Transform* car = game->partyScreenTransform->Find("Car1");
  ASSERT_NE(car, nullptr);
  const float x = car->position().x;
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 2));
  Frames(60);
  EXPECT_GT(car->position().x, x + 3) << "the cars drive off to the right";
}

}  // namespace
