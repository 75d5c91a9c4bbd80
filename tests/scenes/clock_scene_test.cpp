// The clock scene, played by pointer events alone: each numeral onto the seat of its number, a
// wrong seat, the plate left behind, the seat's new picture and the celebration after twelve; the
// plates hang on the bare wall, clear of the clock and the classroom's furniture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "framework/celebration.h"
#include "games/classic/clock/clock_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"
#include "shell/audio_spell.h"

namespace {

// The game hands out one numeral at a time and appends it to `drugObjects`, so back() is the
// numeral to play now and those before it are already seated.
class ClockTest : public SceneTest {
 protected:
  void SetUp() override { StartGame(false); }
  void StartGame(bool touch) {
    Start(scenes::Number(scenes::SceneId::Clock), touch);
    game = Game13::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->drugObjects.size(), 1u);
    Frames(30);  // the numeral grows in
  }
  // Finds a seat by the numeral it is named after, such as "6". The result is null when no seat
  // has that name, and callers use it unchecked.
  engine::Transform* Seat(const std::string& name) const {
    for (const auto& p : game->placeTransforms)
      if (p->object().name == name) return p.Get();
    return nullptr;
  }
  Game13::SceneController* game = nullptr;
};

TEST_F(ClockTest, TheNumeralLeavesItsPlateAndChangesItsSeatsPicture) {
  playtest::Finger finger(world().input, false, 0);
  // Held in a variable because the next numeral is appended as soon as this one is seated; from
  // then on back() is "2".
  const auto numeral = game->drugObjects.back();
  EXPECT_EQ(numeral->transform->object().name, "1");
  // Held separately from the controller's field, so the checks at the end still look at this
  // plate.
  const engine::Ref<engine::Transform> plate = game->drugObjectBack;
  ASSERT_TRUE(plate);
  // Without a parent in common, dragging the numeral cannot carry the plate along.
  EXPECT_EQ(plate->parent(), nullptr) << "a grown numeral has left its plate";
  engine::Transform* seat = Seat("1");
  // The picture that changes belongs to the seat's parent, not to the seat itself.
  auto* picture = seat->parent()->object().Get<engine::SpriteRenderer>();
  const engine::SpritePtr empty = picture->sprite;
  const engine::Vec3 home = numeral->startPosition;
  Drag(finger, home, seat->position());
  ASSERT_TRUE(FramesUntil([&] { return !numeral->active; }, 3));
  EXPECT_EQ(game->drugObjects.size(), 2u) << "the next numeral comes at once";
  EXPECT_EQ(game->drugObjects.back()->transform->object().name, "2");
  Frames(30);
  EXPECT_NE(picture->sprite, empty);
  EXPECT_NEAR(numeral->transform->localScale.x, seat->localScale.x, 1e-3f);
  EXPECT_LT(glm::distance(numeral->transform->position(), seat->position()), 0.05f);
  EXPECT_LT(glm::distance(plate->position(), home), 0.05f) << "the plate stayed where the numeral came";
  // The plate has shrunk to nothing on the spot, so its position and its scale are checked
  // separately.
  EXPECT_NEAR(plate->localScale.x, 0, 1e-3f);
}

TEST_F(ClockTest, ThePlatesHangOnTheBareWallBesideTheClock) {
  // The classroom's window with its sill, the little table and the bookshelf, as the backdrop draws them.
  const std::array<DrawnBox, 3> furniture{{{{-14.9f, 0}, {-8.9f, 6.2f}},  //
                                           {{-13.6f, -5.2f}, {-9.2f, -1.1f}},
                                           {{10.2f, -5.2f}, {15.8f, 3.8f}}}};
  const engine::Object* face = world().Find("clock/face");
  ASSERT_NE(face, nullptr);
  const DrawnBox rim = DrawnBox::Of(*face);
  const engine::Vec2 middle = (rim.min + rim.max) * 0.5f;
  // Half the drawn width: the clock is treated as a circle around the middle of its box.
  const float radius = (rim.max.x - rim.min.x) * 0.5f;
  // A plate stays where its numeral grew in: the same box at every spawn place.
  const DrawnBox plate = DrawnBox::Of(game->drugObjectBack->object());
  const engine::Vec2 half = (plate.max - plate.min) * 0.5f;
  // Without this a tiny plate would pass each clearance check below.
  ASSERT_GT(half.x, 1.2f) << "a plate large enough to read";
  for (const auto& spawn : game->spawnPlaces) {
    const engine::Vec2 at(spawn->position());
    const DrawnBox box{at - half, at + half};
    EXPECT_TRUE(box.Inside({12, 7.2f})) << box;
    for (const DrawnBox& thing : furniture) EXPECT_FALSE(box.Overlaps(thing)) << box << " over " << thing;
    // The clamp gives the point of the box closest to the clock's middle. For a middle of (0, 0)
    // and a box from (3, -1) to (5, 1) that is (3, 0), at distance 3, which clears a radius of 2.5
    // but not one of 3.5. A middle inside the box gives distance 0 and fails.
    const engine::Vec2 nearest = glm::clamp(middle, box.min, box.max);
    EXPECT_GT(glm::distance(nearest, middle), radius) << box << " over the clock";
  }
}

TEST_F(ClockTest, ANumeralOnAnotherSeatGoesBack) {
  playtest::Finger finger(world().input, false, 0);
  const auto numeral = game->drugObjects.back();
  const engine::Vec3 home = numeral->startPosition;
  Drag(finger, home, Seat("6")->position());
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(numeral->transform->position(), home) < 0.05f; }, 6));
  EXPECT_TRUE(numeral->active);
  // The next numeral comes only after a right drop, so the list still holds just this one.
  EXPECT_EQ(game->drugObjects.size(), 1u);
  EXPECT_EQ(game->Level(), 1);
}

TEST_F(ClockTest, TwelveNumeralsInTheirOrderThenTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  for (int n = 1; n <= 12; ++n) {
    // Tested before each numeral, so a celebration that starts early fails at the numeral it came
    // before.
    ASSERT_FALSE(game->partyTransform->object().activeSelf());
    const auto numeral = game->drugObjects.back();
    ASSERT_EQ(numeral->transform->object().name, std::to_string(n));
    Drag(finger, numeral->transform->position(), Seat(std::to_string(n))->position());
    ASSERT_TRUE(FramesUntil([&] { return !numeral->active; }, 3));
    // Lets the next numeral grow before it is picked up. After the twelfth, these frames are also
    // the time the celebration has to switch on, since it is checked below without a wait.
    Frames(25);
  }
  // Twelve and not thirteen: seating the last numeral appends no other.
  EXPECT_EQ(game->drugObjects.size(), 12u);
  // An entry counts only if its name matches and its clip is set; a name without a clip fails.
  const auto& words = world().Find("Voice")->Get<kivro::AudioSpellData>()->spellData;
  for (const auto& numeral : game->drugObjects)
    EXPECT_TRUE(std::ranges::any_of(
        words, [&](const kivro::SpellIteam& w) { return w.name == numeral->transform->object().name && w.audioClip; }))
        << "a recording for " << numeral->transform->object().name;
  // All seats are checked again at the end, so a numeral moved by a later placement is noticed.
  for (const auto& numeral : game->drugObjects)
    EXPECT_LT(glm::distance(numeral->transform->position(), Seat(numeral->transform->object().name)->position()),
              0.05f);
  EXPECT_TRUE(game->partyTransform->object().activeSelf());
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

// Growing and settling on the seat both set the numeral's scale. The grab comes while the first
// still runs, and the seat's size must win.
TEST_F(ClockTest, AGrabDuringTheGrowInStillEndsOnTheSeatAtTheSeatsSize) {
  runtime.reset();
  // Not through StartGame, which waits thirty frames and would hand over a numeral already grown.
  Start(scenes::Number(scenes::SceneId::Clock), true);
  game = Game13::SceneController::instance.Get();
  playtest::Finger finger(world().input, true, 1);
  Frames(12);  // half grown, still on its plate
  const auto numeral = game->drugObjects.back();
  Drag(finger, numeral->transform->position(), Seat("1")->position(), 6);
  ASSERT_TRUE(FramesUntil([&] { return !numeral->active; }, 3));
  // Long enough for any growth left over from the start to run out; if it still acted on the
  // numeral, the scale would differ from the seat's.
  Frames(40);
  EXPECT_NEAR(numeral->transform->localScale.x, Seat("1")->localScale.x, 1e-3f);
  EXPECT_EQ(game->Level(), 2);
}

}  // namespace
