// The wooden forms scene played by pointer events alone: the forms of a layer settle where they
// rest after their shake, a grab in mid-shake holds the form under the finger and a drop away from
// the board sends it back to its own place, each layer's forms stack over the last in hollows that
// moved up and to the left, and the last layer puts the tray away under a darkening celebration.
#include <gtest/gtest.h>

#include <set>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/colours_shapes_sizes/wooden_forms/wooden_forms_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Shapes::Wooden::SceneController;

class WoodenFormsTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::WoodenForms), GetParam()); }
  static engine::Transform* SlotOf(const SceneController& game, const engine::Transform& tile) {
    for (const auto& slot : game.places)
      if (slot->object().name == tile.object().name) return slot.Get();
    return nullptr;
  }
  static bool Grown(const SceneController& game) {
    for (const auto& d : game.DrugObjects())
      if (d->transform->localScale.x < 0.999f) return false;
    return !game.DrugObjects().empty();
  }
  static int Order(const engine::Transform& t) {
    auto* r = t.object().Get<engine::SpriteRenderer>();
    return r ? r->sortingOrder : -1000;
  }
};

TEST_P(WoodenFormsTest, FourLayersStackInTheHollowsThenTheCelebrationDarkens) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  kivro::SceneControllerBase::rightMoves = 0;
  std::vector<engine::Vec3> slotStart;
  for (const auto& slot : game->places) slotStart.push_back(slot->position());
  std::vector<std::shared_ptr<Shapes::Wooden::DrugObject>> placed;
  std::vector<int> placedLevel;

  for (int level = 1; level <= 4; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level; }, 3)) << level;
    const auto tiles = game->DrugObjects();
    ASSERT_EQ(tiles.size(), 4u);
    for (size_t k = 0; k < game->places.size(); ++k) {
      const engine::Vec3 moved = slotStart[k] + static_cast<float>(level - 1) * engine::Vec3(-0.1f, 0.1f, 0);
      EXPECT_LT(glm::distance(game->places[k]->position(), moved), 1e-4) << "level " << level << " slot " << k;
    }

    if (level == 1) {
      // A grab in mid-shake: the form stays under the finger, and a drop on the floor sends it
      // back to its own place, not to the place of another form. The last form grows first.
      const auto first = tiles[3];
      ASSERT_TRUE(FramesUntil([&] { return first->transform->localScale.x > 0.999f; }, 2));
      ASSERT_TRUE(first->shaking && first->shaking->active()) << "still shaking";
      const engine::Vec3 home = first->startPosition;
      const engine::Vec3 floor = home + engine::Vec3(0, 2.6f, 0);
      finger.Press(Screen(first->transform->position()));
      Frames(2);
      ASSERT_TRUE(first->isDraging);
      finger.Move(Screen(floor));
      for (int f = 0; f < 40; ++f) {
        Frames(1);
        if (f > 2)
          ASSERT_LT(glm::distance(engine::Vec2(first->transform->position()), engine::Vec2(floor)), 0.05f)
              << "the shake no longer pulls the form, frame " << f;
      }
      finger.Release();
      EXPECT_TRUE(FramesUntil([&] { return glm::distance(first->transform->position(), home) < 0.05f; }, 4));
      EXPECT_EQ(game->Number(), 4);
    }
    // Once the shakes are over every form rests at its own start, and no two share one.
    Frames(40);
    std::set<std::pair<int, int>> starts;
    for (const auto& t : tiles) {
      EXPECT_LT(glm::distance(t->transform->position(), t->startPosition), 1e-3) << "level " << level;
      starts.insert({static_cast<int>(std::lround(t->startPosition.x * 10)),
                     static_cast<int>(std::lround(t->startPosition.y * 10))});
    }
    EXPECT_EQ(starts.size(), tiles.size());

    for (size_t i = 0; i < tiles.size(); ++i) {
      const auto& tile = tiles[i];
      engine::Transform* slot = SlotOf(*game, *tile->transform);
      ASSERT_NE(slot, nullptr);
      const engine::Vec3 target = slot->position();
      Drag(finger, tile->transform->position(), target, 8);
      ASSERT_TRUE(FramesUntil([&] { return !tile->active; }, 3)) << "level " << level << " form " << i;
      EXPECT_TRUE(FramesUntil([&] { return glm::distance(tile->transform->position(), target) < 0.05f; }, 2));
      Frames(2);
      if (i < 3) EXPECT_EQ(game->Number(), 3 - static_cast<int>(i));
      placed.push_back(tile);
      placedLevel.push_back(level);
    }
  }
  Frames(10);
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 16);
  for (size_t i = 0; i < placed.size(); ++i)
    EXPECT_EQ(Order(*placed[i]->transform), placedLevel[i]) << "each layer lies over the one before";

  ASSERT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 3));
  EXPECT_FALSE(game->ship->object().activeSelf()) << "the tray is put away";
  engine::Transform* back = game->partyScreenTransform->Find("Back");
  ASSERT_NE(back, nullptr);
  auto* shade = back->object().Get<engine::SpriteRenderer>();
  ASSERT_NE(shade, nullptr);
  EXPECT_TRUE(FramesUntil([&] { return std::abs(shade->color.a - 0.5f) < 1e-4; }, 5)) << "half-opaque black";
  EXPECT_EQ(shade->color.r, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, WoodenFormsTest, ::testing::Bool());

}  // namespace
