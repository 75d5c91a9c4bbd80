// The eight animal-house scenes, played by pointer events alone: every pair goes home, each
// animal counts once, and the houses keep what the scene gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/render.h"
#include "engine/resources.h"
#include "framework/celebration.h"
#include "games/classic/animal_houses/animal_houses_game.h"
#include "games/classic/animal_houses/skin.h"
#include "scene_fixture.h"
#include "scenes/scene_ids.h"
#include "shell/audio_spell.h"

namespace {

/// Where a press grabs an animal: above its feet, in its body.
constexpr engine::Vec3 Body{0, 1.2f, 0};

// Plays the animal-house scenes with one or two simulated fingers and follows the controller's
// counters. An animal and its house share an object name, "0" or "1", by which PlaceOf pairs them;
// SetNumber counts the animals still to bring home and Level goes up when both are there.
// PlayLevel is the common path: wait until the animals are grown, drag them home one after the
// other, wait for the next level. The parameterised tests run on all eight scenes, and the later
// fixture looks at what is special to single ones. The controller replaces its list of animals
// between levels, so tests hold copies or references taken beforehand.
class AnimalHousesTest : public SceneTestOf<::testing::TestWithParam<int>> {
 protected:
  void StartHouses(int scene, bool touch = false) {
    Start(scene, touch);
    game = Game14::SceneController::instance.Get();
    ASSERT_NE(game, nullptr);
    // A failed ASSERT in this helper returns from the helper alone; the test that called it goes
    // on.
    ASSERT_EQ(game->drugObjects.size(), 2u);
  }
  engine::Transform* PlaceOf(const Game6::DrugObject& animal, bool other = false) const {
    // With `other` set the comparison is turned round: for animal "0" it finds the place "1". Null
    // if no place fits.
    for (const auto& p : game->placeTransforms)
      if ((p->object().name == animal.transform->object().name) != other) return p.Get();
    return nullptr;
  }
  bool Grown() const {
    // An empty list counts as grown, so callers that need animals check the number themselves.
    for (const auto& d : game->drugObjects)
      if (d->transform->localScale.x < 0.99f) return false;
    return true;
  }
  /// Drags each animal of the running level to its house and waits for the next level.
  void PlayLevel(playtest::Finger& finger) {
    ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 3));
    // The next level puts new animals into the controller's list, so the loop runs over a copy.
    const auto animals = game->drugObjects;
    const int level = game->Level();
    for (size_t k = 0; k < animals.size(); ++k) {
      const auto& animal = animals[k];
      const int before = game->SetNumber();
      // Grabbed and dropped at the same height above the feet, so the animal's feet end up at the
      // place itself.
      Drag(finger, animal->transform->position() + Body, PlaceOf(*animal)->position() + Body);
      // The second condition is for the last animal: with one left, the next level may set the
      // count straight back to 2, and a drop below 1 would never be seen.
      ASSERT_TRUE(FramesUntil([&] { return game->SetNumber() < before || game->Level() > level; }, 4))
          << "animal " << animal->transform->object().name << " of level " << level;
      if (k + 1 < animals.size()) EXPECT_EQ(game->SetNumber(), before - 1);
    }
    ASSERT_TRUE(FramesUntil([&] { return game->Level() > level; }, 4));
  }
  Game14::SceneController* game = nullptr;
};

TEST_P(AnimalHousesTest, ThreePairsGoHomeFromDifferentSpawnPointsAndTheCelebrationFollows) {
  StartHouses(GetParam());
  playtest::Finger finger(world().input, false, 0);
  const engine::Vec3 spawn0 = game->spawnPlaces[0]->position(), spawn1 = game->spawnPlaces[1]->position();
  for (int level = 0; level < 3; ++level) {
    ASSERT_EQ(game->drugObjects.size(), 2u);
    ASSERT_EQ(game->SetNumber(), 2);
    const engine::Vec3 a = game->drugObjects[0]->startPosition, b = game->drugObjects[1]->startPosition;
    // Either animal may get either spawn point, but not both the same one.
    EXPECT_TRUE((glm::distance(a, spawn0) < 0.01f && glm::distance(b, spawn1) < 0.01f) ||
                (glm::distance(a, spawn1) < 0.01f && glm::distance(b, spawn0) < 0.01f));
    EXPECT_EQ(game->drugObjects[0]->transform->object().name, "0");
    EXPECT_EQ(game->drugObjects[1]->transform->object().name, "1");
    PlayLevel(finger);
  }
  EXPECT_TRUE(game->Ended());
  // Three levels are played from 1, and the step after the third makes 4, one past the last real
  // pair.
  EXPECT_EQ(game->Level(), 4) << "the empty set is taken too";
  EXPECT_TRUE(game->partyTransform->object().activeSelf());
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5));
}

TEST_P(AnimalHousesTest, TheOtherHouseSendsTheAnimalBackAndCountsNothing) {
  StartHouses(GetParam());
  playtest::Finger finger(world().input, false, 0);
  ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 3));
  const auto animal = game->drugObjects[0];
  const engine::Vec3 home = animal->startPosition;
  const engine::Vec3 wrong = PlaceOf(*animal, true)->position();
  // Up over the middle first, so that the way does not pass the animal's own house.
  const std::vector<engine::Vec3> way{home + Body, engine::Vec3(0, 3, 0), wrong + Body};
  finger.Press(Screen(way[0]));
  // Gives the scene time to take up the press before the finger moves.
  Frames(2);
  for (size_t leg = 1; leg < way.size(); ++leg)
    for (int i = 1; i <= 10; ++i) {
      finger.Move(Screen(glm::mix(way[leg - 1], way[leg], static_cast<float>(i) / 10.0f)));
      Frames(1);
    }
  finger.Release();
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(animal->transform->position(), home) < 0.05f; }, 5));
  EXPECT_EQ(game->SetNumber(), 2);
  EXPECT_EQ(game->drugObjects.size(), 2u);
}

TEST_P(AnimalHousesTest, TwoFingersBringBothAnimalsHomeAtOnceAndTheLevelAdvancesOnce) {
  StartHouses(GetParam(), true);
  ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 3));
  const auto animals = game->drugObjects;
  // Start and goal are worked out before the drag, while the animals still stand at their spawn
  // points.
  const engine::Vec3 fromA = animals[0]->transform->position() + Body, toA = PlaceOf(*animals[0])->position() + Body;
  const engine::Vec3 fromB = animals[1]->transform->position() + Body, toB = PlaceOf(*animals[1])->position() + Body;
  DragTogether(fromA, toA, fromB, toB);
  EXPECT_TRUE(FramesUntil([&] { return game->Level() == 2; }, 5));
  // Waits on after the level has changed: if both arrivals had each advanced it, the level would
  // be 3 by now.
  Frames(45);
  EXPECT_EQ(game->Level(), 2);
  EXPECT_EQ(game->SetNumber(), 2);
  EXPECT_EQ(game->drugObjects.size(), 2u);
}

/// What an animal of a level shows: its sprite, or a skinned animal's coat.
std::string Shown(engine::Transform& animal) {
  // The animal's own sprite comes first; a cut-out animal has none on its root object, so the
  // search goes on to the skin below it. The result is empty if there is neither.
  if (const auto* r = animal.object().Get<engine::SpriteRenderer>(); r != nullptr && r->sprite) return r->sprite->name;
  const auto* skin = animal.object().GetInChildren<kivro::SkinRenderer>(true);
  return skin != nullptr ? skin->MainTextureName() : "";
}

/// The word that an animal's picture shows: "animal-poodle.sticker" is a poodle, any coat of the cat a cat.
std::string WordOf(const std::string& picture) {
  const std::string word = WordOfPicture(picture, "animal-");
  // A coat is named after the cat's body, such as "body-grey", and not after the animal, so it is
  // mapped by hand.
  return word.starts_with("body-") ? "cat" : word;
}

TEST_P(AnimalHousesTest, EveryAnimalSaysWhatItShowsAndNoTwoLevelsAreAlike) {
  StartHouses(GetParam());
  playtest::Finger finger(world().input, false, 0);
  std::vector<std::pair<std::string, std::string>> levels;
  for (int level = 0; level < 3; ++level) {
    ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 3));
    Frames(2);  // a skinned animal puts on its coat a moment after it is made
    std::array<std::string, 2> shown;
    for (const auto& d : game->drugObjects) {
      const std::string slot = d->transform->object().name;
      // Filed by slot name and not by list position, so that the pairs of different levels can be
      // compared.
      shown[slot == "0" ? 0 : 1] = Shown(*d->transform);
      EXPECT_TRUE(SaysWord(d->transform->object(), WordOf(shown[slot == "0" ? 0 : 1]))) << "level " << level;
    }
    // Looks through the earlier levels for the same pair. One animal may come back with another
    // partner; the same two may not.
    EXPECT_EQ(std::ranges::count(levels, std::pair(shown[0], shown[1])), 0)
        << "level " << level << " shows " << shown[0] << " and " << shown[1] << " again";
    levels.emplace_back(shown[0], shown[1]);
    PlayLevel(finger);
  }
}

// Range leaves out its end, so these are scenes 32 to 39, eight in all, and show up as Scene32 and
// so on.
INSTANTIATE_TEST_SUITE_P(EveryPair, AnimalHousesTest, ::testing::Range(32, 40),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

// A class of its own for tests that name their scene. They run without a parameter, so GetParam
// must not be called in them.
class AnimalHousesPlacesTest : public AnimalHousesTest {};

TEST_F(AnimalHousesPlacesTest, AFishThatComesHomeIsShownInsideTheBowlAndABeeSettlesAtItsDoor) {
  StartHouses(scenes::Number(scenes::SceneId::AnimalHouses1));
  playtest::Finger finger(world().input, false, 0);
  ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 3));
  // Held by reference, because both are still examined after the controller may have dropped them
  // from its list.
  const engine::Ref<engine::Transform> fish = game->drugObjects[0]->transform, bee = game->drugObjects[1]->transform;
  const std::string picture = fish->object().Get<engine::SpriteRenderer>()->sprite->name;
  // The spot inside the bowl is found by the fish's picture: its object bears the sprite's name.
  // It is hidden until the fish is home.
  engine::Transform* inside = nullptr;
  for (const auto& p : game->exacPlases)
    if (p->object().name == picture) inside = p.Get();
  ASSERT_NE(inside, nullptr);
  EXPECT_FALSE(inside->object().activeSelf());
  Drag(finger, fish->position() + Body, PlaceOf(*game->drugObjects[0])->position() + Body);
  EXPECT_TRUE(FramesUntil([&] { return inside->object().activeSelf(); }, 4));
  // The dragged fish gives way to the one in the bowl, so that not both are seen.
  EXPECT_FALSE(fish->object().activeSelf());
  // The bee's place hangs below the door and marks where to drop it; the bee then moves on to the
  // door itself. The pointer is taken now, before a level change can touch the list.
  engine::Transform* door = game->placeTransforms[1]->parent();
  Drag(finger, bee->position() + Body, game->placeTransforms[1]->position() + Body);
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(bee->position(), door->position()) < 0.06f; }, 4));
  EXPECT_TRUE(FramesUntil([&] { return std::abs(bee->localScale.x - door->localScale.x) < 0.01f; }, 1))
      << "it settles at the door's size";
  EXPECT_TRUE(FramesUntil([&] { return game->Level() == 2; }, 2));
  EXPECT_TRUE(inside->object().activeSelf()) << "the fish stays in the bowl";
}

TEST_F(AnimalHousesPlacesTest, CutOutAnimalsKeepTheirCoatAndStayHomeAfterTheirLevel) {
  StartHouses(scenes::Number(scenes::SceneId::AnimalHouses1) + 1);
  playtest::Finger finger(world().input, false, 0);
  Frames(3);
  const engine::Ref<engine::Transform> cat = game->drugObjects[0]->transform;
  auto* skin = cat->object().GetInChildren<kivro::SkinRenderer>();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(cat->object().Get<engine::SpriteRenderer>(), nullptr);
  const std::string coat = skin->MainTextureName();
  EXPECT_NE(coat.find("cast/cat/body-grey"), std::string::npos);
  // A foreign material is forced on the cat to see whether its own coat returns within one frame.
  auto other = std::make_shared<kivro::SkinMaterial>();
  other->mainTexture = engine::Resources::LoadSprite("pictures/houses/animal-dog");
  skin->sharedMaterial = other;
  Frames(1);
  EXPECT_EQ(skin->MainTextureName(), coat) << "the coat is put back at the next late step";

  PlayLevel(finger);
  // The reference turns false once its object is destroyed, so this tells staying from being
  // removed.
  EXPECT_TRUE(cat) << "a cut-out animal stays in the scene";
  EXPECT_TRUE(cat->object().activeSelf());
  // The resting spot is picked by coat, so a cat of another colour would have another one.
  engine::Transform* spot = nullptr;
  for (const auto& p : game->exacPlases)
    if (p->object().name == coat) spot = p.Get();
  ASSERT_NE(spot, nullptr);
  EXPECT_LT(glm::distance(cat->position(), spot->position()), 0.06f) << "at the grey cat's spot in the basket";
  Frames(2);
  const std::string second =
      game->drugObjects[0]->transform->object().GetInChildren<kivro::SkinRenderer>()->MainTextureName();
  EXPECT_NE(second.find("cast/cat/body-orange"), std::string::npos) << "level two's coat";
  Frames(1);
  for (const auto* piece : game->drugObjects[0]->transform->object().GetAllInChildren<engine::SpriteRenderer>()) {
    const std::string& name = piece->sprite->name;
    // Eyes and mouth are the same for each coat and carry no colour in their names, so they are
    // passed over.
    if (name.find("cast/cat/") != std::string::npos && name.find("eyes") == std::string::npos &&
        name.find("mouth") == std::string::npos)
      EXPECT_TRUE(name.ends_with("-orange")) << name << " follows the coat";
  }
}

TEST_F(AnimalHousesPlacesTest, TheSnowyWoodGoesFromDayToNightLevelByLevel) {
  StartHouses(scenes::Number(scenes::SceneId::AnimalHouses1) + 5);
  playtest::Finger finger(world().input, false, 0);
  ASSERT_TRUE(game->background);
  // Taken once and read again on each level: the renderer stays and its sprite changes.
  auto* backdrop = game->backGroundTransfrom->object().Get<engine::SpriteRenderer>();
  for (const char* time : {"day", "evening", "night"}) {
    EXPECT_NE(backdrop->sprite->name.find(std::string("snowfield-") + time), std::string::npos);
    EXPECT_EQ(game->drugObjects.size(), 2u);
    PlayLevel(finger);
  }
  EXPECT_TRUE(game->Ended());
}

TEST_F(AnimalHousesPlacesTest, AHouseNextToTheSpawnPointTakesTheAnimalOnlyOnceItHasLeftIt) {
  StartHouses(scenes::Number(scenes::SceneId::AnimalHouses1) + 2);
  playtest::Finger finger(world().input, false, 0);
  ASSERT_TRUE(FramesUntil([&] { return Grown(); }, 3));
  const auto animal = game->drugObjects[0];
  const engine::Vec3 home = animal->startPosition;
  // The dog's place moves to 2.6 units beside its spawn point: within the drop radius of 3 all the way.
  engine::Transform* place = PlaceOf(*animal);
  place->SetPosition(home + engine::Vec3(2.6f, 0, 0));
  // Here the animal is 1.1 units from its place, well inside the radius, so the short way from the
  // spawn point is what sends it back.
  Drag(finger, home + Body, home + engine::Vec3(1.5f, 0, 0) + Body);
  EXPECT_TRUE(FramesUntil([&] { return glm::distance(animal->transform->position(), home) < 0.05f; }, 5))
      << "1.5 units from the spawn point is not yet away: the animal goes back";
  EXPECT_EQ(game->SetNumber(), 2);
  EXPECT_TRUE(animal->active);
  // The distance to the place is now 0.2. The two drags put the limit somewhere between 1.5 and
  // 2.4 units from the spawn point.
  Drag(finger, home + Body, home + engine::Vec3(2.4f, 0, 0) + Body);
  EXPECT_TRUE(FramesUntil([&] { return game->SetNumber() == 1; }, 3)) << "2.4 units away, the house takes it";
}

TEST_F(AnimalHousesPlacesTest, TheSecondAnimalGrowsInHalfASecondLaterAndItsShadowASecondLater) {
  StartHouses(scenes::Number(scenes::SceneId::AnimalHouses1) + 3);
  const engine::Ref<engine::Transform> first = game->drugObjects[0]->transform,
                                       second = game->drugObjects[1]->transform;
  const engine::Ref<engine::Transform> shadow0 = game->drugObjectsChilds[0].a, shadow1 = game->drugObjectsChilds[1].a;
  ASSERT_TRUE(shadow0 && shadow1);
  EXPECT_EQ(shadow1->parent(), nullptr) << "the shadow stays at the spawn point";
  // 0.4 seconds in (two frames went by at the start).
  Frames(10);
  EXPECT_GT(first->localScale.x, 0.3f);
  EXPECT_GT(shadow0->localScale.x, 0.3f);
  EXPECT_LT(second->localScale.x, 0.02f);
  EXPECT_LT(shadow1->localScale.x, 0.02f);
  // 0.9 seconds in: the second animal grows, its shadow not yet.
  Frames(15);
  EXPECT_NEAR(first->localScale.x, 1, 0.001f);
  EXPECT_GT(second->localScale.x, 0.3f);
  EXPECT_LT(shadow1->localScale.x, 0.02f);
  // At 57 frames, 1.9 s, the last one to start has had 0.9 s and is fully grown.
  Frames(30);
  EXPECT_NEAR(second->localScale.x, 1, 0.001f);
  EXPECT_NEAR(shadow1->localScale.x, 1, 0.001f);
}

}  // namespace
