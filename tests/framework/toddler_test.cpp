// A whole small game played by a toddler: wild presses, drags, early releases, grabs in flight and
// while items grow, with up to three fingers; then careful moves. No order or timing of touches may
// count a move twice, lose an item or leave the game unfinishable.
#include <map>
#include <random>

#include "drag_fixture.h"
#include "framework/celebration.h"
#include "framework/game_helpers.h"
#include "framework/hint_hand.h"

namespace kivro {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;

/// Two rounds of three items, each with its own place; the celebration comes after the last.
class ShapesGame : public engine::Behaviour<ShapesGame, SceneControllerBase> {
 public:
  // Simulated fingers play a small game from start to celebration. Build lays out a round; every
  // right drop lowers the count of open items, and at zero a short wait leads through Next to
  // another Build, until the third call ends the game. ToddlerTest connects party, hint and game,
  // plays at random first, and then finishes whatever is left with careful drags. The counts per
  // item show whether a move was lost or taken twice.
  std::vector<DraggablePtr> items;
  // The items receive this list as a shared pointer while it is still being filled: item 0 is made
  // when it holds one place. Build therefore clears and refills the same vector and does not put a
  // new one in its place.
  PlaceList places = std::make_shared<std::vector<PlacePtr>>();
  engine::Ref<HowToPlayControl> hint;
  std::map<std::string, int> placed;  // right moves by item
  int round = 0;
  // Right moves still missing in this round.
  int open = 0;

  void Start() override {
    BaseStart();
    Build();
  }
  void Update() override {
    StepDraggables(items);
    BaseUpdate();
  }

 private:
  void Build() {
    // The old round's objects are destroyed while the lists still lead to them, and the lists are
    // emptied after that.
    for (const auto& item : items)
      if (item->transform) world().Destroy(item->transform->object());
    for (const auto& p : *places)
      if (p->Transform()) world().Destroy(p->Transform()->object());
    items.clear();
    places->clear();
    // Rounds 0 and 1 are played. The check comes after the clearing, so no items are left behind
    // the party.
    if (round == 2) {
      EndGame(partyScreenTransform);
      return;
    }
    // Names carry round and index, so item "0-1" fits "place-0-1" and no other place.
    const auto test = [](Transform& target, Transform& item) { return target.name() == "place-" + item.name(); };
    // The drop actions hold a Ref and not a bare this, so they can tell when the game is gone.
    Ref<ShapesGame> self(this);
    for (int i = 0; i < 3; ++i) {
      const std::string name = std::to_string(round) + "-" + std::to_string(i);
      engine::Object& spot = world().CreateObject("place-" + name);
      spot.transform().SetPosition({-5.0f + 5.0f * static_cast<float>(i), 2.5f, 0});
      places->push_back(std::make_shared<PlaceObject>(spot.transform()));
      engine::Object& o = world().CreateObject(name);
      // The items stand in reverse order below their places: item 0 goes from x = 5 to -5, item 1
      // straight up, so paths cross.
      o.transform().SetPosition({5.0f - 5.0f * static_cast<float>(i), -2.5f, 0});
      o.Add<engine::SpriteRenderer>();
      o.Add<engine::BoxCollider2D>().size = {2.5f, 2.5f};
      items.push_back(std::make_shared<DragebleObject>(Ref<Transform>(o.transform()), o.transform().position(), test,
                                                       places, Ref<engine::Component>(this),
                                                       [self](Transform&, Transform& item) {
                                                         if (!self) return;
                                                         // This map is not cleared between rounds, since the
                                                         // round in each name keeps the entries apart.
                                                         ++self->placed[item.name()];
                                                         if (--self->open == 0) {
                                                           Ref<ShapesGame> game = self;
                                                           // Build empties the items list, so the wait also
                                                           // keeps it out of the drop action of one of those
                                                           // items. The captured Ref is tested again, as the
                                                           // game may go during that half second.
                                                           Animation::AnimationController().WaitFor(
                                                               *self,
                                                               [game] {
                                                                 if (game) game->Next();
                                                               },
                                                               0.5f);
                                                         }
                                                       }));
    }
    open = 3;
    GrowIn(*this, items, Vec3(1.0f));
    // The hint is optional and gets the same test as the items, so it points only at moves that
    // the game accepts.
    if (hint) UsualHintSetup(*hint, items, *places, test);
  }
  void Next() {
    ++round;
    Build();
  }
};

class ToddlerTest : public testing::DragTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {
 protected:
  void SetUp() override {
    DragTest::SetUp();
    const auto [touch, seed] = GetParam();
    touch_ = touch;
    engine::Application::platform = touch ? engine::Platform::Android : engine::Platform::Desktop;
    // The fingers and the world draw from separate generators. Both are seeded from the parameter,
    // so a failing seed can be played again.
    rng_.seed(static_cast<unsigned>(seed));
    world.random.Seed(static_cast<uint64_t>(seed));

    engine::Object& bubble = world.activeScene().CreateTemplate("bubble");
    auto& prefab = bubble.Add<PostActionItem>();
    world.CreateObject("picture", &bubble.transform()).Add<engine::SpriteRenderer>();
    engine::Object& party = world.CreateObject("party");
    // The party starts switched off, because its being on is what Celebrating takes as the end of
    // the game.
    party.SetActive(false);
    party.Add<PartyPostAction>().PostActionItemPrefab = prefab;

    engine::Object& hintObject = world.CreateObject("hint");
    hintObject.SetActive(false);
    auto& hint = hintObject.Add<HowToPlayControl>();
    engine::Object& hand = world.CreateObject("hand");
    hand.Add<engine::SpriteRenderer>();
    hint.pointer = hand.transform();
    hintObject.SetActive(true);

    engine::Object& g = world.CreateObject("game");
    // The party and the hint must be set before the game starts, as Start goes straight into
    // Build, which uses the hint.
    g.SetActive(false);
    game = &g.Add<ShapesGame>();
    game->partyScreenTransform = party.transform();
    game->hint = hint;
    g.SetActive(true);
    Frame();
  }
  engine::Vec2 RandomPoint() {
    std::uniform_real_distribution<float> x(0, world.input.screenSize.x), y(0, world.input.screenSize.y);
    // Braces fix the order of the two draws, x before y, so a seed gives the same points
    // everywhere.
    return {x(rng_), y(rng_)};
  }
  engine::Vec2 NearItem() {
    if (game->items.empty()) return RandomPoint();
    // Placed items stay in the list until the next round, so the toddler also grabs at items that
    // are already done.
    std::uniform_int_distribution<size_t> pick(0, game->items.size() - 1);
    const auto& item = game->items[pick(rng_)];
    if (!item->transform) return RandomPoint();
    return Screen(item->transform->position());
  }
  // The mouse is a single pointer, so in mouse mode other fingers than 0 do nothing.
  void Down(int finger, engine::Vec2 at) {
    if (touch_)
      world.input.TouchDown(finger, at);
    else if (finger == 0)
      world.input.MouseDown(at);
  }
  void Move(int finger, engine::Vec2 at) {
    if (touch_)
      world.input.TouchMove(finger, at);
    else if (finger == 0)
      world.input.MouseMove(at);
  }
  void Up(int finger, engine::Vec2 at) {
    if (touch_)
      world.input.TouchUp(finger, at);
    else if (finger == 0)
      world.input.MouseUp(at);
  }
  bool Celebrating() { return game->partyScreenTransform->object().activeSelf(); }

  /// For a while: presses anywhere or on items, wild drags, drops on wrong places, early lets go.
  void PlayWildly(double seconds) {
    std::uniform_int_distribution<int> action(0, 9), fingers(0, touch_ ? 2 : 0);
    std::vector<bool> down(3, false);
    std::vector<engine::Vec2> at(3);
    for (int frame = 0; frame < seconds * 30 && !Celebrating(); ++frame) {
      const int f = fingers(rng_);
      // Out of ten values, a lifted finger goes down on four, three of them at an item. A finger
      // that is down moves on seven, one of them a jump across the screen and the rest a fifth of
      // the way to a random point, and lets go on three.
      const int a = action(rng_);
      if (!down[f] && a < 4) {
        at[f] = a < 3 ? NearItem() : RandomPoint();
        Down(f, at[f]);
        down[f] = true;
      } else if (down[f] && a < 7) {
        const engine::Vec2 to = a == 6 ? RandomPoint() : at[f] + (RandomPoint() - at[f]) * 0.2f;
        at[f] = to;
        Move(f, to);
      } else if (down[f]) {
        Up(f, at[f]);
        down[f] = false;
      }
      Frame();
    }
    // The loop can stop in mid-drag, so fingers still down are lifted here and careful play starts
    // with none on the screen.
    for (int f = 0; f < 3; ++f)
      if (down[f]) Up(f, at[f]);
    Frame();
  }
  /// Then carefully: each open item onto its own place, as the hint hand would show.
  void PlayCarefully(double seconds) {
    for (int frame = 0; frame < seconds * 30 && !Celebrating();) {
      DraggablePtr next;
      // Items flying back are left alone until they are home. The last fitting item wins, and the
      // order does not matter.
      for (const auto& item : game->items)
        if (item->active && !item->moveingBack && item->transform) next = item;
      if (!next) {
        // Nothing can be moved, for instance in the wait between rounds. Counting these frames
        // keeps the loop from running for ever.
        Frame();
        ++frame;
        continue;
      }
      const std::string place = "place-" + next->transform->name();
      engine::Object* spot = world.Find(place);
      // A failed ASSERT leaves only this helper; the test goes on and fails at its own checks too.
      ASSERT_NE(spot, nullptr);
      const Vec3 from = next->transform->position(), to = spot->transform().position();
      Down(0, Screen(from));
      Frame();
      for (int i = 1; i <= 15; ++i) {
        Move(0, Screen(from + (to - from) * (static_cast<float>(i) / 15)));
        Frame();
      }
      Up(0, Screen(to));
      Frame();
      // One press, fifteen moves and one release make 17 frames. The wait below is not counted, so
      // the limit bounds the attempts more than the exact time.
      frame += 17;
      FramesUntil([&] { return !next->transform || !next->active || !next->moveingBack; }, 3);
    }
  }

  ShapesGame* game = nullptr;
  bool touch_ = false;
  std::mt19937 rng_;
};

TEST_P(ToddlerTest, EveryItemIsPlacedOnceAndTheGameEnds) {
  PlayWildly(25);
  PlayCarefully(60);
  FramesUntil([&] { return Celebrating(); }, 2);
  EXPECT_TRUE(Celebrating()) << "finished, seed " << std::get<1>(GetParam());
  // Two rounds of three items give six names. The size alone would not reveal a move counted
  // twice, so each count is checked as well.
  EXPECT_EQ(game->placed.size(), 6u);
  for (const auto& [name, count] : game->placed) EXPECT_EQ(count, 1) << name << " counted twice";
  FramesUntil([] { return false; }, 4);  // bubbles rise and are popped by nobody
}

// Mouse and touch with five seeds each make ten runs.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ToddlerTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1, 2, 3, 4, 5)));

}  // namespace
}  // namespace kivro
