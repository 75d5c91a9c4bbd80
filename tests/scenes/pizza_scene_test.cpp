// The pizza scene, played by pointer events alone: wrong drops, two fingers at once, the end.
#include <gtest/gtest.h>

#include "framework/celebration.h"
#include "games/classic/pizza/pizza_game.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"
#include "shell/audio_spell.h"

namespace {

// The tests move toppings from Tiles() to the places that are children of `level`, matching the
// two by object name. A topping counts as placed once its parent is the pizza, which is what
// OnPizza reads. NumberChilds runs one below the number of toppings still open: 7 with all eight
// open, 5 after two are placed, 0 with one left. The expected counts in the tests all follow from
// that.
class PizzaTest : public SceneTest {
 protected:
  void SetUp() override { StartPizza(false); }
  void StartPizza(bool touch) {
    Start(scenes::Number(scenes::SceneId::Pizza), touch);
    game = Game7::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    // Later tests rely on the eight toppings, for example by taking Tiles()[5] directly.
    ASSERT_EQ(game->Tiles().size(), 8u);
  }
  /// The place on the pizza named like `tile`, or, with `other`, a place of another name.
  engine::Transform* PlaceOf(const Game7::TileObject& tile, bool other = false) const {
    for (int k = 0; k < game->level->childCount(); ++k) {
      engine::Transform& p = game->level->GetChild(k);
      // The comparison with `other` flips the test: false returns the first place with the
      // topping's name, true the first with a different name. Without a match the result is null.
      if ((p.object().name == tile.transform->object().name) != other) return &p;
    }
    return nullptr;
  }
  bool OnPizza(const Game7::TileObject& tile) const { return tile.transform->parent() == game->pizza.Get(); }
  Game7::SceneController* game = nullptr;
};

TEST_F(PizzaTest, EveryToppingHasItsPlaceAndItsSpokenName) {
  std::vector<kivro::SpellIteam> recordings;
  // Recordings are gathered from every AudioSpellData in the scene, so it doesn't matter which of
  // them holds a topping's name.
  for (const auto* data : world().FindObjectsOfType<kivro::AudioSpellData>())
    recordings.insert(recordings.end(), data->spellData.begin(), data->spellData.end());
  for (const auto& tile : game->Tiles()) {
    ASSERT_NE(PlaceOf(*tile), nullptr) << tile->transform->object().name;
    const std::string& name = tile->transform->object().name;
    bool spoken = false;
    // An entry with the right name but no clip doesn't count as spoken.
    for (const auto& item : recordings) spoken = spoken || (item.name == name && item.audioClip);
    EXPECT_TRUE(spoken) << name << " has a recording";
  }
}

TEST_F(PizzaTest, AWrongPlaceSendsTheToppingHomeAndCountsNothing) {
  playtest::Finger finger(world().input, false, 0);
  const auto tile = game->Tiles()[0];
  const engine::Vec3 home = tile->startPosition;
  Drag(finger, tile->transform->position(), PlaceOf(*tile, true)->position());
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(tile->transform->position(), home) < 0.05f; }, 5));
  EXPECT_FALSE(OnPizza(*tile));
  EXPECT_EQ(game->NumberChilds(), 7);
}

TEST_F(PizzaTest, TwoFingersPlaceTwoToppingsAtOnceAndEachCountsOnce) {
  runtime.reset();
  StartPizza(true);
  const auto first = game->Tiles()[0], second = game->Tiles()[5];
  const engine::Vec3 fromA = first->transform->position(), toA = PlaceOf(*first)->position();
  const engine::Vec3 fromB = second->transform->position(), toB = PlaceOf(*second)->position();
  DragTogether(fromA, toA, fromB, toB);
  EXPECT_TRUE(FramesUntil([&] { return OnPizza(*first) && OnPizza(*second); }, 5));
  // Both toppings are already on the pizza; the extra frames give a late second count time to show
  // before the total is checked.
  Frames(30);
  EXPECT_EQ(game->NumberChilds(), 5);
}

TEST_F(PizzaTest, TheLastToppingRollsThePizzaAwayToTheCelebration) {
  playtest::Finger finger(world().input, false, 0);
  const auto tiles = game->Tiles();
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Runs from the back, index 7 down to 0, so the game can't depend on list order.
    const auto& tile = tiles[tiles.size() - 1 - i];  // any order will do
    Drag(finger, tile->transform->position(), PlaceOf(*tile)->position());
    ASSERT_TRUE(FramesUntil([&] { return OnPizza(*tile); }, 5)) << tile->transform->object().name;
    if (i + 1 < tiles.size()) {
      // After the first topping this expects 8 - 2 - 0 = 6, and after the seventh 8 - 2 - 6 = 0,
      // with the party still hidden.
      EXPECT_EQ(game->NumberChilds(), static_cast<int>(tiles.size() - 2 - i));
      EXPECT_FALSE(game->party->object().activeSelf());
    }
    // Dragging a placed topping again changes nothing.
    const engine::Vec3 placed = tile->transform->position();
    // The last topping travels with its parent, the pizza, so the check that it stays put can't
    // apply to it.
    if (i + 1 == tiles.size()) break;  // the pizza is rolling away with it
    // Pulls the placed topping 3 units to the right; it may end at most 0.3 from where it lay.
    Drag(finger, placed, placed + engine::Vec3(3, 0, 0));
    EXPECT_LT(glm::distance(tile->transform->position(), placed), 0.3f) << "stays on the pizza";
  }
  EXPECT_TRUE(game->party->object().activeSelf());
  EXPECT_FALSE(game->level->object().activeSelf());
  EXPECT_TRUE(game->Rolling());
  const float startX = game->pizza->position().x;
  Frames(60);
  EXPECT_LT(game->pizza->position().x, startX - 5) << "rolls to the left";
  // All eight toppings, and nothing else, are children of the pizza as it rolls.
  EXPECT_EQ(game->pizza->childCount(), 8);
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

}  // namespace
