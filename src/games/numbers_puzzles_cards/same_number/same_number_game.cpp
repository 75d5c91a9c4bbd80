/*
 * Plays a matching game by taps. Update gathers the presses, Touch puts the item under a press
 * into zone, and PairCheck compares the two selected items after a short delay. A mismatch shrinks
 * both back; a match pops them and, unless the level holds a second pair, leads through
 * LevelChange to the next level or the celebration. While a level is on screen, level already
 * points past it, and changing_ shuts out taps from the last match until GetLevelStart has run.
 */
#include "games/numbers_puzzles_cards/same_number/same_number_game.h"

#include <algorithm>
#include <array>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;
using kivro::Animation::SortingType;

constexpr float GrowSpeed = 5;
constexpr float ShrinkSpeed = 10;
constexpr float GrowInterval = 0.1f;
constexpr float GrowWait = 0.2f;
constexpr float HintInterval = 3;
// Peak of the selection bounce, above SelectedScale, to which the item then settles back.
constexpr float Lifted = 1.4f;
constexpr float BurstTilt = -90;

/// The spoken word of a number from one to ten; other names are spoken as they stand.
std::string Spoken(const std::string& name) {
  static const std::array<const char*, 10> words = {"one", "two",   "three", "four", "five",
                                                    "six", "seven", "eight", "nine", "ten"};
  // "10" gives n = 1, then 10, and is spoken as "ten"; "11" and "0" fall outside the table and
  // come back unchanged.
  int n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return name;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? words[static_cast<size_t>(n - 1)] : name;
}

}  // namespace

void SceneController::Start() {
  instance = this;
  BaseStart();
  if (starFish) engine::tween::Move(*starFish, starFishPosition, StarFishSeconds);
  GetLevelStart();
}

void SceneController::OnDestroy() {
  // A newer controller may have taken the slot already; its reference must stay.
  if (instance.Get() == this) instance = nullptr;
  SceneControllerBase::OnDestroy();
}

void SceneController::Update() {
  BaseUpdate();
  const engine::Input& input = world().input;
  // Every finger that comes down in this frame, in order; the mouse where there is no touch.
  std::vector<engine::Vec2> presses;
  for (const engine::Touch& t : input.touches())
    if (t.phase == engine::TouchPhase::Began) presses.push_back(t.position);
  if (input.touchCount() == 0 && input.GetMouseButtonDown(0)) {
    const Vec3 m = input.mousePosition();
    presses.emplace_back(m.x, m.y);
  }
  for (engine::Vec2 p : presses) Touch(p);
}

void SceneController::Touch(engine::Vec2 screen) {
  if (changing_ || ended_) return;
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return;
  const Vec3 at = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  Transform* found = nullptr;
  for (engine::Collider2D* c : engine::physics::OverlapPointAll({at.x, at.y}))
    if (IsItem(c->transform())) found = &c->transform();
  if (found == nullptr) return;
  Transform& item = *found;
  // A selected item, or a third one while two wait for their check, selects nothing.
  if (IsSelected(item) || zone.size() >= 2) return;
  zone.emplace_back(&item);
  SelectIteam(item);
  Ref<SceneController> self(this);
  // Each accepted tap schedules its own check. The check after a first tap usually finds one item
  // and leaves it waiting; if the second tap comes within CheckDelay, that check already settles
  // the pair, and the later one finds the zone empty or holding a newer choice.
  AnimationController().WaitFor(
      *this,
      [self] {
        if (self) self->PairCheck();
      },
      CheckDelay);
}

bool SceneController::IsItem(const Transform& t) const {
  return std::any_of(objTransforms.begin(), objTransforms.end(),
                     [&t](const Ref<Transform>& r) { return r.Get() == &t; });
}

bool SceneController::IsSelected(const Transform& t) const {
  return std::any_of(zone.begin(), zone.end(), [&t](const Ref<Transform>& r) { return r.Get() == &t; });
}

// Drops the entries of destroyed items, then finds or adds the one for this item. The reference
// points into the vector, so it holds only until the next call, which may erase or append; the
// callback in SelectIteam therefore looks its entry up again.
engine::RoutineHandle& SceneController::AnimationOf(const Transform& item) {
  std::erase_if(animations_, [](const auto& a) { return !a.first; });
  for (auto& a : animations_)
    if (a.first.Get() == &item) return a.second;
  animations_.emplace_back(Ref<Transform>(const_cast<Transform*>(&item)), engine::RoutineHandle{});
  return animations_.back().second;
}

void SceneController::SelectIteam(Transform& item) {
  engine::RoutineHandle& running = AnimationOf(item);
  // Two animations on one item would pull its scale both ways, so the earlier one is stopped
  // first.
  if (running) StopRoutine(running);
  Ref<Transform> target(&item);
  Ref<SceneController> self(this);
  running = AnimationController().ScaleMove(*this, target, Vec3(Lifted), GrowSpeed, [self, target] {
    if (!self || !target) return;
    self->AnimationOf(*target) = AnimationController().ScaleMove(*self, target, Vec3(SelectedScale), GrowSpeed);
  });
  elementCorutine = running;
}

void SceneController::DeselectIteam(Transform& item) {
  engine::RoutineHandle& running = AnimationOf(item);
  if (running) StopRoutine(running);
  running = AnimationController().ScaleMove(*this, Ref<Transform>(&item), Vec3(1.0f), GrowSpeed);
  elementCorutine = running;
  kivro::PlayEffect(kivro::Effect::Wrong);
}

bool SceneController::ConditionThis(const Transform& a, const Transform& b) {
  if (a.object().name != b.object().name) return false;
  kivro::PlayEffect(kivro::Effect::Appear);
  return true;
}

void SceneController::PairCheck() {
  // Fewer than two live items make no pair yet: a waiting item stays in the zone and only
  // references to destroyed ones are dropped.
  if (zone.size() != 2 || !zone[0] || !zone[1]) {
    std::erase_if(zone, [](const Ref<Transform>& r) { return !r; });
    return;
  }
  Transform& a = *zone[0];
  Transform& b = *zone[1];
  // Emptied before the comparison, so that new taps are accepted and Hint no longer counts these
  // two as selected; a and b refer to the items themselves and stay valid.
  zone.clear();
  if (!ConditionThis(a, b)) {
    DeselectIteam(a);
    DeselectIteam(b);
    Hint();
    return;
  }
  // The name has to be read before Pop destroys the item.
  kivro::SpeakName(Spoken(a.object().name));
  ++rightMoves;  // a matched pair is this game's right move
  showAnsw->showAnsw = false;
  Pop(a);
  Pop(b);
  // GetLevelStart has already moved level on, so 6 means that child 5 is on screen. Its first
  // match lifts level to 7 and play goes on; at the second match level no longer equals 6, and the
  // code falls through to the level change.
  if (level == TwoPairLevel) {
    level = TwoPairLevel + 1;
    Hint();
    return;
  }
  changing_ = true;
  std::erase_if(objTransforms, [](const Ref<Transform>& r) { return !r; });
  AnimationController().ArrayScaleAnimation(objTransforms, SortingType::byX, *this, Vec3(0.0f), ShrinkSpeed, false,
                                            GrowInterval, 0);
  if (waitForCorutine) StopRoutine(waitForCorutine);
  Ref<SceneController> self(this);
  waitForCorutine = AnimationController().WaitFor(
      *this,
      [self] {
        if (self) self->LevelChange();
      },
      LevelChangeDelay);
}

void SceneController::Pop(Transform& item) {
  const Vec3 at = item.position();
  std::erase_if(objTransforms, [&item](const Ref<Transform>& r) { return r.Get() == &item; });
  if (item.childCount() > 0) {
    Transform& child = item.GetChild(0);
    // The child is cut loose so that it outlives the item and can shrink on its own; the callback
    // destroys it through the current world and needs no controller.
    child.SetParent(nullptr, true);
    Ref<Transform> gone(&child);
    AnimationController().ScaleMove(*this, gone, Vec3(0.0f), GrowSpeed, [gone] {
      if (gone) engine::World::Current().Destroy(gone->object());
    });
  }
  world().Destroy(item.object());
  kivro::PlayEffect(kivro::Effect::Appear);
  if (bubblesPrefabs) {
    engine::Object& burst =
        world().Instantiate(bubblesPrefabs->object(), {at.x, at.y, -1}, engine::EulerToQuat({BurstTilt, 0, 0}));
    world().Destroy(burst, BurstSeconds);
  }
}

void SceneController::LevelChange() {
  objTransforms.clear();
  zone.clear();
  animations_.clear();
  if (!levels) return;
  const int count = levels->childCount();
  // Once child 0 has been built, level is 1: child 0 goes off, child 1 comes on and GetLevelStart
  // fills the list from it.
  if (level < count) {
    levels->GetChild(level - 1).object().SetActive(false);
    levels->GetChild(level).object().SetActive(true);
    GetLevelStart();
    return;
  }
  ended_ = true;
  // The two-pair level moved level one step further: with 6 levels it is 7 here, and 7 - 2 = 5 is
  // the last child.
  const int last = std::clamp(level - 2, 0, count - 1);
  levels->GetChild(last).object().SetActive(false);
  if (partyScreenTransform) partyScreenTransform->object().SetActive(true);
}

void SceneController::GetLevelStart() {
  changing_ = false;
  if (!levels || level >= levels->childCount()) return;
  Transform& level_child = levels->GetChild(level);
  if (level_child.childCount() == 0) return;
  Transform& holder = level_child.GetChild(0);
  objTransforms.clear();
  for (int i = 0; i < holder.childCount(); ++i) {
    Transform& item = holder.GetChild(i);
    objTransforms.emplace_back(&item);
    if (world().random.Range(0, 2) == 0) {
      Transform& first = holder.GetChild(0);
      const Vec3 p = first.localPosition;
      first.localPosition = item.localPosition;
      item.localPosition = p;
    }
  }
  for (auto& item : objTransforms) item->localScale = Vec3(0.01f);
  AnimationController().ArrayScaleAnimation(objTransforms, SortingType::byX, *this, Vec3(1.0f), GrowSpeed, false,
                                            GrowInterval, GrowWait, kivro::Effect::Appear);
  Hint();
  level += 1;
}

bool SceneController::HasPartner(const Transform& item) const {
  return std::any_of(objTransforms.begin(), objTransforms.end(), [&item](const Ref<Transform>& r) {
    return r && r.Get() != &item && r->object().name == item.object().name;
  });
}

void SceneController::Hint() {
  if (!HowToPlay) return;
  std::vector<kivro::PlacePtr> places;
  for (auto& item : objTransforms)
    if (item) places.push_back(std::make_shared<kivro::PlaceObject>(item));
  // The hand taps the two items of one pair, each until it is selected: the pair of a selected
  // item when it has one, else the first.
  std::string shown;
  for (auto& item : zone)
    if (item && HasPartner(*item)) shown = item->object().name;
  for (auto& item : objTransforms)
    if (shown.empty() && item && HasPartner(*item)) shown = item->object().name;
  Ref<SceneController> self(this);
  // The same list serves as start and end, and an item pairs only with itself, so a hint stays on
  // one item instead of leading to another. The name is captured by value because the callbacks
  // can outlive this call.
  std::function<bool(kivro::IPlaceObject&, kivro::IPlaceObject&)> pair = [shown](kivro::IPlaceObject& s,
                                                                                 kivro::IPlaceObject& e) {
    return s.Transform().Get() == e.Transform().Get() && s.Transform()->object().name == shown;
  };
  std::function<bool(kivro::IPlaceObject&, kivro::IPlaceObject&)> open = [self](kivro::IPlaceObject& s,
                                                                                kivro::IPlaceObject&) {
    return self && s.Transform() && !self->IsSelected(*s.Transform()) && !self->changing_;
  };
  HowToPlay->Setup(places, places, pair, open, kivro::RemoveType::CompareConditionAll, HintInterval,
                   kivro::ShowType::Click, true);
}
