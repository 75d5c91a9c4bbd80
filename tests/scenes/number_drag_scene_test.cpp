// The underwater number drag scenes played by pointer drags alone: a card dropped on a wrong place
// goes back to its slot, each card dropped on its place is taken, every level is built once and
// the last ends in the celebration; by mouse and by touch.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/celebration.h"
#include "games/numbers_puzzles_cards/number_drag/number_drag.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using scenes::SceneId;

struct DragScene {
  SceneId scene;
  int levels;
};

class NumberDragTest : public SceneTestOf<::testing::TestWithParam<std::tuple<DragScene, bool>>> {
 protected:
  void SetUp() override { Start(scenes::Number(std::get<0>(GetParam()).scene), std::get<1>(GetParam())); }
  Underwater::NumberDragFlow* Game() { return Underwater::NumberDragFlow::current.Get(); }
  /// The cards still to place and, for each, its place (by the hint's pairs) and a wrong one.
  struct Pair {
    engine::Transform* card;
    engine::Transform* place;
    engine::Transform* wrong;
  };
  std::vector<Pair> Open() {
    std::vector<Pair> out;
    auto* hand = world().FindObjectOfType<kivro::HowToPlayControl>();
    if (hand == nullptr) return out;
    for (const auto& step : hand->showingItems) {
      if (!step.start || !step.end || !step.action || !step.action()) continue;
      engine::Transform* wrong = nullptr;
      for (const auto& other : *Game()->placeObjects)
        if (other->Transform() && other->Transform().Get() != step.end.Get()) wrong = other->Transform().Get();
      out.push_back({step.start.Get(), step.end.Get(), wrong});
    }
    return out;
  }
  bool Ready() {
    auto* game = Game();
    if (game == nullptr || game->Ended()) return true;
    for (const auto& d : game->dragebleObjects)
      if (!d->transform || d->transform->localScale.x < 0.3f * 0.99f) return false;
    return !Open().empty();
  }
};

TEST_P(NumberDragTest, EveryLevelToTheCelebration) {
  const DragScene s = std::get<0>(GetParam());
  ASSERT_NE(Game(), nullptr);
  playtest::Finger finger(world().input, std::get<1>(GetParam()), 0);
  int drops = 0, levels = 0, lastLevel = 0;
  bool triedWrong = false;
  while (!Game()->Ended()) {
    ASSERT_TRUE(FramesUntil([&] { return Ready(); }, 10)) << "level " << Game()->Level();
    if (Game()->Ended()) break;
    if (Game()->Level() != lastLevel) {
      EXPECT_EQ(Game()->Level(), lastLevel + 1) << "each level is built once";
      lastLevel = Game()->Level();
      ++levels;
    }
    auto open = Open();
    ASSERT_FALSE(open.empty());
    Pair p = open.front();
    if (!triedWrong && p.wrong != nullptr) {
      // A wrong place: the card goes back to where it started (or, when the drag passed its own
      // place, it was taken there on the way).
      triedWrong = true;
      const engine::Vec3 start = p.card->position();
      Drag(finger, start, p.wrong->position());
      Frames(90);
      if (p.card->object().activeInHierarchy()) {
        EXPECT_GT(glm::distance(p.card->position(), p.wrong->position()), 0.5f) << "not taken by a wrong place";
        EXPECT_TRUE(glm::distance(p.card->position(), start) < 0.1f ||
                    glm::distance(p.card->position(), p.place->position()) < 0.1f)
            << p.card->position().x << "," << p.card->position().y << " start " << start.x << "," << start.y
            << " place " << p.place->position().x << "," << p.place->position().y << " wrong " << p.wrong->position().x
            << "," << p.wrong->position().y;
      }
      continue;
    }
    const int before = Game()->number;
    Drag(finger, p.card->position(), p.place->position());
    ASSERT_TRUE(
        FramesUntil([&] { return Game()->number < before || Game()->Level() != lastLevel || Game()->Ended(); }, 5))
        << "level " << Game()->Level();
    ++drops;
    ASSERT_LE(drops, 60);
  }
  EXPECT_EQ(levels, s.levels);
  EXPECT_TRUE(triedWrong);
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

// In the number row a placed card's pearl shows in its gap as bright as the others: drawn in
// front of the gap's shaded hollow, not behind it.
class NumberRowTest : public NumberDragTest {};

TEST_P(NumberRowTest, APlacedPearlIsDrawnInFrontOfItsGap) {
  playtest::Finger finger(world().input, std::get<1>(GetParam()), 0);
  ASSERT_TRUE(FramesUntil([&] { return Ready(); }, 10));
  const Pair p = Open().front();
  ASSERT_GT(p.place->childCount(), 0);
  engine::Object& pearl = p.place->GetChild(0).object();
  EXPECT_FALSE(pearl.activeSelf());
  Drag(finger, p.card->position(), p.place->position());
  ASSERT_TRUE(FramesUntil([&] { return pearl.activeSelf(); }, 3));
  const auto* gap = p.place->object().Get<engine::SpriteRenderer>();
  const auto* look = pearl.Get<engine::SpriteRenderer>();
  ASSERT_NE(gap, nullptr);
  ASSERT_NE(look, nullptr);
  EXPECT_GT(look->sortingOrder, gap->sortingOrder);
  for (const auto* numeral : pearl.GetAllInChildren<engine::SpriteRenderer>())
    EXPECT_GT(numeral->sortingOrder, gap->sortingOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, NumberDragTest,
    ::testing::Combine(::testing::Values(DragScene{SceneId::UnderwaterGame2, 5}, DragScene{SceneId::UnderwaterGame3, 6},
                                         DragScene{SceneId::UnderwaterGame4, 5}, DragScene{SceneId::UnderwaterGame8, 5},
                                         DragScene{SceneId::UnderwaterGame6, 5}, DragScene{SceneId::UnderwaterGame7, 5},
                                         DragScene{SceneId::UnderwaterGame10, 5}),
                       ::testing::Bool()));

INSTANTIATE_TEST_SUITE_P(Scene, NumberRowTest,
                         ::testing::Combine(::testing::Values(DragScene{SceneId::UnderwaterGame2, 5}),
                                            ::testing::Bool()));

}  // namespace
