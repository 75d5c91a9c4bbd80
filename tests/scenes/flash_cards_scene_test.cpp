// The flash-card scenes played by pointer events alone: the deck is laid out one card at a time,
// each turned face up without mirroring, then two rounds of five large cards go onto their
// pictures; every card settles at the size of the picture on its place.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/celebration.h"
#include "games/numbers_puzzles_cards/flash_cards/flash_cards_game.h"
#include "playtest/fingers.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"

namespace {

using FlashCards::SceneController;
using scenes::SceneId;

// Plays a flash-card scene from the deck of ten through two rounds of five, with the scene and the
// kind of pointer taken from the parameter. Cards and places are paired by object name, and
// PlaceOf gives the drop target for a card. Remaining tells that a drop was accepted, RoundsPhase
// and Level tell which stage is running, and Settled compares a card's scale with the size it
// should come to rest at. A deck card may be dragged only once it has become active.
class FlashCardsTest : public SceneTestOf<::testing::TestWithParam<std::tuple<SceneId, bool>>> {
 protected:
  void SetUp() override { Start(scenes::Number(std::get<0>(GetParam())), std::get<1>(GetParam())); }
  // Null when no place bears the card's name; empty entries in places are passed over.
  static engine::Transform* PlaceOf(const SceneController& game, const engine::Transform& card) {
    for (const auto& p : game.places)
      if (p && p->name() == card.name()) return p.Get();
    return nullptr;
  }
  static const engine::SpritePtr& SpriteOf(const engine::Transform& t) {
    return t.object().Get<engine::SpriteRenderer>()->sprite;
  }
  bool Settled(const engine::Transform& card, float scale) { return std::abs(card.localScale.x - scale) < 0.01f; }
};

TEST_P(FlashCardsTest, DeckThenTwoRoundsToTheCelebration) {
  const auto games = world().FindObjectsOfType<SceneController>();
  ASSERT_EQ(games.size(), 1u);
  SceneController& game = *games.front();
  playtest::Finger finger(world().input, std::get<1>(GetParam()), 0);

  const engine::Object* backdrop = world().Find("Backdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->transform().parent(), &engine::Camera::main()->transform())
      << "the backdrop goes with the camera";
  ASSERT_EQ(game.Cards().size(), 10u);
  ASSERT_EQ(game.places.size(), 10u);
  for (size_t k = 1; k < 10; ++k) EXPECT_FALSE(game.Cards()[k]->active) << "only the top card can be taken";

  // A card dropped on another card's place goes back to the deck.
  const auto top = game.Cards()[0];
  // The card has to reach full size before it is gripped, and the frames after that give it time
  // to turn over.
  ASSERT_TRUE(FramesUntil([&] { return Settled(*top->transform, 1); }, 2));
  Frames(30);
  engine::Transform* other = nullptr;
  // This rests on the top card having another name, as a drop on its own place would be accepted.
  for (const auto& p : game.places)
    if (p->name() == "5") other = p.Get();
  ASSERT_NE(other, nullptr);
  Drag(finger, top->transform->position(), other->position());
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(top->transform->position(), top->startPosition) < 0.05f; }, 3));
  EXPECT_EQ(game.Remaining(), 10);

  for (size_t k = 0; k < 10; ++k) {
    const auto card = game.Cards()[k];
    // The next card is released a moment after the last one lands, so each pass begins by waiting
    // for it.
    ASSERT_TRUE(FramesUntil([&] { return card->active; }, 3)) << k;
    Frames(25);  // the turn takes about 0.73 s
    engine::Transform& t = *card->transform;
    // Cards and hiden_obj run in the same order, so the index alone pairs a card with its face.
    EXPECT_EQ(SpriteOf(t), SpriteOf(*game.hiden_obj[k])) << "card " << k << " shows its face";
    // A card seen from behind has its right axis near x = -1; 0.9 allows a tilt of about 25
    // degrees.
    EXPECT_GT(t.right().x, 0.9f) << "card " << k << " faces the child, not mirrored";
    engine::Transform* place = PlaceOf(game, t);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(SpriteOf(*place), SpriteOf(t)) << "its place shows the same picture";
    Drag(finger, t.position(), place->position());
    // Remaining runs from 9 after the first card to 0 after the tenth.
    ASSERT_TRUE(FramesUntil([&] { return game.Remaining() == 9 - static_cast<int>(k); }, 2)) << k;
    EXPECT_TRUE(FramesUntil([&] { return Settled(t, 1); }, 2)) << "card " << k << " settles at its place's size";
    if (k + 1 < 10) EXPECT_FALSE(game.Cards()[k + 1]->active) << "the next card waits a moment";
  }

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(FramesUntil(
        [&] {
          // The deck is level 1, so the rounds are levels 2 and 3. The size is tested before
          // Cards()[4] is read, and that last card at full scale shows that the round has been
          // dealt.
          return game.RoundsPhase() && game.Level() == 2 + round && game.Cards().size() == 5 &&
                 Settled(*game.Cards()[4]->transform, game.secondSpawnPlace[4]->localScale.x);
        },
        8))
        << round;
    for (size_t k = 0; k < 5; ++k) {
      engine::Transform& t = *game.Cards()[k]->transform;
      engine::Vec2 lo, hi;
      ASSERT_TRUE(t.object().Get<engine::SpriteRenderer>()->Bounds(lo, hi));
      EXPECT_GE(hi.x - lo.x, 3.0f) << "a round's card is large for a small finger";
      engine::Transform* place = PlaceOf(game, t);
      ASSERT_NE(place, nullptr);
      EXPECT_EQ(SpriteOf(*place), SpriteOf(t));
      Drag(finger, t.position(), place->position());
      ASSERT_TRUE(FramesUntil([&] { return game.Remaining() == 4 - static_cast<int>(k); }, 2)) << round << " " << k;
      // The place's world scale is the measure, because it includes the scale of the place's
      // parents, which localScale would leave out.
      EXPECT_TRUE(FramesUntil([&] { return Settled(t, place->lossyScale().x); }, 2))
          << "a round's card settles at the size of the picture on its place";
    }
  }
  EXPECT_TRUE(FramesUntil([&] { return game.Ended(); }, 5));
  // A round built twice would have pushed the level past 3.
  EXPECT_EQ(game.Level(), 3) << "each round was built once";
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

// FlashFruits runs with both mouse and touch, and every other scene with one of them, which keeps
// the suite short while both inputs are used.
INSTANTIATE_TEST_SUITE_P(
    Scenes, FlashCardsTest,
    ::testing::Values(std::tuple{SceneId::FlashFruits, false}, std::tuple{SceneId::FlashFruits, true},
                      std::tuple{SceneId::FlashAnimals, false}, std::tuple{SceneId::FlashColours, false},
                      std::tuple{SceneId::FlashShapes, true}, std::tuple{SceneId::FlashInstruments, false},
                      std::tuple{SceneId::FlashToys, false}, std::tuple{SceneId::FlashVehicles, true},
                      std::tuple{SceneId::FlashFood, false}, std::tuple{SceneId::FlashVegetables, false},
                      std::tuple{SceneId::FlashSpace, true}));

}  // namespace
