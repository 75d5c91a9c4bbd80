// Level tables, the object pool and the game-end contract.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.h"
#include "framework/draggable.h"
#include "framework/level_table.h"
#include "framework/object_pool.h"

namespace kivro {
namespace {

using engine::Component;
using engine::Ref;
using testing::FrameworkTest;

// Checks how level records are cut into sets, how the object pool lends and takes back copies, and
// how a list of items is stepped while it changes. PoolTest registers one template and lets
// InitPrefabs fill its list of ready copies. Create takes from the front of that list and Destroy
// adds at the back, at once or after a delay, so the order of copies coming out shows what was
// filed and when.
TEST(LevelTable, SetsAreSlicesAndNoneAfterTheEnd) {
  Game9::TableSprite1<int> table;
  table.sets = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    int index;
    std::optional<std::vector<int>> want;
  };
  // With three records to a set, set 1 covers records 3 to 5. Set 3 would start at record 9, just
  // past the end, and gives nullopt instead of an empty vector.
  const Case cases[] = {{0, std::vector{0, 1, 2}}, {1, std::vector{3, 4, 5}}, {2, std::vector{6, 7, 8}}, {3, {}}};
  for (const auto& c : cases) EXPECT_EQ(table.GetSet(c.index), c.want) << "set " << c.index;
  EXPECT_EQ(table.GetAllFrom(1, 2), (std::vector{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(table.GetAllFrom(5, 2), std::nullopt);

  table.setSize = 4;  // 9 records: the last set is short and gives what it has
  // Set 2 starts at 2 × 4 = 8, where one record is left. The braces make a vector holding the
  // value 8, not eight elements.
  EXPECT_EQ(table.GetSet(2), std::vector{8});

  auto copy = table.GetSet(0);
  (*copy)[0] = 99;
  EXPECT_EQ(table.sets[0], 0) << "a set is a copy";

  table.sets.clear();
  EXPECT_EQ(table.GetSet(0), std::nullopt) << "an empty table ends the game at once";
}

class PoolTest : public FrameworkTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    bubble = &world.activeScene().CreateTemplate("bubble");
    marker = &bubble->Add<engine::EmptyComponent>();
    // The pool is held by a shared pointer so that a test can let it go while a hand-back is still
    // waiting.
    pool = std::make_shared<ObjectPool<Component>>(Ref<Component>(host));
    pool->AddPrefab("bubble", Ref<Component>(marker));
    // This has to come after AddPrefab: copies are made only for templates known by now.
    pool->InitPrefabs();
  }
  Component* Take() { return pool->Create("bubble", {1, 2, 0}, engine::Quat(1, 0, 0, 0), nullptr); }
  // Reads the first list, which is the one for "bubble" as long as that is the first name
  // registered.
  size_t Ready() { return pool->DeactiveIteams.front().second.size(); }

  engine::Object* bubble = nullptr;
  Component* marker = nullptr;
  std::shared_ptr<ObjectPool<Component>> pool;
};

TEST_F(PoolTest, GrowsByThreeWhenEmptyAndHandsOutSwitchedOnCopies) {
  // InitPrefabs makes eight copies per template.
  EXPECT_EQ(Ready(), 8u);
  std::vector<Component*> out;
  for (int i = 0; i < 8; ++i) out.push_back(Take());
  EXPECT_EQ(Ready(), 0u);
  Component* ninth = Take();
  ASSERT_NE(ninth, nullptr);
  EXPECT_EQ(Ready(), 2u) << "three made, the first handed out";
  for (Component* c : out) {
    EXPECT_TRUE(c->object().activeSelf());
    EXPECT_EQ(c->transform().position(), engine::Vec3(1, 2, 0));
  }
}

TEST_F(PoolTest, HandedBackCopiesComeOutOldestFirst) {
  Component* a = Take();
  Component* b = Take();
  pool->Destroy("bubble", Ref<Component>(a), 0);
  EXPECT_FALSE(a->object().activeSelf()) << "a hand-back without delay is immediate";
  pool->Destroy("bubble", Ref<Component>(b), 0);
  // After two takes six copies are ready, and a and b line up behind them, so the seventh and
  // eighth takes return a and b.
  for (int i = 0; i < 6; ++i) Take();  // the six never used come first
  EXPECT_EQ(Take(), a);
  EXPECT_EQ(Take(), b);
}

TEST_F(PoolTest, ACopyHandedBackTwiceIsHandedOutOnce) {
  Component* a = Take();
  pool->Destroy("bubble", Ref<Component>(a), 0);
  pool->Destroy("bubble", Ref<Component>(a), 0);
  std::vector<Component*> out;
  // Seven copies plus one filing of a make eight, and the ninth take has to grow the pool. Had a
  // been filed twice, takes eight and nine would both return it.
  for (int i = 0; i < 9; ++i) out.push_back(Take());
  EXPECT_EQ(std::count(out.begin(), out.end(), a), 1);
}

TEST_F(PoolTest, DelayedHandBackWaitsRealTime) {
  Component* a = Take();
  world.time.timeScale = 0;  // real time goes on
  pool->Destroy("bubble", Ref<Component>(a), 2);
  // The two seconds are tried from both sides: still on after 1.9, off by 2.2, although game time
  // stands still.
  FramesUntil([&] { return !a->object().activeSelf(); }, 1.9);
  EXPECT_TRUE(a->object().activeSelf());
  FramesUntil([&] { return !a->object().activeSelf(); }, 0.3);
  EXPECT_FALSE(a->object().activeSelf());
}

TEST_F(PoolTest, DelayedHandBackOfAPoolThatIsGoneDoesNothing) {
  Component* a = Take();
  pool->Destroy("bubble", Ref<Component>(a), 0.5f);
  // This drops the only owner. The waiting hand-back must notice that and leave the copy as it is,
  // still switched on.
  pool.reset();
  FramesUntil([] { return false; }, 1.0);
  EXPECT_TRUE(a->object().activeSelf());
}

TEST_F(PoolTest, SearchingHandBackFilesAStrangerUnderTheEmptyName) {
  engine::Object& stranger = world.CreateObject("stranger");
  auto& c = stranger.Add<engine::EmptyComponent>();
  // Without a name the pool looks for the copy among those it lent out. One it never made is still
  // switched off and kept.
  pool->Destroy(Ref<Component>(&c), 0);
  EXPECT_FALSE(stranger.activeSelf());
  bool filed = false;
  // Goes through all the lists, so it does not matter where the new one is added.
  for (const auto& [name, list] : pool->DeactiveIteams) filed = filed || (name.empty() && list.size() == 1);
  EXPECT_TRUE(filed);
}

TEST_F(PoolTest, NameErrorsAndTheObjectForm) {
  EXPECT_THROW(pool->AddPrefab("bubble", Ref<Component>(marker)), std::invalid_argument);
  EXPECT_THROW(pool->Create("never", {}, engine::Quat(1, 0, 0, 0), nullptr), std::out_of_range);

  engine::Object& bare = world.activeScene().CreateTemplate("bare");
  pool->AddPrefab("bare", &bare);
  ASSERT_NE(bare.Get<EmptyMono>(), nullptr) << "a template without components gets an empty one";
  // The cast picks the object form. A null template is taken without throwing; an exception here
  // would fail the test.
  pool->AddPrefab("missing", static_cast<engine::Object*>(nullptr));
  EXPECT_THROW(pool->Create("bare", {}, engine::Quat(1, 0, 0, 0), nullptr), std::out_of_range)
      << "registered after InitPrefabs: no copies yet";
}

// The controllers' step helper: a drop action may clear the list and free the item running it.
struct Stepped {
  std::vector<std::shared_ptr<Stepped>>* list = nullptr;
  int* steps = nullptr;
  bool clears = false;
  void Update() {
    ++*steps;
    if (clears) list->clear();  // frees every item but the one the helper holds
  }
};

TEST(StepDraggables, SurvivesAnActionThatClearsTheListAndSkipsRemovedItems) {
  std::vector<std::shared_ptr<Stepped>> list;
  int steps = 0;
  // Only the first item clears the list, so the other two are gone before their turn and the count
  // stays at 1.
  for (int i = 0; i < 3; ++i) list.push_back(std::make_shared<Stepped>(Stepped{&list, &steps, i == 0}));
  // A weak pointer lets the test watch the item without keeping it alive, so its expiry shows that
  // the helper let go.
  std::weak_ptr<Stepped> first = list[0];
  StepDraggables(list);
  EXPECT_EQ(steps, 1) << "items removed during the step are not stepped";
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(first.expired()) << "the item is freed once the step is done";
}

}  // namespace
}  // namespace kivro
