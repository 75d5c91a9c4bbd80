// The school scene played by pointer events alone: the bigger thing grows to 1.25 times its spawn
// scale, a thing given to the wrong pupil goes home, each served pupil wears its thing and gets a
// star on its desk, and after eight levels both pupils are dragged aboard their buses, which
// show them in the window and drive off to the right as the celebration starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/colours_shapes_sizes/school/school_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using BigSmall::School::SceneController;

/// Half the play area that every screen shape shows.
constexpr engine::Vec2 PlayHalf{12, 7.2f};

class SchoolTest : public SceneTestOf<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::School), GetParam()); }
  // Thing 0 grows to its spawn point's scale, thing 1 to 1.25 times its own.
  static bool Grown(const SceneController& game) {
    for (const auto& d : game.DrugObjects()) {
      if (!d->transform) return false;
      const size_t k = d->transform->object().name == "0" ? 0 : 1;
      const float full = game.spawnPlaces[k]->localScale.x * (k == 0 ? 1.0f : 1.25f);
      if (std::abs(d->transform->localScale.x - full) > 1e-4f) return false;
    }
    return game.DrugObjects().size() == 2;
  }
  static std::string Shown(const engine::Transform& t) {
    auto* r = t.object().Get<engine::SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : std::string();
  }
  static int Stars(const engine::Transform& desk) {
    int shown = 0;
    for (int i = 0; i < desk.childCount(); ++i) shown += desk.GetChild(i).object().activeSelf() ? 1 : 0;
    return shown;
  }
};

TEST_P(SchoolTest, EightLevelsDressBothPupilsAndTheBusesTakeThemAway) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, GetParam(), 0);
  kivro::SceneControllerBase::rightMoves = 0;

  for (int level = 1; level <= SceneController::Levels; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game->Level() == level && Grown(*game); }, 3)) << level;
    Frames(10);
    const auto things = game->DrugObjects();
    std::shared_ptr<BigSmall::School::DrugObject> smaller, bigger;
    for (const auto& d : things) (d->transform->object().name == "0" ? smaller : bigger) = d;
    ASSERT_TRUE(smaller && bigger);
    // On screen the bigger thing is plainly bigger, and even the smaller of a flat pair (the
    // sunglasses, the sunhat, the cap) covers about as much as a crown: as easy to grab. The two
    // stay clear of each other.
    EXPECT_GT(bigger->transform->localScale.x / smaller->transform->localScale.x, 1.4f);
    const DrawnBox small = DrawnBox::Of(smaller->transform->object());
    EXPECT_GT((small.max.x - small.min.x) * small.Height(), 8.0f) << "level " << level << ": " << small;
    EXPECT_FALSE(small.Overlaps(DrawnBox::Of(bigger->transform->object()))) << "level " << level;
    // The pupils read at once, on every screen, and clear of the things.
    for (const auto& pupil : game->charecters) {
      const DrawnBox box = DrawnBox::Of(pupil->object());
      EXPECT_GT(box.Height(), 4.5f) << "level " << level;
      EXPECT_TRUE(box.Inside(PlayHalf)) << "level " << level << ": " << box;
      for (const auto& d : things)
        EXPECT_FALSE(box.Overlaps(DrawnBox::Of(d->transform->object())))
            << "level " << level << ": " << box << " over the thing at " << DrawnBox::Of(d->transform->object());
    }
    if (level == 1) {
      // The bigger thing offered to the little bear goes home.
      Drag(finger, bigger->transform->position(), game->charecters[0]->position());
      EXPECT_TRUE(
          FramesUntil([&] { return glm::distance(bigger->transform->position(), bigger->startPosition) < 0.05f; }, 5));
      EXPECT_EQ(game->Number(), 2);
      EXPECT_EQ(Shown(*game->charecters[0]), "");
      EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 0) << "a wrong drop is no right move";
    }
    for (const auto& thing : {smaller, bigger}) {
      const int k = thing->transform->object().name == "0" ? 0 : 1;
      // "pictures/school/thing-crown.sticker" lies ready; the pupil then wears ".../crown".
      const std::string lying = Shown(*thing->transform);
      const size_t from = lying.find("thing-") + 6;
      const std::string worn = "/" + lying.substr(from, lying.find('.', from) - from);
      Drag(finger, thing->transform->position(), game->charecters[k]->position(), 8);
      ASSERT_TRUE(FramesUntil([&] { return !thing->transform; }, 3)) << "level " << level;
      const std::string shown = Shown(*game->charecters[k]);
      EXPECT_TRUE(shown.ends_with(worn)) << shown << " after " << lying;
      EXPECT_EQ(Stars(*game->tables[k]), level);
    }
  }

  ASSERT_TRUE(FramesUntil([&] { return game->Level() == SceneController::Levels + 1; }, 3));
  EXPECT_FALSE(game->game->object().activeInHierarchy());
  engine::Transform* bus = game->lastScene->Find("Bus");
  ASSERT_NE(bus, nullptr);
  ASSERT_EQ(game->DrugObjects().size(), 2u);
  const auto pupils = game->DrugObjects();
  // In the street the pupils stand beside their buses no taller than the bigger bus.
  for (const auto& pupil : pupils)
    EXPECT_LT(DrawnBox::Of(pupil->transform->object()).Height(),
              1.5f * DrawnBox::Of(bus->GetChild(1).object()).Height());
  // The tall rabbit goes aboard first: order does not matter.
  for (int k : {1, 0}) {
    const auto& pupil = pupils[static_cast<size_t>(k)];
    Drag(finger, pupil->transform->position(), bus->GetChild(k).position(), 8);
    ASSERT_TRUE(FramesUntil([&] { return !pupil->transform; }, 3)) << k;
    EXPECT_NE(Shown(bus->GetChild(k)).find(k == 0 ? "bus-bear" : "bus-rabbit"), std::string::npos);
  }
  const float parked = bus->GetChild(1).position().x;
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 3));
  EXPECT_TRUE(FramesUntil([&] { return bus->GetChild(1).position().x > parked + 17.9f; }, 8));
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 2 * SceneController::Levels + 2)
      << "each thing given and each pupil aboard counts once";
}

// A breath moves a pupil by a fraction of a pixel a frame; it goes in steps that each last two
// frames, so that the whole pupil is drawn again on half the frames at most, and still breathes.
TEST_P(SchoolTest, PupilsBreatheInStepsOfTwoFrames) {
  auto* game = SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Grown(*game); }, 3));
  const std::function<const engine::Transform*(const engine::Transform&)> body =
      [&body](const engine::Transform& t) -> const engine::Transform* {
    if (t.name() == "body") return &t;
    for (int i = 0; i < t.childCount(); ++i)
      if (const engine::Transform* found = body(t.GetChild(i))) return found;
    return nullptr;
  };
  for (const auto& pupil : game->charecters) {
    const engine::Transform* chest = body(*pupil);
    ASSERT_NE(chest, nullptr);
    constexpr int Breath = 96;  // frames: one breath in and out
    float last = chest->localScale.y, least = last, most = last;
    int changes = 0;
    for (int i = 0; i < Breath; ++i) {
      Frames(1);
      const float now = chest->localScale.y;
      changes += now != last ? 1 : 0;
      least = std::min(least, now);
      most = std::max(most, now);
      last = now;
    }
    EXPECT_GT(most - least, 0.03f);
    EXPECT_LE(changes, Breath / 2 + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, SchoolTest, ::testing::Bool());

}  // namespace
