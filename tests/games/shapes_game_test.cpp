// The shapes game's rules in a small fixture scene: sprite names, table lengths, the drop test.
#include "games/classic/shapes/shapes_game.h"

#include "engine/physics.h"
#include "fixture.h"

namespace Game1 {
namespace {

using engine::Ref;
using engine::Transform;

// The 2.5 by 2.5 size is the same as the box collider that Build gives the shape template.
engine::SpritePtr Named(const std::string& name) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->size = {2.5f, 2.5f};
  return s;
}

// Only the character right after the first point counts, so "square.1.sticker" reads 1 and ignores
// the rest. The spoken number is the digit less one: "tent.3" gives 2. A digit outside 1 to 3
// falls back to the square type but keeps its number, as "star.7" gives 6, and a name with no
// digit there gives square and 0.
TEST(ShapeNames, TheDigitAfterTheFirstPointGivesTypeAndSpokenNumber) {
  struct Case {
    const char* name;
    ObjectType type;
    int number;
  };
  for (const Case c :
       {Case{"pictures/shapes/square.1.sticker", ObjectType::squere, 0}, Case{"cookie.2", ObjectType::cricle, 1},
        Case{"tent.3", ObjectType::triangle, 2}, Case{"star.7", ObjectType::squere, 6},
        Case{"plain", ObjectType::squere, 0}, Case{"dot.", ObjectType::squere, 0}}) {
    EXPECT_EQ(TypeOfSpriteName(c.name), c.type) << c.name;
    EXPECT_EQ(ShapeNumberOfSpriteName(c.name), c.number) << c.name;
  }
}

class ShapesGameTest : public kivro::testing::FrameworkTest {
 protected:
  /// A scene with `entries` table entries cycling square, circle, triangle.
  void Build(int entries) {
    engine::Object& table = world.CreateObject("table");
    table.tag = "Table";
    auto& levels = table.Add<TableSprites>();
    const char* names[] = {"a.1", "b.2", "c.3"};
    for (int i = 0; i < entries; ++i) levels.sprites.push_back(Named(names[i % 3]));
    levels.SetSprites();
    engine::Object& shape = world.activeScene().CreateTemplate("shape");
    shape.Add<engine::SpriteRenderer>();
    shape.Add<engine::BoxCollider2D>().size = {2.5f, 2.5f};
    engine::Object& hollow = world.activeScene().CreateTemplate("hollow");
    hollow.Add<engine::SpriteMask>();
    party = &world.CreateObject("party");
    party->SetActive(false);
    engine::Object& o = world.CreateObject("game");
    // The object stays inactive while its fields are filled and is switched on last, so the
    // controller first runs with prefabs, points and party screen in place.
    o.SetActive(false);
    game = &o.Add<SceneController>();
    game->objectPrefab = shape;
    game->hideObjectPrefab = hollow;
    game->partyScreenTransform = party->transform();
    // Three points at x -4, 0 and 4, all at height 3, one for each hollow of a set.
    for (int k = 0; k < 3; ++k) game->hidenObjectsTransforms.emplace_back(Item("point", {4.0f * k - 4, 3, 0}));
    game->ofsetMultiplay = -4;
    game->offset = 4;
    game->ParentsHight = 8;
    o.Add<GameManager>().SceneManagerExtra = *game;
    o.SetActive(true);
    Frame();
  }
  /// Places every shape of the set through its own drop action, as a right drop would.
  void PlaceSet() {
    // The list is copied because a drop can end the set and change parentObjects during the walk.
    // The hollows are read live, which holds only because the loop over them is left right after
    // the drop.
    const auto shapes = game->parentObjects;
    for (const auto& p : shapes)
      for (const auto& h : game->hidenObjects)
        if (game->CondtitionThis(*h->transform(), *p->transform)) {
          p->transform->SetPosition(h->transform()->position());
          Drop(*h->transform(), *p->transform);
          break;
        }
  }
  // ConditionThisAcition is not accessible from here, so Open republishes it with a
  // using-declaration. The pointer taken through Open still has the type of a SceneController
  // member, so it can be called on game, which is no Open. The cast names the signature with two
  // transforms.
  void Drop(Transform& target, Transform& item) {
    struct Open : SceneController {
      using SceneController::ConditionThisAcition;
    };
    (game->*static_cast<void (SceneController::*)(Transform&, Transform&)>(&Open::ConditionThisAcition))(target, item);
  }
  /// Plays set after set until the party screen comes on; returns the sets played.
  int PlaySets() {
    // Each round waits for a full set of three or the party screen, places the set, then waits for
    // numberSet to leave 0. If neither comes in time, the check after the wait ends the loop, and
    // the limit on sets stops a game that never finishes.
    int sets = 0;
    while (sets <= 10) {
      FramesUntil([&] { return party->activeSelf() || (game->numberSet == 3 && game->parentObjects.size() == 3); }, 5);
      if (party->activeSelf() || game->numberSet != 3) break;
      ++sets;
      PlaceSet();
      EXPECT_EQ(game->numberSet, 0);
      FramesUntil([&] { return party->activeSelf() || game->numberSet != 0; }, 5);
    }
    return sets;
  }
  SceneController* game = nullptr;
  engine::Object* party = nullptr;
};

TEST_F(ShapesGameTest, ATableOfTenPlaysThreeSetsAndTheTenthEntryIsNeverShown) {
  Build(10);
  EXPECT_EQ(game->hidenObjects.size(), 3u);
  // Three sets of three use entries 0 to 8, which leaves entry 9 without a set.
  EXPECT_EQ(PlaySets(), 3);
  FramesUntil([&] { return party->activeSelf(); }, 3);
  EXPECT_TRUE(party->activeSelf()) << "the party screen comes on";
}

TEST_F(ShapesGameTest, ATableOfTwoShowsNothingAndThePartyFollowsASecondLater) {
  Build(2);
  EXPECT_TRUE(game->parentObjects.empty());
  // The condition is never true, so this runs the whole 0.8 seconds. The party must still be off
  // then and come on within the following second.
  FramesUntil([] { return false; }, 0.8);
  EXPECT_FALSE(party->activeSelf());
  FramesUntil([&] { return party->activeSelf(); }, 1);
  EXPECT_TRUE(party->activeSelf());
}

// Two of the six entries are of each kind, but one set shows three shapes. Every pairing of hollow
// and shape is tried, the refusals as well as the matches.
TEST_F(ShapesGameTest, AHollowTakesAnyShapeOfItsKindAndNoOther) {
  Build(6);
  for (const auto& h : game->hidenObjects)
    for (const auto& p : game->parentObjects)
      EXPECT_EQ(game->CondtitionThis(*h->transform(), *p->transform), h->objectType == p->objectType);
  EXPECT_EQ(game->hidenObjects[1]->objectType, ObjectType::triangle) << "slot 1 takes triangles";
  // The first set takes entries 0 to 2, whose kinds are square, circle and triangle, so here the
  // number in the object's name follows from its kind.
  for (const auto& p : game->parentObjects) {
    const std::string& name = p->transform->object().name;
    EXPECT_EQ(name, "Sprite_" + std::to_string(static_cast<int>(p->objectType == ObjectType::squere   ? 0
                                                                : p->objectType == ObjectType::cricle ? 1
                                                                                                      : 2)));
  }
}

}  // namespace
}  // namespace Game1
