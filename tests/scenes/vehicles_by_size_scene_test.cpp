// The vehicles-by-size scene played by pointer events alone: three drivers of three sizes keep
// their pictures from level to level; a driver dropped on a vehicle of another size goes home; a
// manned vehicle shows its driver aboard; the manned vehicles leave with turning wheels (the
// third level's fly up into a cloud bank whole on every screen, the fifth level's leave under the
// celebration with still wheels), and the next level comes only when vehicle 0 has arrived.
#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "games/colours_shapes_sizes/vehicles/vehicles_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using BigSmall::Bus::SceneController;

/// Half the play area that every screen shape shows.
constexpr engine::Vec2 PlayHalf{12, 7.2f};

class VehiclesBySizeTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::VehiclesBySize), GetParam()); }
  static std::string Shown(const engine::Transform& t) {
    auto* r = t.object().Get<engine::SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : std::string();
  }
  /// A point on the driver's body: its pivot is at its feet.
  static engine::Vec3 Body(const engine::Transform& driver) { return driver.position() + engine::Vec3(0, 0.8f, 0); }
  std::shared_ptr<BigSmall::Bus::DrugObject> Driver(const SceneController& game, const std::string& name) {
    for (const auto& d : game.DrugObjects())
      if (d->transform && d->transform->object().name == name) return d;
    return nullptr;
  }
};

TEST_P(VehiclesBySizeTest, FiveLevelsOfThreeVehiclesEachMannedByTheDriverOfItsSize) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  std::vector<std::string> drivers;

  for (int level = 1; level <= SceneController::Levels; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level; }, level == 1 ? 2 : 8)) << level;
    Frames(2);
    const auto& set = game->CurrentSet();
    ASSERT_EQ(set.carsTr.size(), 3u);
    ASSERT_EQ(game->DrugObjects().size(), 3u);
    // The drivers keep their pictures; each vehicle waits in its slot, empty, with two wheels.
    std::vector<std::string> now;
    for (int i = 0; i < 3; ++i) now.push_back(Shown(*Driver(*game, std::to_string(i))->transform));
    if (level == 1) drivers = now;
    EXPECT_EQ(now, drivers) << "level " << level;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_LT(glm::distance(set.carsTr[i]->position(), game->cars[i]->position()), 1e-4) << "level " << level;
      EXPECT_EQ(Shown(*set.carsTr[i]), set.cars[i]->name);
      EXPECT_EQ(set.carsTr[i]->childCount(), 2);
    }
    // A driver is grabbed anywhere on its picture, its feet and the shadow under them included:
    // the hand starts its drag at the feet.
    for (const auto& d : game->DrugObjects()) {
      auto* box = d->transform->object().Get<engine::BoxCollider2D>();
      ASSERT_NE(box, nullptr);
      const engine::Vec3 feet = d->transform->position();
      EXPECT_TRUE(box->OverlapPoint({feet.x, feet.y}));
      EXPECT_TRUE(box->OverlapPoint({feet.x, feet.y - 0.1f}));
      EXPECT_TRUE(box->OverlapPoint({feet.x, feet.y + 1.5f}));
    }
    // The driver standing in the middle of the row is not moved by the spreading.
    int inMiddle = 0;
    for (const auto& d : game->DrugObjects())
      if (glm::distance(d->transform->position(), game->charectersTransform[1]->position()) < 1e-4) ++inMiddle;
    EXPECT_EQ(inMiddle, 1) << "level " << level;

    if (level == 1) {
      const auto small = Driver(*game, "0");
      Drag(finger, Body(*small->transform), game->cars[2]->position());
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(small->transform->position(), small->startPosition) < 0.05f; }, 5));
      EXPECT_EQ(game->Number(), 3);
    }

    for (int i = 0; i < 3; ++i) {
      const auto driver = Driver(*game, std::to_string(i));
      ASSERT_NE(driver, nullptr);
      // In the second level each driver is taken by its feet, where the hand starts its drag.
      const engine::Vec3 grip = level == 2 ? driver->transform->position() : Body(*driver->transform);
      Drag(finger, grip, game->cars[static_cast<size_t>(i)]->position(), 10);
      ASSERT_TRUE(FramesUntil([&] { return !driver->transform; }, 3)) << "level " << level << " driver " << i;
      EXPECT_EQ(Shown(*set.carsTr[static_cast<size_t>(i)]), set.postCars[static_cast<size_t>(i)]->name);
    }
    EXPECT_EQ(game->Number(), 0);

    // The departure: after a second every vehicle is on its way.
    const auto vehicles = set.carsTr;
    std::vector<engine::Vec3> from;
    std::vector<float> turned;
    for (const auto& v : vehicles) {
      from.push_back(v->position());
      turned.push_back(v->GetChild(0).eulerAngles().z);
    }
    // Where each vehicle was last seen on its way.
    std::vector<engine::Vec3> last = from;
    const auto record = [&] {
      for (size_t i = 0; i < vehicles.size(); ++i)
        if (vehicles[i] && vehicles[i]->object().activeSelf()) last[i] = vehicles[i]->position();
    };
    const auto step = [&](int frames) {
      for (int k = 0; k < frames; ++k) {
        Frames(1);
        record();
      }
    };
    const bool partyAtStart = !world().FindObjectsOfType<kivro::PartyPostAction>().empty();
    EXPECT_EQ(partyAtStart, level == SceneController::Levels) << "level " << level;
    step(30);
    for (size_t i = 0; i < vehicles.size(); ++i) {
      ASSERT_TRUE(vehicles[i]) << "level " << level;
      const engine::Vec3 moved = vehicles[i]->position() - from[i];
      EXPECT_GT(moved.x, 0.5f) << "level " << level;
      EXPECT_EQ(moved.y > 0.5f, level == 3) << "level " << level;
      const bool turning = std::abs(vehicles[i]->GetChild(0).eulerAngles().z - turned[i]) > 1;
      EXPECT_EQ(turning, level != SceneController::Levels) << "level " << level;
    }
    if (level < SceneController::Levels) {
      // Vehicle 0 arrives after 0.4 + 24 / 5 = 5.2 s (0.4 + 18 / 5 = 4.0 s when flying); until then no new level.
      step(static_cast<int>((level == 3 ? 2.6 : 3.8) / kFrame));
      EXPECT_EQ(game->Level(), level);
    }
    if (level == 3) {
      // The aeroplanes stop well inside the cloud bank, which is whole inside the top of every screen.
      ASSERT_TRUE(FramesUntil(
          [&] {
            record();
            return !vehicles[0] || !vehicles[0]->object().activeSelf();
          },
          2));
      const DrawnBox clouds = DrawnBox::Of(*world().Find("Clouds"));
      EXPECT_LE(clouds.max.y, PlayHalf.y) << clouds;
      for (size_t i = 0; i < vehicles.size(); ++i) {
        EXPECT_GT(last[i].x, clouds.min.x + 1.5f) << i << " stopped at " << last[i].x << ", " << last[i].y;
        EXPECT_GT(last[i].y, clouds.min.y + 1.2f) << i << " stopped at " << last[i].x << ", " << last[i].y;
      }
    }
  }
  EXPECT_TRUE(FramesUntil(
      [&] { return world().activeScene().buildIndex() == scenes::Number(scenes::SceneId::BigSmallMenu); }, 14));
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, VehiclesBySizeTest, ::testing::Bool());

}  // namespace
