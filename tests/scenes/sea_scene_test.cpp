// The sea adventure, played by pointer events alone through its five stages: the characters onto
// the boats, the fish onto the boats, the balls onto the dolphins, the dolphins onto the
// characters and the characters home, island by island, to the celebration.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "framework/celebration.h"
#include "games/colours_shapes_sizes/sea/sea_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Colors::Sea::SceneController;

class SeaTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::Sea), GetParam());
    const auto found = world().FindObjectsOfType<SceneController>();
    ASSERT_EQ(found.size(), 1u);
    game = found.front();
  }
  /// The targets of the stage under way.
  const SceneController::List& Targets() const {
    switch (game->gameType) {
      case 1:
      case 2:
        return game->ships;
      case 3:
        return game->dephin;
      case 4:
        return game->charecters;
      default:
        return game->homes;
    }
  }
  engine::Transform* TargetNamed(const std::string& name) const {
    for (const auto& t : Targets())
      if (t && t->name() == name) return t.Get();
    return nullptr;
  }
  /// Stage `k` is built, its items are active and have stopped moving.
  bool Ready(int k) {
    if (game->gameType != k || game->Skiping() || game->DrugObjects().size() != 3) return false;
    std::vector<engine::Vec3> before;
    for (const auto& d : game->DrugObjects()) before.push_back(d->transform->position());
    Frames(5);
    for (size_t i = 0; i < before.size(); ++i) {
      const auto& d = game->DrugObjects()[i];
      if (!d->transform || glm::distance(before[i], d->transform->position()) > 0.001f) return false;
    }
    return true;
  }
  /// A target of another colour that a straight drag from `item` reaches without passing within
  /// reach of `right`, where the item would be placed on the way.
  engine::Transform* WrongTarget(const engine::Transform& item, const engine::Transform& right) const {
    const engine::Vec2 a(item.position()), r(right.position());
    for (const auto& t : Targets()) {
      if (!t || t.Get() == &right) continue;
      const engine::Vec2 b(t->position());
      const float along = glm::clamp(glm::dot(r - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      if (glm::distance(a + along * (b - a), r) > kReach) return t.Get();
    }
    return nullptr;
  }
  static constexpr float kReach = 3.5f;
  SceneController* game = nullptr;
};

TEST_P(SeaTest, FiveStagesEndInTheCelebration) {
  playtest::Finger finger(world().input, GetParam(), 0);
  for (int stage = 1; stage <= 5; ++stage) {
    ASSERT_TRUE(FramesUntil([&] { return Ready(stage); }, 20)) << "stage " << stage;
    const auto items = game->DrugObjects();
    for (size_t i = 0; i < items.size(); ++i) {
      // In the last stage only the nearest house is in view; wait until the ride to it has ended.
      if (stage == 5) ASSERT_TRUE(FramesUntil([&] { return items[i]->active; }, 15)) << "rider " << i;
      engine::Transform& item = *items[i]->transform;
      const engine::Vec3 home = item.position();
      engine::Transform* right = TargetNamed(item.name());
      ASSERT_NE(right, nullptr) << "stage " << stage << " item " << i;
      engine::Transform* wrong = stage < 5 ? WrongTarget(item, *right) : nullptr;
      if (wrong != nullptr && game->Number() == 0) {
        // A drop on a target of another colour sends the item home and counts nothing.
        Drag(finger, home, wrong->position());
        EXPECT_TRUE(FramesUntil([&] { return glm::distance(item.position(), home) < 0.05f; }, 4));
        EXPECT_EQ(game->Number(), 0);
        EXPECT_TRUE(FramesUntil([&] { return !items[i]->moveingBack; }, 2));
      }
      const int before = game->Number();
      Drag(finger, item.position(), right->position());
      ASSERT_TRUE(FramesUntil([&] { return game->Number() == before + 1 || game->Won(); }, 4))
          << "stage " << stage << " item " << i;
      EXPECT_EQ(item.name(), "Char") << "a placed item matches no target any more";
      if (stage == 1) {
        EXPECT_EQ(item.object().Get<engine::BoxCollider2D>()->size, engine::Vec2(0, 0)) << "a boarded rider stays";
        EXPECT_TRUE(right->Find("1")->object().activeSelf()) << "the boat shows its rider";
      }
    }
    if (stage == 5) break;
    EXPECT_TRUE(FramesUntil([&] { return game->gameType == stage + 1; }, 20)) << "transition " << stage;
  }
  EXPECT_TRUE(FramesUntil([&] { return game->Won(); }, 3));
  EXPECT_EQ(game->HomeNumber(), 3);
  for (const auto& home : game->homes) EXPECT_TRUE(home->Find("5")->object().activeSelf()) << "everyone is home";
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 2));
}

TEST_P(SeaTest, AHomeComerIsNeverCountedTwice) {
  playtest::Finger finger(world().input, GetParam(), 0);
  for (int stage = 1; stage <= 4; ++stage) {
    ASSERT_TRUE(FramesUntil([&] { return Ready(stage); }, 20)) << "stage " << stage;
    for (const auto& d : game->DrugObjects())
      Drag(finger, d->transform->position(), TargetNamed(d->transform->name())->position());
    ASSERT_TRUE(FramesUntil([&] { return game->gameType == stage + 1; }, 20)) << "transition " << stage;
  }
  ASSERT_TRUE(FramesUntil([&] { return Ready(5); }, 20));
  const auto items = game->DrugObjects();
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(FramesUntil([&] { return items[i]->active; }, 15)) << "rider " << i;
    Drag(finger, items[i]->transform->position(), TargetNamed(std::to_string(i))->position());
    ASSERT_TRUE(FramesUntil([&] { return game->Number() == static_cast<int>(i) + 1; }, 4)) << "rider " << i;
  }
  // After the second ride the first rider, at home, can be lifted again; no house takes it, so it
  // goes back and counts nothing, and the last house still waits for its own rider.
  ASSERT_TRUE(FramesUntil([&] { return items[0]->active && items[2]->active; }, 15));
  engine::Transform* last = TargetNamed("2");
  Drag(finger, items[0]->transform->position(), last->position());
  EXPECT_TRUE(FramesUntil([&] { return !game->moveingObject; }, 10)) << "the wait for a moving item ends";
  EXPECT_EQ(game->Number(), 2);
  EXPECT_FALSE(game->Won());
  EXPECT_TRUE(game->homes[0]->Find("5")->object().activeSelf()) << "the first house still shows its owner";
  Drag(finger, items[2]->transform->position(), last->position());
  EXPECT_TRUE(FramesUntil([&] { return game->Won(); }, 4));
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, SeaTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

}  // namespace
