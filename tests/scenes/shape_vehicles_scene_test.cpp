// The shape vehicles scene played by pointer events alone: a part dropped on a slot of another
// shape goes home; either wheel fits either wheel slot, and a filled slot takes no second wheel;
// the lorry's window goes into the slot on its loose cabin and rides along when the cabin is
// dragged; each finished vehicle shows itself whole, turns its wheels and drives off, and after
// the aeroplane the celebration comes over a darkening meadow.
#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "framework/hint_hand.h"
#include "games/colours_shapes_sizes/shape_vehicles/shape_vehicles_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using Shapes::Vehicles::DrugObject;
using Shapes::Vehicles::SceneController;

class ShapeVehiclesTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::ShapeVehicles), GetParam()); }
  /// The open slots that take `part`.
  static std::vector<engine::Transform*> SlotsOf(const SceneController& game, const engine::Transform& part) {
    std::vector<engine::Transform*> out;
    for (const auto& slot : *game.ListPlace())
      if (slot->Transform()->object().name == part.object().name) out.push_back(slot->Transform().Get());
    return out;
  }
  static std::shared_ptr<DrugObject> Loose(const SceneController& game, const std::string& picture, int nth = 0) {
    for (const auto& d : game.DrugObjects())
      if (d->transform->object().name.find(picture) != std::string::npos && nth-- == 0) return d;
    return nullptr;
  }
  /// Drags a part onto a slot and waits until it has landed and counted.
  void Place(SceneController& game, playtest::Finger& finger, const std::shared_ptr<DrugObject>& part,
             engine::Transform& slot) {
    const int open = game.Number();
    const int level = game.Level();
    Drag(finger, part->transform->position(), slot.position(), 10);
    ASSERT_TRUE(FramesUntil([&] { return game.Number() == open - 1 || game.Level() > level; }, 4))
        << part->transform->object().name;
  }
  void PlaceAll(SceneController& game, playtest::Finger& finger) {
    while (!game.DrugObjects().empty()) {
      const auto part = game.DrugObjects().front();
      const auto slots = SlotsOf(game, *part->transform);
      ASSERT_FALSE(slots.empty()) << part->transform->object().name;
      Place(game, finger, part, *slots.front());
      if (HasFatalFailure()) return;
      Frames(1);
      // The hand never shows a part that is in place.
      for (const kivro::ShowingItem& step : game.HowToPlay->showingItems)
        if (step.start == part->transform) EXPECT_FALSE(step.action && step.action()) << "a placed part's step closes";
    }
  }
};

TEST_P(ShapeVehiclesTest, FourVehiclesAreBuiltAndDriveOffThenTheCelebration) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  kivro::SceneControllerBase::rightMoves = 0;
  ASSERT_EQ(game->LevelsNumber(), 4);
  int parts = 0;
  engine::Transform* lastFon = nullptr;

  for (int level = 1; level <= 4; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level && !game->DrugObjects().empty(); }, 8)) << level;
    engine::Transform* vehicle = game->CorrentSet();
    ASSERT_TRUE(vehicle->object().activeInHierarchy());
    const float startX = vehicle->position().x;
    if (lastFon) EXPECT_FALSE(lastFon->object().activeSelf()) << "the last platform goes when the next vehicle comes";
    const size_t count = game->DrugObjects().size();
    EXPECT_GE(count, 5u);
    EXPECT_EQ(game->Number(), static_cast<int>(count));
    parts += static_cast<int>(count);

    if (level == 1) {
      // A wheel dropped on the roof's slot, clear of both wheel slots, goes home.
      const auto wheel = Loose(*game, "part-wheel", 0);
      const auto other = Loose(*game, "part-wheel", 1);
      ASSERT_TRUE(wheel && other);
      engine::Transform* roof = SlotsOf(*game, *Loose(*game, "part-dome")->transform).front();
      const engine::Vec3 from = wheel->transform->position();
      finger.Press(Screen(from));
      Frames(2);
      const engine::Vec3 via(from.x, roof->position().y, from.z);
      for (int i = 1; i <= 10; ++i) {
        finger.Move(Screen(glm::mix(from, via, i / 10.0f)));
        Frames(1);
      }
      for (int i = 1; i <= 10; ++i) {
        finger.Move(Screen(glm::mix(via, roof->position(), i / 10.0f)));
        Frames(1);
      }
      finger.Release();
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(wheel->transform->position(), wheel->startPosition) < 0.05f; }, 5));
      EXPECT_EQ(game->Number(), static_cast<int>(count));
      // The second wheel into the first wheel's slot; the first then fits only the other slot.
      const auto wheelSlots = SlotsOf(*game, *wheel->transform);
      ASSERT_EQ(wheelSlots.size(), 2u);
      engine::Transform* near = wheelSlots[0];
      engine::Transform* far = wheelSlots[1];
      if (glm::distance(near->position(), wheel->startPosition) > glm::distance(far->position(), wheel->startPosition))
        std::swap(near, far);
      Place(*game, finger, other, *near);
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(other->transform->position(), near->position()) < 0.05f; }, 2));
      Drag(finger, wheel->transform->position(), near->position(), 10);
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(wheel->transform->position(), wheel->startPosition) < 0.05f; }, 5))
          << "a filled slot takes no second wheel";
      EXPECT_EQ(game->Number(), static_cast<int>(count) - 1);
      Place(*game, finger, wheel, *far);
    }
    if (level == 3) {
      // The window into the slot on the loose cabin; it rides with the cabin from then on.
      const auto window = Loose(*game, "part-window");
      const auto cabin = Loose(*game, "part-cabin");
      ASSERT_TRUE(window && cabin);
      Frames(2);
      const auto slots = SlotsOf(*game, *window->transform);
      ASSERT_EQ(slots.size(), 1u);
      engine::Transform* carried = slots.front();
      ASSERT_EQ(carried->parent(), cabin->transform.Get()) << "the window's slot rides on the cabin";
      Place(*game, finger, window, *carried);
      Frames(30);
      EXPECT_EQ(window->transform->parent(), cabin->transform.Get());
      EXPECT_FALSE(carried->object().activeSelf()) << "the carried slot is hidden";
      const engine::Vec3 offset = window->transform->position() - cabin->transform->position();
      const engine::Vec3 aside = cabin->transform->position() + engine::Vec3(0, -2.5f, 0);
      finger.Press(Screen(cabin->transform->position()));
      Frames(2);
      finger.Move(Screen(aside));
      Frames(10);
      EXPECT_LT(glm::distance(window->transform->position() - cabin->transform->position(), offset), 0.05f)
          << "the window follows the dragged cabin";
      finger.Release();
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(cabin->transform->position(), cabin->startPosition) < 0.05f; }, 5));
    }
    PlaceAll(*game, finger);
    ASSERT_FALSE(HasFatalFailure());

    // The vehicle is whole: its plan goes, its picture and its turning wheels come, and it leaves.
    Frames(2);
    EXPECT_TRUE(vehicle->object().Get<engine::SpriteRenderer>()->enabled());
    EXPECT_FALSE(vehicle->Find("Tiles")->object().activeSelf());
    engine::Transform* anim = vehicle->Find("Anim");
    for (int c = 0; c < anim->childCount(); ++c) EXPECT_TRUE(anim->GetChild(c).object().activeSelf());
    lastFon = nullptr;
    for (auto* r : world().FindObjectsOfType<engine::SpriteRenderer>())
      if (r->object().name == "Fon" && r->transform().parent() == nullptr && r->object().activeSelf())
        lastFon = &r->transform();
    ASSERT_NE(lastFon, nullptr) << "the platform stays behind";
    ASSERT_TRUE(FramesUntil([&] { return vehicle->position().x < startX - 19.9f; }, 6)) << "it drives off";
  }
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, parts);
  EXPECT_EQ(game->LevelsNumber(), 0);
  EXPECT_TRUE(game->blackText->object().activeSelf());
  EXPECT_EQ(game->CorrentSet()->object().Get<engine::SpriteRenderer>()->sortingOrder, 10);
  const auto celebrations = world().FindObjectsOfType<kivro::PartyPostAction>();
  ASSERT_EQ(celebrations.size(), 1u);
  EXPECT_EQ(celebrations.front()->transform().parent(), nullptr) << "the celebration stays when the aeroplane leaves";
  Frames(40);
  EXPECT_NEAR(game->blackText->object().Get<engine::SpriteRenderer>()->color.a, 0.5f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ShapeVehiclesTest, ::testing::Bool());

}  // namespace
