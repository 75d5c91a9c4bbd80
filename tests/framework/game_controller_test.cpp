// The generic game controller and the game-end contract, and a bubble that holds an object.
#include "framework/game_controller.h"

#include "drag_fixture.h"
#include "framework/bubbles.h"

namespace kivro {
namespace {

using engine::Ref;
using engine::Transform;
using testing::DragTest;

// Puts a minimal game on top of the generic controller to check what a real game relies on:
// targets built at the start, a table found by its tag, and end-of-game handlers called in order.
// The using lines make inherited members reachable for the tests. A separate test taps a bubble
// that sits between a holder and a hidden burst object, and follows what happens to all three.
class Buildings : public engine::Behaviour<Buildings, Games::GameConrollerFull<int, DragebleObject>> {
 public:
  using GameConrollerFull::GameEnd;
  using GameConrollerFull::plaseObjects;
  // This override replaces the inherited Start, so both base steps have to be called explicitly,
  // BaseStart first.
  void Start() override {
    BaseStart();
    GameConrollerFull::Start();
  }
};

class GameControllerTest : public DragTest {};

TEST_F(GameControllerTest, StartBuildsTargetsInOrderAndFindsTheTable) {
  engine::Object& table = world.CreateObject("table");
  table.tag = "Table";
  auto& levels = table.Add<Game9::TableSprite1<int>>();
  levels.sets = {1, 2, 3};
  engine::Object& o = world.CreateObject("game");
  // The game stays off until its list of transforms is filled, because the targets are built from
  // that list when it starts.
  o.SetActive(false);
  auto& game = o.Add<Buildings>();
  for (const char* name : {"a", "b", "c"}) game.placeObjectsTransform.emplace_back(Item(name));
  o.SetActive(true);
  Frame();
  ASSERT_EQ(game.plaseObjects->size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ((*game.plaseObjects)[i]->Transform(), game.placeObjectsTransform[i]);
  EXPECT_EQ(game.tableSprites, Ref<Game9::TableSprite1<int>>(&levels));
  EXPECT_THROW(game.ConditionThis(Item("x"), Item("y")), std::logic_error) << "a game must state its rules";
}

TEST_F(GameControllerTest, GameEndCallsEveryHandlerOnceInOrder) {
  auto& game = world.CreateObject("game").Add<Buildings>();
  std::string calls;
  game.AddGameEnd([&] { calls += "1"; });
  // The returned handle is the only thing kept for taking this handler out again.
  const auto second = game.AddGameEnd([&] { calls += "2"; });
  game.GameEnd();
  EXPECT_EQ(calls, "12");
  game.RemoveGameEnd(second);
  // Handlers stay registered after a game end, so the remaining one runs again: "12" followed by
  // "1".
  game.GameEnd();
  EXPECT_EQ(calls, "121");
}

TEST_F(GameControllerTest, ATappedBubbleSetsItsContentFreeAndTheHolderFalls) {
  engine::Object& holder = world.CreateObject("holder");
  holder.transform().SetPosition({0, 2, 0});
  // The chain is holder, bubble, burst. The tap has to cut it on both sides: the burst leaves the
  // bubble, and the holder drops with the bubble still on it.
  engine::Object& bubble = world.CreateObject("bubble", &holder.transform());
  bubble.transform().SetPosition({0, 2, 0});
  bubble.SetActive(false);
  bubble.Add<engine::SpriteRenderer>().sprite = std::make_shared<engine::Sprite>();
  bubble.Add<engine::CircleCollider2D>().radius = 1.5f;
  auto& boom = bubble.Add<BubbleBoom>();
  engine::Object& burst = world.CreateObject("burst", &bubble.transform());
  burst.SetActive(false);
  bubble.SetActive(true);
  Frame();
  Press({0, 2, 0});
  EXPECT_TRUE(burst.activeSelf());
  EXPECT_EQ(burst.transform().parent(), nullptr) << "set free to the scene's root";
  EXPECT_FALSE(bubble.Get<engine::SpriteRenderer>()->sprite);
  // The holder had no body before; the press alone, without the release, gives it one.
  ASSERT_NE(holder.Get<engine::Rigidbody2D>(), nullptr);
  Release({0, 2, 0});
  FramesUntil([] { return false; }, 0.5);
  EXPECT_LT(holder.transform().position().y, 1.5f) << "the holder falls";
  EXPECT_EQ(bubble.transform().childCount(), 0);
  boom.OnTapped();  // a second tap finds nothing to set free
  // Popping again must not add a second body to the holder.
  EXPECT_EQ(holder.GetAll<engine::Rigidbody2D>().size(), 1u);
}

}  // namespace
}  // namespace kivro
