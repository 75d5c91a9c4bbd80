// The park, played by pointer events alone through its six stages: the characters into the cars,
// the flowers onto the cars, the characters onto the carousel seats, into the train, which rolls
// and stops, onto the parachutes, and the birds onto the parachutes, to the celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics.h"
#include "framework/celebration.h"
#include "games/colours_shapes_sizes/park/park_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Colors::Park::SceneController;

// The fixture runs the scene once by mouse and once by touch, the bool parameter choosing which. A
// stage is played by waiting until its three items are ready, then dragging each onto the target
// of the same name. Targets picks the list of places from the controller's current GameType, so a
// lookup is right only for the stage that is running at that moment. The long test also carries
// train positions from one stage to the next to prove movement in between.
class ParkTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::Park), GetParam());
    const auto found = world().FindObjectsOfType<SceneController>();
    ASSERT_EQ(found.size(), 1u);
    game = found.front();
  }
  // Stages 5 and 6 share the parachutes through the default case, while stages 1 and 2 share the
  // cars.
  const SceneController::List& Targets() const {
    switch (game->GameType()) {
      case 1:
      case 2:
        return game->cars;
      case 3:
        return game->karusel;
      case 4:
        return game->train;
      default:
        return game->parashut;
    }
  }
  engine::Transform* TargetNamed(const std::string& name) const {
    for (const auto& t : Targets())
      if (t && t->name() == name) return t.Get();
    return nullptr;
  }
  /// Stage `k` is built and its items have stopped moving.
  bool Ready(int k) {
    // Returns before any frame is run while the stage isn't built, so the five-frame wait below is
    // spent only on a complete set of items.
    if (game->GameType() != k || game->DrugObjects().size() != 3) return false;
    std::vector<engine::Vec3> before;
    for (const auto& d : game->DrugObjects()) before.push_back(d->transform->position());
    // The call itself advances the game: positions are taken, five frames pass, and a shift of
    // more than 0.001 in any item means not ready. An item that never rests would keep this false
    // forever.
    Frames(5);
    for (size_t i = 0; i < before.size(); ++i) {
      const auto& d = game->DrugObjects()[i];
      if (!d->transform || glm::distance(before[i], d->transform->position()) > 0.001f) return false;
    }
    return true;
  }
  SceneController* game = nullptr;
};

TEST_P(ParkTest, SixStagesEndInTheCelebration) {
  playtest::Finger finger(world().input, GetParam(), 0);
  std::vector<float> trainAt;
  for (int stage = 1; stage <= 6; ++stage) {
    // The birds of stage 6 never rest: they bob once they have landed.
    ASSERT_TRUE(FramesUntil([&] { return stage == 6 ? game->GameType() == 6 : Ready(stage); }, 20))
        << "stage " << stage;
    if (stage == 6) {
      EXPECT_EQ(game->Birds(), 3) << "every bird flew in and landed";
      ASSERT_EQ(game->DrugObjects().size(), 3u);
      // The extremes start the wrong way round so that the first sample sets both. Over the 75
      // frames each bird's highest and lowest y must then lie more than 0.3 apart.
      std::vector<float> low(3, 1e9f), high(3, -1e9f);
      for (int f = 0; f < 75; ++f) {
        Frames(1);
        for (size_t i = 0; i < 3; ++i) {
          const float y = game->DrugObjects()[i]->transform->position().y;
          low[i] = std::min(low[i], y);
          high[i] = std::max(high[i], y);
        }
      }
      for (size_t i = 0; i < 3; ++i) EXPECT_GT(high[i] - low[i], 0.3f) << "bird " << i << " bobs";
    }
    if (stage == 2) {
      // Ready watches only the items, not the cars, so the cars get extra time to settle.
      Frames(30);
      for (const auto& car : game->cars)
        EXPECT_NEAR(engine::DeltaAngle(car->eulerAngles().z, 0), 0, 0.5f) << "the brake tips the car back to level";
    }
    if (stage == 4) {
      // Recorded before any rider boards; stage 5 compares each car with its own entry by index
      // and wants it more than 5 further right.
      for (const auto& car : game->train) trainAt.push_back(car->position().x);
      for (const auto& seat : game->karusel) {
        const auto* swing = seat->object().Get<Colors::Park::CarouselAnimation>();
        EXPECT_NEAR(seat->localPosition.y, swing->defaultValue, 0.01f) << "the seats come back to rest";
      }
    }
    if (stage == 5) {
      for (size_t i = 0; i < game->train.size(); ++i) {
        EXPECT_GT(game->train[i]->position().x, trainAt[i] + 5) << "the train rolled on";
        EXPECT_EQ(game->train[i]->object().Get<engine::Rigidbody2D>()->bodyType, engine::BodyType::Static)
            << "and stopped";
      }
    }
    // A copy, because the third drop ends the stage and the controller's own list moves on to the
    // next items.
    const auto items = game->DrugObjects();
    for (size_t i = 0; i < items.size(); ++i) {
      engine::Transform& item = *items[i]->transform;
      // Looked up before the drag: a taken item is renamed "Char", and the third drop may already
      // have switched Targets to another list.
      engine::Transform* right = TargetNamed(item.name());
      ASSERT_NE(right, nullptr) << "stage " << stage << " item " << i;
      Drag(finger, item.position(), right->position());
      ASSERT_TRUE(FramesUntil([&] { return item.name() == "Char"; }, 4)) << "stage " << stage << " item " << i;
      // The count reads 1, then 2, then 0, since the third drop resets it for the next stage.
      EXPECT_EQ(game->Number(), i < 2 ? static_cast<int>(i) + 1 : 0) << "the third drop ends the stage";
      // Each place holds a child named after the stage number: in stage 3 the seat's child "3"
      // must be showing.
      EXPECT_TRUE(right->Find(std::to_string(stage))->object().activeSelf()) << "the place shows its rider";
    }
  }
  EXPECT_TRUE(FramesUntil([&] { return game->Celebrating(); }, 3));
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 2));
}

TEST_P(ParkTest, AWrongDropInTheCarSendsTheCharacterBack) {
  playtest::Finger finger(world().input, GetParam(), 0);
  ASSERT_TRUE(FramesUntil([&] { return Ready(1); }, 5));
  const auto items = game->DrugObjects();
  engine::Transform& last = *items[2]->transform;
  const engine::Vec3 home = last.position();
  Drag(finger, home, TargetNamed("0")->position());
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(last.position(), home) < 0.05f; }, 4));
  EXPECT_EQ(game->Number(), 0);
  // Keeping the name "2" shows the drop wasn't accepted, as an accepted item becomes "Char".
  EXPECT_EQ(last.name(), "2");
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ParkTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

}  // namespace
