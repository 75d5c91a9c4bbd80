/*
 * GetLevelStart loads the level's numbers in a shuffled order, shows its row of bubbles and calls
 * SetNumber, which puts up one number at a time. Update passes a tap on a known bubble to
 * ConditionThis; a right one frees the fish, bursts the bubble and asks the next number. Two
 * counters run side by side: `setlevel` is the index of the next question, `set_numbers` the count
 * still to find. When the latter reaches zero, EndLevel pauses or slides the row away and calls
 * GetLevelStart again, until the table or the level objects run out.
 */
#include "games/numbers_puzzles_cards/find_number/find_number_game.h"

#include <algorithm>
#include <charconv>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Underwater::Game1 {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;
using kivro::Animation::SortingType;

constexpr float GrowSpeed = 5;
constexpr float GrowInterval = 0.1f;
constexpr float GrowWait = 0.1f;
constexpr float HintInterval = 3;
constexpr float BurstTilt = -90;
constexpr float BurstZ = -8;
/// The fish's first wander reaches this far from its rest point, later ones less far.
constexpr float FirstWander = 1;
constexpr float Wander = 0.4f;
constexpr int WanderFrames = 11;
constexpr float WanderRate = 0.5f;
/// A freed fish drifts a little sideways and down, at one unit a second.
constexpr float DriftSide = 0.2f;
constexpr float DriftDownMin = 0.1f;
constexpr float DriftDownMax = 0.5f;
constexpr float DriftSpeed = 1;

int NumberIn(const std::string& name) {
  int n = 0;
  // Leading digits are read and the rest is ignored, so "12a" gives 12; a name without a leading
  // digit leaves 0.
  std::from_chars(name.data(), name.data() + name.size(), n);
  return n;
}

}  // namespace

// Returns the table's own list, not a copy, so what GetLevelStart writes through the pointer stays
// in the table. An index outside the table gives null, which the caller takes as the end of the
// game.
std::vector<NumberIteam>* TableSprites::GetSet(int index) {
  if (index < 0 || static_cast<size_t>(index) >= numberIteams.size()) return nullptr;
  return &numberIteams[static_cast<size_t>(index)].numberIteams;
}

DragObject::DragObject(Ref<Transform> bubble) : transform(std::move(bubble)) {
  // Child 0 carries the bubble's number as its name; the number is read once here and kept in the
  // record.
  if (transform && transform->childCount() > 0) number = NumberIn(transform->GetChild(0).object().name);
}

void ScaneController::Start() {
  instance = this;
  GetLevelStart();
  BaseStart();
}

void ScaneController::OnDestroy() {
  // Cleared only if it still points here, so a controller that has since replaced this one stays
  // registered.
  if (instance.Get() == this) instance = nullptr;
  SceneControllerBase::OnDestroy();
}

void ScaneController::Update() {
  engine::Input& input = world().input;
  if (input.GetMouseButtonDown(0)) {
    if (engine::Camera* cam = engine::Camera::main()) {
      const Vec3 at = cam->ScreenToWorldPoint(input.mousePosition());
      // Find lets through only bubbles of the current level.
      if (engine::Collider2D* hit = engine::physics::OverlapPoint({at.x, at.y}))
        if (Find(hit->transform()) != nullptr)
          ConditionThis(hit->transform(), numbers ? &numbers->transform() : nullptr);
    }
  }
  BaseUpdate();
}

DragObject* ScaneController::Find(const Transform& bubble) {
  for (auto& d : dragObjects)
    if (d.transform.Get() == &bubble) return &d;
  return nullptr;
}

void ScaneController::RandomArraySort() {
  // Swapping entry 0 with each entry in turn moves the last one to the front: 1, 2, 3, 4 becomes
  // 4, 1, 2, 3. There is no chance in this step; that comes from CoinTossSwaps, called after it.
  for (size_t i = 0; i < numberIteams.size(); ++i) std::swap(numberIteams[0], numberIteams[i]);
}

void ScaneController::GetLevelStart() {
  setlevel = 0;
  // Ends what the last level left running on this controller, such as its wandering fish, before
  // new routines are started.
  StopAllRoutines();
  dragObjects.clear();
  auto* table = object().Get<TableSprites>();
  std::vector<NumberIteam>* set = table != nullptr ? table->GetSet(level) : nullptr;
  // A level needs both a set in the table and a child of `levels`; whichever runs out first ends
  // the game.
  if (set == nullptr || !levels || level >= levels->childCount()) {
    kivro::PlayEffect(kivro::Effect::Win);
    ended_ = true;
    if (partyScreenTransform) partyScreenTransform->object().SetActive(true);
    return;
  }
  // The table's own list is shuffled, as the level is asked in that order.
  numberIteams = *set;
  set_numbers = static_cast<int>(numberIteams.size());
  RandomArraySort();
  kivro::CoinTossSwaps(numberIteams, 0);
  *set = numberIteams;

  // `level` is raised below, so on entry the level just finished is the child before it. Its freed
  // fish hang under its row and vanish with it.
  if (level != 0) levels->GetChild(level - 1).object().SetActive(false);
  Transform& levelObject = levels->GetChild(level);
  levelObject.object().SetActive(true);
  if (levelObject.childCount() > 0) GetLevel(levelObject.GetChild(0));
  level += 1;
  SetNumber();
  Hint();
}

void ScaneController::GetLevel(Transform& row) {
  std::vector<Ref<Transform>> bubbles;
  Ref<ScaneController> self(this);
  for (int i = 0; i < row.childCount(); ++i) {
    Transform& bubble = row.GetChild(i);
    dragObjects.emplace_back(Ref<Transform>(&bubble));
    bubbles.emplace_back(&bubble);
    // Nearly zero, so that the bubbles can grow in from almost nothing.
    bubble.localScale = Vec3(0.01f);
    // Child 1 is the fish, and a bubble without one simply gets no wandering.
    if (bubble.childCount() > 1) StartRoutine(FishMove(Ref<Transform>(&bubble.GetChild(1)), self));
  }
  AnimationController().ArrayScaleAnimation(bubbles, SortingType::none, *this, Vec3(1.0f), GrowSpeed, false,
                                            GrowInterval, GrowWait, kivro::Effect::Appear);
}

void ScaneController::SetNumber() {
  engine::log::Debug("{}", set_numbers);
  // On the last right tap no question is left, so `number` keeps its old value. That is why
  // ConditionThis also tests set_numbers.
  if (setlevel >= static_cast<int>(numberIteams.size())) {
    engine::log::Debug("Set end");
    return;
  }
  const NumberIteam& asked = numberIteams[static_cast<size_t>(setlevel)];
  number = asked.number;
  if (numbers) {
    numbers->sprite = asked.sprite;
    numbers->transform().localScale = Vec3(0.0f);
    AnimationController().ScaleMove(*this, Ref<Transform>(&numbers->transform()), Vec3(DisplayScale), GrowSpeed);
  }
  setlevel += 1;
}

bool ScaneController::ConditionTo(const Transform& a, const Transform& b) const {
  // Both must be the same bubble, because the answer is a tap: the hint's start and end fall
  // together.
  if (&a != &b) return false;
  for (const auto& d : dragObjects)
    if (d.transform.Get() == &a) return d.number == number;
  return false;
}

void ScaneController::Hint() {
  if (!HowToPlay) return;
  std::vector<kivro::PlacePtr> places;
  // Records of burst bubbles stay in dragObjects until the next level, so the tests below check
  // each transform before using it.
  for (const auto& d : dragObjects) places.push_back(std::make_shared<kivro::PlaceObject>(d.transform));
  Ref<ScaneController> self(this);
  std::function<bool(kivro::IPlaceObject&, kivro::IPlaceObject&)> pair = [self](kivro::IPlaceObject& s,
                                                                                kivro::IPlaceObject& e) {
    return self && s.Transform() && e.Transform() && self->ConditionTo(*s.Transform(), *e.Transform());
  };
  std::function<bool(kivro::IPlaceObject&, kivro::IPlaceObject&)> open =
      [](kivro::IPlaceObject& s, kivro::IPlaceObject&) { return static_cast<bool>(s.Transform()); };
  // The hand taps the bubble: the child's move here is a tap, not a drag.
  HowToPlay->Setup(places, places, pair, open, kivro::RemoveType::CompareCondition, HintInterval,
                   kivro::ShowType::Click, true);
}

void ScaneController::ConditionThis(Transform& bubble, Transform* /*display*/) {
  DragObject* record = Find(bubble);
  // Once the level's numbers are all found, a bubble of the same number left in the row would
  // count twice and start a second level change: taps wait for the next level.
  if (record == nullptr || ended_ || set_numbers <= 0) return;
  engine::log::Debug("{}", record->number);
  if (record->number != number) {
    kivro::PlayEffect(kivro::Effect::Wrong);
    return;
  }
  // The row, the spoken name and the position are taken before the bubble is destroyed, as all
  // three are needed afterwards.
  Transform* row = bubble.parent();
  std::string spoken = bubble.childCount() > 0 ? bubble.GetChild(0).object().name : std::string();
  Vec3 at = bubble.position();
  if (bubble.childCount() > 1) {
    Transform& fish = bubble.GetChild(1);
    // The fish moves up to the row with its place on screen kept, so it is not destroyed with its
    // bubble. The change of parent is also what tells FishMove that it is free.
    fish.SetParent(row, true);
    at = fish.position();
  }
  world().Destroy(bubble.object());
  // With three numbers, setlevel is 1 during the first question; the right taps raise it to 2 and
  // 3, and the third tap finds nothing more to ask while set_numbers falls to 0 below.
  SetNumber();
  BubbleSpawn(at);
  set_numbers -= 1;
  ++rightMoves;  // a right tap is this game's right move
  showAnsw->showAnsw = false;
  Hint();
  kivro::PlayEffect(kivro::Effect::Appear);
  kivro::SpeakName(spoken);
  if (set_numbers > 0) return;
  engine::log::Debug("Game end {}", set_numbers);
  if (row != nullptr) EndLevel(*row);
}

void ScaneController::EndLevel(Transform& row) {
  Ref<ScaneController> self(this);
  auto next = [self] {
    if (self) self->GetLevelStart();
  };
  // A zero moveTo means that the row stays put, so a plain pause takes the place of the slide.
  // Either way the next level begins only when the wait or move is over.
  if (moveTo == Vec3(0.0f)) {
    AnimationController().WaitFor(*this, next, LevelPause);
    return;
  }
  AnimationController().MoveTo(*this, Ref<Transform>(&row), row.position() + moveTo, RowSpeed, next);
}

void ScaneController::BubbleSpawn(Vec3 position) {
  if (!bubblePrefab) return;
  // The burst takes x and y from the caller but a fixed depth of its own.
  engine::Object& burst = world().Instantiate(bubblePrefab->object(), {position.x, position.y, BurstZ},
                                              engine::EulerToQuat({BurstTilt, 0, 0}));
  world().Destroy(burst, BurstSeconds);
}

engine::Routine ScaneController::FishMove(Ref<Transform> fish, Ref<ScaneController> host) {
  if (!fish || !host) co_return;
  engine::World& world = engine::World::Current();
  const Vec3 rest = fish->localPosition;
  // The parent at the start is remembered; the loop runs until the fish is gone or hangs under
  // another one.
  Transform* parent = fish->parent();
  float rand = world.random.Range(-FirstWander, FirstWander);
  float rand1 = world.random.Range(-FirstWander, FirstWander);
  int frames = 0;
  co_await engine::wait::NextFrame{};
  while (fish && fish->parent() == parent) {
    // A new goal is drawn on every eleventh pass, so the wide first goal holds for ten passes.
    if (++frames >= WanderFrames) {
      frames = 0;
      rand = world.random.Range(-Wander, Wander);
      rand1 = world.random.Range(-Wander, Wander);
    }
    const Vec3 goal = rest + Vec3(-rand, rand1, 0);
    // Covers a share of the remaining way: at 0.02 s a frame, 0.5 × 0.02 = 1%. The cap at 1 keeps
    // a very long frame from carrying the fish past its goal.
    fish->localPosition += (goal - fish->localPosition) * std::min(1.0f, WanderRate * world.time.deltaTime);
    co_await engine::wait::NextFrame{};
  }
  if (!fish || !host) co_return;
  // Set free: a short drift, then it wanders about where it has drifted to.
  const float r = world.random.Range(-DriftSide, DriftSide);
  const float s = world.random.Range(DriftDownMin, DriftDownMax);
  AnimationController().MoveTo(*host, fish, fish->position() + Vec3(-r, -s, 0), DriftSpeed);
  // A fresh routine takes the row as the fish's parent, so the same wandering goes on after the
  // release.
  host->StartRoutine(FishMove(fish, host));
}

}  // namespace Underwater::Game1
