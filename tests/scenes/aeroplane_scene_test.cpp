// The aeroplane scene, played by pointer events alone: four sets of three colours, then the flight.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/classic/aeroplane/aeroplane_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

// Plays the aeroplane scene with a simulated finger and watches the controller's public state.
// Pieces wait in parentObjects and belong to the window in hidenObjects with the same objectType;
// numberSet counts the windows of the current set that are still open. A test waits until Grown
// holds, drags a piece to its window and then steps frames until the state has changed or a time
// limit passes. When three are seated the controller puts up the next set, and after the fourth
// set the aeroplane leaves. The lists change during play, so tests work on copies of them.
class AeroplaneTest : public SceneTest {
 protected:
  void SetUp() override {
    Start(scenes::Number(scenes::SceneId::Aeroplane));
    // The instance is held by the base controller's type; the cast gives null if the scene started
    // with another controller, and the test stops here.
    game = dynamic_cast<Game3::SceneController*>(Game1::SceneController::instance.Get());
    ASSERT_NE(game, nullptr);
  }
  engine::Transform* WindowOf(const Game1::ParentObject& piece) const {
    for (const auto& h : game->hidenObjects)
      if (h->objectType == piece.objectType) return h->transform().Get();
    return nullptr;
  }
  bool Grown() const {
    // During a change of sets the list may hold another number of pieces, which must not count as
    // ready.
    if (game->parentObjects.size() != 3) return false;
    // Pieces grow in from small; 0.01 short of full size is near enough.
    for (const auto& p : game->parentObjects)
      if (p->transform->localScale.x < game->parentSize - 0.01f) return false;
    return true;
  }
  Game3::SceneController* game = nullptr;
};

TEST_F(AeroplaneTest, FourSetsOfColoursGoIntoTheWindowsAndThePlaneFliesOff) {
  playtest::Finger finger(world().input, false, 0);
  const float planeX = game->Playn->position().x;
  std::set<std::string> seen;
  for (int set = 0; set < 4; ++set) {
    // Both conditions are needed: the count may be back at 3 while the new pieces are still
    // growing.
    ASSERT_TRUE(FramesUntil([&] { return game->numberSet == 3 && Grown(); }, 10)) << "set " << set;
    // A copy, because the controller puts the next set into its own list while this loop still
    // needs the current one.
    const auto pieces = game->parentObjects;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const auto& piece = pieces[k];
      if (auto* r = piece->transform->object().Get<engine::SpriteRenderer>()) {
        seen.insert(r->sprite->name);
        // "…/traveller-red.1.sticker" wears red, and says so when it is seated.
        EXPECT_TRUE(SaysWord(piece->transform->object(), WordOfPicture(r->sprite->name, "traveller-")))
            << "set " << set;
      }
      engine::Transform* window = WindowOf(*piece);
      ASSERT_NE(window, nullptr);
      // Read before the drag, so that the check asks for one window fewer, whichever piece this
      // is.
      const int open = game->numberSet;
      Drag(finger, piece->transform->position(), window->position());
      EXPECT_TRUE(FramesUntil([&] { return game->numberSet == open - 1; }, 3)) << "set " << set << " piece " << k;
      // The last piece is left out: seating it completes the set, and the scene moves on.
      if (k + 1 < pieces.size()) {
        // The placed passenger grows and vanishes; the others stay where they are.
        EXPECT_TRUE(FramesUntil([&] { return piece->transform->localScale.x < 0.01f; }, 3));
        EXPECT_GT(pieces[k + 1]->transform->localScale.x, 0.5f);
      }
    }
  }
  // Four sets of three with no picture shown twice. The set collapses repeats, so one would leave
  // fewer than 12.
  EXPECT_EQ(seen.size(), 12u) << "every set shows new passengers";
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5))
      << "the celebration comes on";
  Frames(30);
  EXPECT_GT(game->Playn->position().x, planeX + 3) << "flies off to the right";
  // It leaves full: a passenger of the last set sits in each window and flies with the aeroplane.
  engine::Transform* seated = game->Playn->Find("Passengers");
  ASSERT_NE(seated, nullptr);
  EXPECT_TRUE(seated->object().activeInHierarchy());
  ASSERT_EQ(seated->childCount(), 3);
  for (int k = 0; k < 3; ++k) {
    const engine::Transform& passenger = seated->GetChild(k);
    // The window's point as the scene set it, carried along by the flight.
    const engine::Vec3 window = game->hidenObjectsTransforms[static_cast<size_t>(k)]->position() +
                                engine::Vec3(game->Playn->position().x - planeX, 0, 0);
    EXPECT_NEAR(passenger.position().x, window.x, 0.2f) << k;
    EXPECT_NEAR(passenger.position().y, window.y, 0.2f) << k;
    EXPECT_GT(passenger.lossyScale().x, 0.8f) << k << " grown in";
  }
  // After the last seating the count is back at 3, although no more passengers come.
  EXPECT_EQ(game->numberSet, 3) << "no further set";
}

TEST_F(AeroplaneTest, WaitingPassengersStandWholeAndApartBelowThePlaneOnEveryScreen) {
  const auto* plane = game->Playn->object().Get<engine::SpriteRenderer>();
  ASSERT_NE(plane, nullptr);
  engine::Vec2 planeLow, planeHigh;
  ASSERT_TRUE(plane->Bounds(planeLow, planeHigh));
  ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 10));
  std::vector<DrawnBox> boxes;
  for (const auto& piece : game->parentObjects) {
    const DrawnBox box = DrawnBox::Of(piece->transform->object());
    // Within 24 x 14.4 around the middle, which 4:3 and 21:9 screens both show; the back button
    // sits in a corner outside it.
    EXPECT_TRUE(box.Inside({12, 7.2f})) << box;
    // A face picture is about square, as the check on the window below shows, so a box clearly
    // taller than wide is a whole figure.
    EXPECT_GT(box.Height(), 1.1f * (box.max.x - box.min.x)) << "a whole cub stands there, not a head: " << box;
    EXPECT_LT(box.max.y, planeLow.y) << "below the aeroplane and its wing";
    // Compared with the boxes gathered so far, which covers each pair once.
    for (const DrawnBox& other : boxes) EXPECT_FALSE(box.Overlaps(other)) << box << " and " << other;
    boxes.push_back(box);
    // Its window shows its face alone, which fits the glass.
    const engine::Transform* window = WindowOf(*piece);
    ASSERT_NE(window, nullptr);
    const auto* face = window->object().Get<engine::SpriteRenderer>();
    const auto* whole = piece->transform->object().Get<engine::SpriteRenderer>();
    ASSERT_TRUE(face != nullptr && whole != nullptr && face->sprite && whole->sprite);
    // Window and piece belong together by type but must show different pictures.
    EXPECT_NE(face->sprite, whole->sprite);
    EXPECT_NEAR(face->sprite->size.x, face->sprite->size.y, 0.05f) << face->sprite->name;
  }
  EXPECT_EQ(boxes.size(), 3u);
}

}  // namespace

TEST_F(AeroplaneTest, AFilledWindowShowsItsPassengerInFullColourAndTheEmptyOnesStayFaint) {
  playtest::Finger finger(world().input, false, 0);
  ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 10));
  const auto pieces = game->parentObjects;
  // Reads the renderer's colour afresh on each call, so it can be used before and after the drag.
  auto alpha = [](engine::Transform* window) { return window->object().Get<engine::SpriteRenderer>()->color.a; };
  // Stops before the last piece, since filling the third window would end the set and replace what
  // is compared here. Each round also needs a next piece to look at.
  for (size_t k = 0; k + 1 < pieces.size(); ++k) {
    engine::Transform* window = WindowOf(*pieces[k]);
    ASSERT_NE(window, nullptr);
    EXPECT_LT(alpha(window), 0.75f) << "an empty window shows its colour faintly";
    Drag(finger, pieces[k]->transform->position(), window->position());
    // Waits until the dragged piece has shrunk away, so that the window is judged once the seating
    // is over.
    ASSERT_TRUE(FramesUntil([&] { return pieces[k]->transform->localScale.x < 0.01f; }, 3));
    EXPECT_EQ(alpha(window), 1.0f) << "piece " << k << ": the filled window looks filled";
    EXPECT_LT(alpha(WindowOf(*pieces[k + 1])), 0.75f) << "the next one is still empty";
  }
}
