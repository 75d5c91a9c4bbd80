// The animal jigsaws, built by the runtime and played by pointer events alone.
#include <gtest/gtest.h>

#include <memory>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "games/numbers_puzzles_cards/jigsaw/jigsaw_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/puzzles_cards/puzzles_cards.h"
#include "scenes/scene_ids.h"

namespace {

class JigsawSceneTest : public SceneTest {
 protected:
  void SetUp() override { Start(scenes::Number(scenes::SceneId::PuzzleAnimals)); }
};

// Pieces and places are paired by name, so passing a piece's name gives its slot. Places whose
// transform handle is empty are skipped, as reading a name through one would fail.
engine::Transform* SlotNamed(const Puzzle::Game1::SceneController& game, const std::string& name) {
  for (const auto& s : *game.placeObjects)
    if (s->Transform() && s->Transform()->name() == name) return s->Transform().Get();
  return nullptr;
}

// A piece becomes active when its flight has ended and it can be taken. An empty list gives false,
// so a wait can't end in the gap before a level's pieces exist.
bool AllActive(const Puzzle::Game1::SceneController& game) {
  if (game.dragebleObjects.empty()) return false;
  for (const auto& p : game.dragebleObjects)
    if (!p->active) return false;
  return true;
}

TEST_F(JigsawSceneTest, FourPicturesArePutTogetherByPointerToTheCelebration) {
  const auto games = world().FindObjectsOfType<Puzzle::Game1::SceneController>();
  ASSERT_EQ(games.size(), 1u);
  auto& game = *games.front();
  playtest::Finger finger(world().input, false, 0);

  // Until its flight ends a piece stays where it is, even when dragged.
  ASSERT_EQ(game.dragebleObjects.size(), 4u);
  // Dividing 1 by kFrame turns a time into a number of frames: a kFrame of 0.25 would give 4.
  Frames(static_cast<int>(1 / kFrame));  // grown in, not yet flown
  // The pieces overlap where they grow: the finger goes to one that is in front at its middle.
  std::shared_ptr<Puzzle::Game1::DragObject> early;
  for (const auto& piece : game.dragebleObjects) {
    const engine::Vec3 at = piece->transform->position();
    // The collider found at a piece's middle may belong to a neighbour lying over it. A press
    // there would reach the neighbour, so only a piece that is hit at its own middle is used; if
    // several are, the last one is kept.
    const engine::Collider2D* hit = engine::physics::OverlapPoint({at.x, at.y});
    if (hit != nullptr && &hit->transform() == piece->transform.Get()) early = piece;
  }
  ASSERT_NE(early, nullptr);
  ASSERT_FALSE(early->active);
  const engine::Vec3 before = early->transform->position();
  finger.Press(Screen(before));
  Frames(2);
  bool dragged = early->isDraging;
  // Pulls downwards in steps of 0.4, ending 4.8 below the start, far more than the 0.05 allowed
  // afterwards. The flag is gathered on every frame because a short grab might be over by the time
  // of the release.
  for (int i = 1; i <= 12; ++i) {
    finger.Move(Screen(before + engine::Vec3(0, -0.4f * static_cast<float>(i), 0)));
    Frames(1);
    dragged = dragged || early->isDraging;
  }
  finger.Release();
  Frames(1);
  EXPECT_FALSE(dragged) << "a piece still to fly is not taken by the finger";
  EXPECT_LT(glm::distance(early->transform->position(), before), 0.05f) << "it stayed where it was";
  // If the flight had ended meanwhile, the drag would have met a piece that may be taken, and the
  // two checks above would mean nothing.
  ASSERT_FALSE(early->active) << "the drag came before the flight";

  // A piece dropped on another piece's place goes back to its resting place.
  ASSERT_TRUE(FramesUntil([&] { return AllActive(game); }, 6));
  EXPECT_LT(glm::distance(early->transform->position(), early->startPosition), 0.05f) << "it flew to its place";
  const auto first = game.dragebleObjects[0];
  engine::Transform* wrong = SlotNamed(game, "2");
  ASSERT_NE(wrong, nullptr);
  Drag(finger, first->transform->position(), wrong->position());
  // The result of the wait is left unused, because the next check measures the same distance and
  // prints it when it is too large.
  FramesUntil([&] { return glm::distance(first->transform->position(), first->startPosition) < 0.05f; }, 5);
  EXPECT_LT(glm::distance(first->transform->position(), first->startPosition), 0.05f);
  // A piece on a wrong place must not count, so all four are still open when the levels begin.
  EXPECT_EQ(game.Remaining(), 4);

  for (int level = 0; level < 4; ++level) {
    // NextLevel runs one ahead of the picture being played: the loop's level 0 is ready when it
    // reads 1.
    ASSERT_TRUE(FramesUntil([&] { return game.NextLevel() == level + 1 && AllActive(game); }, 10)) << level;
    ASSERT_EQ(game.Remaining(), 4) << level;
    for (size_t k = 0; k < 4; ++k) {
      const auto piece = game.dragebleObjects[k];
      engine::Transform* slot = SlotNamed(game, piece->transform->name());
      ASSERT_NE(slot, nullptr);
      // Read before the drag, so the wait looks for a drop of exactly one, from 4 to 3 for the
      // first piece.
      const int open = game.Remaining();
      Drag(finger, piece->transform->position(), slot->position());
      EXPECT_TRUE(FramesUntil([&] { return game.Remaining() == open - 1; }, 3)) << level << " piece " << k;
      EXPECT_LT(glm::distance(piece->transform->position(), slot->position()), 0.05f) << "on its place";
    }
  }
  EXPECT_TRUE(FramesUntil([&] { return game.Ended(); }, 6));
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5))
      << "the celebration comes on";
}

}  // namespace

namespace {

// One row of test data: the scene to start, the number of pieces each of its pictures must have,
// and the backdrop name used to look up the furniture.
struct Jigsaw {
  scenes::SceneId scene;
  int pieces;
  const char* backdrop;
};

/// The jigsaws of four, six, eight and ten pieces: the scattered pieces lie apart from each other,
/// from the board's tray and from the room's furniture, on every screen shape, and each picture is
/// put together by pointer.
class LargerJigsawTest : public SceneTestOf<::testing::TestWithParam<Jigsaw>> {
 protected:
  void SetUp() override { Start(scenes::Number(GetParam().scene)); }
  struct Box {
    engine::Vec2 low, high;
    // The comparisons are strict, so boxes that only touch don't overlap: x ranges 0 to 2 and 2 to
    // 4 pass as apart.
    bool Overlaps(const Box& o) const {
      return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
  };
  // Works out the drawn rectangle from sprite size, world scale and pivot, where the pivot is a
  // fraction measured from the low corner. A 4 x 2 sprite at (1, 1) with pivot (0.5, 0.5) and
  // scale one spans (-1, 0) to (3, 2). Rotation is not taken into account.
  static Box BoxOf(const engine::Transform& t) {
    const auto* r = t.object().Get<engine::SpriteRenderer>();
    const engine::Vec2 size = r->sprite->size * engine::Vec2(t.lossyScale());
    const engine::Vec2 low = engine::Vec2(t.position()) - size * r->sprite->pivot;
    return {low, low + size};
  }
};

TEST_P(LargerJigsawTest, PiecesRestApartOnScreenAndEveryPictureIsPutTogether) {
  const auto [scene, count, backdrop] = GetParam();
  // The furniture depends on the backdrop alone, so its boxes are built once and serve all four
  // levels.
  std::vector<Box> furniture;
  for (const auto& [low, high] : scenes::JigsawFurniture(backdrop)) furniture.push_back({low, high});
  const auto games = world().FindObjectsOfType<Puzzle::Game1::SceneController>();
  ASSERT_EQ(games.size(), 1u);
  auto& game = *games.front();
  playtest::Finger finger(world().input, false, 0);
  for (int level = 0; level < 4; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return game.NextLevel() == level + 1 && AllActive(game); }, 10)) << level;
    ASSERT_EQ(game.Remaining(), count) << level;
    Frames(10);
    // Board and tray are measured anew on each level, after the pieces have come to rest.
    const Box board = BoxOf(game.bluredFigure->transform());
    engine::Object* frame = world().Find("Frame");
    ASSERT_NE(frame, nullptr);
    const Box tray = BoxOf(frame->transform());
    std::vector<Box> boxes;
    for (const auto& p : game.dragebleObjects) {
      const Box b = BoxOf(*p->transform);
      // Within 24 x 14.4 around the middle, which 4:3 and 21:9 screens both show.
      EXPECT_GE(b.low.x, -12.0f);
      EXPECT_LE(b.high.x, 12.0f);
      EXPECT_GE(b.low.y, -7.2f);
      EXPECT_LE(b.high.y, 7.2f);
      EXPECT_FALSE(b.Overlaps(board)) << "a scattered piece lies clear of the board";
      EXPECT_FALSE(b.Overlaps(tray)) << "and of its tray";
      for (const Box& f : furniture) EXPECT_FALSE(b.Overlaps(f)) << "and of the room's furniture";
      // Each box is held against those already stored, so every pair is compared once: the third
      // piece meets the first and second, and is then added itself.
      for (const Box& other : boxes) EXPECT_FALSE(b.Overlaps(other)) << "scattered pieces lie apart";
      boxes.push_back(b);
    }
    // Walks a copy of the list, since placing the last piece lets the game move on and replace its
    // own list while this loop is still running.
    for (const auto& piece : std::vector(game.dragebleObjects)) {
      engine::Transform* slot = SlotNamed(game, piece->transform->name());
      ASSERT_NE(slot, nullptr);
      const int open = game.Remaining();
      Drag(finger, piece->transform->position(), slot->position());
      EXPECT_TRUE(FramesUntil([&] { return game.Remaining() == open - 1; }, 3)) << level;
    }
  }
  EXPECT_TRUE(FramesUntil([&] { return game.Ended(); }, 6));
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

// The piece count in a row must match its scene, as it is compared with Remaining at the start of
// each level.
INSTANTIATE_TEST_SUITE_P(FourSixEightTen, LargerJigsawTest,
                         ::testing::Values(Jigsaw{scenes::SceneId::PuzzleSpace, 4, "space"},
                                           Jigsaw{scenes::SceneId::PuzzleVehicles, 4, "park"},
                                           Jigsaw{scenes::SceneId::PuzzleUnderwater, 4, "reef"},
                                           Jigsaw{scenes::SceneId::PuzzleProfessions, 4, "classroom"},
                                           Jigsaw{scenes::SceneId::PuzzleSix, 6, "toyroom"},
                                           Jigsaw{scenes::SceneId::PuzzleEight, 8, "bedroom"},
                                           Jigsaw{scenes::SceneId::PuzzleTen, 10, "toyroom"}));

}  // namespace
