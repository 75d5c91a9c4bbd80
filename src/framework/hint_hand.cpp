/*
 * Runs a demonstration hand that plays the next useful move after the player has been idle.
 * `Setup` stores the steps and binds the touch handlers; `Update` then looks for the first step
 * whose test holds and, once its interval has passed, calls `Show`. `Show` drops finished steps,
 * chooses again and starts the routine chain `ShowStep`, `Loop`, `Reader`, which moves the hand on
 * its own copy of the step. Touching the screen hides the hand and lifting the finger restarts the
 * wait. `showingItems`, `currentIndex`, `time` and `showing` tie these parts together.
 */
#include "framework/hint_hand.h"

#include "engine/log.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/services.h"

namespace kivro {

using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kShowSpeed = 5;       // fades, presses and releases take 1/5 s
constexpr float kGlideRate = 3;       // fraction of the remaining way per second
constexpr float kArrived = 0.1f;      // the hand is at its target
constexpr float kPressFactor = 0.7f;  // the hand's scale while pressing
constexpr float kHideSeconds = 1;
constexpr float kClickGap = 0.1f;
constexpr int kMovingPass = 4;  // glide to the end, release, glide back, press

engine::World& world() { return engine::World::Current(); }
float dt() { return world().time.deltaTime; }

// Gives every newly constructed step its own number, starting at 1, while copies keep theirs.
// `operator==` needs it because two `std::function` tests cannot be compared, so steps built
// separately differ even with equal fields.
uint64_t NextActionId() {
  static uint64_t next = 0;
  return ++next;
}

}  // namespace

ShowingItem::ShowingItem(Ref<Transform> s, Ref<Transform> e, float interval, ShowType type, std::function<bool()> test)
    : start(std::move(s)),
      end(std::move(e)),
      timeInterval(interval),
      showType(type),
      action(std::move(test)),
      actionId_(NextActionId()) {}

bool ShowingItem::operator==(const ShowingItem& other) const {
  return start == other.start && end == other.end && timeInterval == other.timeInterval && showType == other.showType &&
         actionId_ == other.actionId_;
}

// Each list is replaced by a single handler, so binding again drops the earlier ones.
void InputManager::init(PointerEvent down, PointerEvent pressed, PointerEvent up, std::shared_ptr<CameraPointer> p) {
  onPointerDown = {std::move(down)};
  onPointerPressed = {std::move(pressed)};
  onPointerUp = {std::move(up)};
  cameraPointer = std::move(p);
}

void InputManager::Update() {
  const engine::Input& in = world().input;
  // Without a touch the last `touch` and `touchPos` stay as they were. Further fingers are
  // ignored, since index 0 is the one read.
  if (!cameraPointer || in.touchCount() == 0) return;
  touch = in.GetTouch(0);
  cameraPointer->UpdatePoints();
  touchPos = cameraPointer->GetPoint({touch.position, 0});
  // Handlers are copied: one of them may bind new ones.
  switch (touch.phase) {
    case engine::TouchPhase::Began: {
      const auto handlers = onPointerDown;
      for (const auto& h : handlers) h(touchPos);
      break;
    }
    case engine::TouchPhase::Moved: {
      const auto handlers = onPointerPressed;
      for (const auto& h : handlers) h(touchPos);
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled: {
      // These handlers receive the raw touch position, not the point computed by `cameraPointer`.
      const auto handlers = onPointerUp;
      for (const auto& h : handlers) h({touch.position, 0});
      break;
    }
    case engine::TouchPhase::Stationary:
      break;
  }
}

float HowToPlayControl::Now() const { return static_cast<float>(world().time.time); }

void HowToPlayControl::Awake() {
  if (!pointer) {
    engine::Object& hand = world().CreateObject("Pointer");
    hand.Add<engine::SpriteRenderer>().sprite = engine::Resources::LoadSprite(pointerResource);
    pointer = hand.transform();
  }
  pointer->object().SetActive(false);
  pointerSR = pointer->object().Get<engine::SpriteRenderer>();
  if (pointerSR) pointerSR->sortingOrder = pointerSortingOrder;
  pointer->localScale = Vec3(1.5f);
  // Taken after the scale is set, so it holds 1.5: the released size that `Up` returns to.
  startScale = pointer->localScale;
}

void HowToPlayControl::Update() {
  if (!canControl) return;
  if (canShow && !showingItems.empty()) {
    const bool inList = currentIndex >= 0 && currentIndex < static_cast<int>(showingItems.size());
    // With `time` at 10 and an interval of 3 the step is shown from second 13 on. In all other
    // frames the choice is refreshed, because the player's moves can make another step the first
    // valid one.
    if (inList && Now() - time >= showingItems[static_cast<size_t>(currentIndex)].timeInterval && !showing) {
      showing = true;
      Show();
    } else {
      FindTrueAnswer();
    }
  }
  inputManager.Update();
}

void HowToPlayControl::FindTrueAnswer() {
  currentIndex = -1;
  // Tests are called on a copy: a test may not change the list, but a game's test is not ours.
  const std::vector<ShowingItem> steps = showingItems;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].action && steps[i].action()) {
      currentIndex = static_cast<int>(i);
      return;
    }
  }
}

void HowToPlayControl::ApplyRemoveRule() {
  const bool inList = currentIndex >= 0 && currentIndex < static_cast<int>(showingItems.size());
  switch (removeType) {
    case RemoveType::CompareConditionAll: {
      // Finished steps are collected first, since `Remove` erases from the very list this loop
      // walks. The `Gone` checks come before the test, which is then not called for a step that
      // has lost an end.
      std::vector<ShowingItem> done;
      for (const auto& s : showingItems)
        if (Gone(s.start) || Gone(s.end) || !s.action || !s.action()) done.push_back(s);
      for (const auto& s : done) Remove(s);
      break;
    }
    case RemoveType::CompareCondition: {
      if (!inList) break;
      // A copy, because `Remove` may erase the list element while its `start` is still being
      // passed.
      const ShowingItem s = showingItems[static_cast<size_t>(currentIndex)];
      if (!Gone(s.start) && !Gone(s.end) && s.action && s.action()) break;
      Remove(s.start);
      break;
    }
    case RemoveType::ComparePosition: {
      if (!inList) break;
      const ShowingItem s = showingItems[static_cast<size_t>(currentIndex)];
      if (s.start && s.end) {
        const Vec3 d = s.start->position() - s.end->position();
        // The squared distance is compared: 1e-10 stands for 0.00001 units, so ends 0.001 apart
        // (1e-6) keep the step. A step with a missing end skips this check and is removed.
        if (glm::dot(d, d) >= 1e-10f) break;
      }
      Remove(s.start);
      break;
    }
    case RemoveType::None:
      break;
  }
}

void HowToPlayControl::Show() {
  ApplyRemoveRule();
  // The step to show is chosen again after dropping: removals ahead of the current step would
  // otherwise leave the index on a later step or past the end of the list.
  FindTrueAnswer();
  if (currentIndex < 0 || currentIndex >= static_cast<int>(showingItems.size())) {
    // `Update` set the flag before calling; left on, it would keep any later step from being
    // shown.
    showing = false;
    return;
  }
  const ShowingItem& step = showingItems[static_cast<size_t>(currentIndex)];
  if (const engine::Camera* camera = engine::Camera::main(); camera != nullptr && step.start && step.end) {
    // In screen pixels, origin bottom left: what a tester drives the window by.
    const Vec3 a = camera->WorldToScreenPoint(step.start->position());
    const Vec3 b = camera->WorldToScreenPoint(step.end->position());
    engine::log::Debug("hint shows {} at {:.0f} {:.0f} to {} at {:.0f} {:.0f}", step.start->object().name, a.x, a.y,
                       step.end->object().name, b.x, b.y);
  }
  // The routine takes the step by value, so later changes to the list do not reach a running
  // showing.
  StartRoutine(ShowStep(step, kShowSpeed));
}

// The handlers hold a `Ref` and test it, as the control may be gone when a touch arrives. The main
// camera is read once here, so touches are converted with the camera that was current at set-up.
void HowToPlayControl::InstallTouchHandlers() {
  Ref<HowToPlayControl> self(this);
  inputManager.init(
      [self](Vec3) {
        if (!self) return;
        self->showing = false;
        self->canShow = false;
        if (self->pointer && self->pointer->object().activeInHierarchy()) self->Hide();
      },
      [](Vec3) {},
      [self](Vec3) {
        if (!self) return;
        self->canShow = true;
        self->time = self->Now();
      },
      std::make_shared<CameraPointer>(engine::Camera::main()));
}

void HowToPlayControl::Setup(std::vector<ShowingItem> items, bool setTime) {
  InstallTouchHandlers();
  canShow = true;
  showingItems = std::move(items);
  showing = false;
  // With `setTime` false the idle wait already under way goes on counting.
  if (setTime) time = Now();
}

// Erases the first step that starts at `point`. All three overloads act only while `DontRemove` is
// true, and they restart the idle wait even when nothing matched.
void HowToPlayControl::Remove(const Ref<Transform>& point) {
  if (!DontRemove) return;
  int index = -1;
  for (size_t i = 0; i < showingItems.size(); ++i)
    if (showingItems[i].start == point) {
      index = static_cast<int>(i);
      break;
    }
  engine::log::Debug("{}", index);
  if (index >= 0) showingItems.erase(showingItems.begin() + index);
  time = Now();
}

void HowToPlayControl::Remove(int index) {
  if (!DontRemove) return;
  engine::log::Debug("{}", index);
  if (index >= 0 && index < static_cast<int>(showingItems.size())) showingItems.erase(showingItems.begin() + index);
  time = Now();
}

void HowToPlayControl::Remove(const ShowingItem& showingItem) {
  if (!DontRemove) return;
  for (auto it = showingItems.begin(); it != showingItems.end(); ++it)
    if (*it == showingItem) {
      showingItems.erase(it);
      break;
    }
  time = Now();
}

void HowToPlayControl::Hide() {
  // Stopping comes first: a running `Loop` would go on moving the hand, and stopping afterwards
  // would end the fade-out as well.
  StopAllRoutines();
  showing = false;
  StartRoutine(FadeOut());
}

void HowToPlayControl::SetHandAlpha(float alpha) {
  if (pointerSR) pointerSR->color.a = alpha;
}

engine::Routine HowToPlayControl::FadeOut() {
  if (!pointer) co_return;
  if (pointerSR) engine::tween::Fade(*pointerSR, 0, kHideSeconds);
  engine::tween::Scale(*pointer, Vec3(0.0f), kHideSeconds);
  // Waits as long as both tweens last, so the hand is switched off only once it has vanished. It
  // may be destroyed meanwhile, hence the second check.
  co_await engine::wait::Seconds{kHideSeconds};
  if (pointer) pointer->object().SetActive(false);
}

engine::Routine HowToPlayControl::ShowStep(ShowingItem step, float speed) {
  if (!pointer || !step.start) co_return;
  // A fade-out cut short by this showing must not go on shrinking the hand.
  engine::tween::KillAll(pointer.Get());
  if (pointerSR) engine::tween::KillAll(pointerSR.Get());
  pointer->object().SetActive(true);
  pointer->SetPosition(step.start->position());
  pointer->localScale = Vec3(1.5f);
  // At speed 5 the fade lasts 0.2 s, with alpha 0.5 at t = 0.1. With `forBubbles` a hand whose
  // alpha is already 0.2 or more skips the fade-in.
  float t = forBubbles && pointerSR ? pointerSR->color.a : 0.0f;
  for (; t < 1 / speed; t += dt()) {
    SetHandAlpha(t * speed);
    co_await engine::wait::NextFrame{};
  }
  SetHandAlpha(1);
  StartRoutine(Loop(step));
}

engine::Routine HowToPlayControl::Loop(ShowingItem step) {
  const int count = step.showType == ShowType::Moving ? kMovingPass : step.showType == ShowType::Click ? 1 : 0;
  while (loop) {
    // `Reader` can finish without waiting, when `count` is 0 or the step's test fails at once.
    // Without the extra frame this loop would then spin forever inside a single frame.
    const uint64_t began = world().time.frameCount;
    co_await Reader(step, count);
    if (world().time.frameCount == began) co_await engine::wait::NextFrame{};
  }
}

// Plays one pass. While `DontRemove` is false the test is repeated before every phase, and a
// failure ends the pass early; otherwise the pass runs through. With `forBubbles` each of the four
// phases is a full press and release at the end point.
engine::Routine HowToPlayControl::Reader(ShowingItem step, int count) {
  for (int i = 0; i < count; ++i) {
    if (!DontRemove && !(step.action && step.action())) co_return;
    if (step.showType == ShowType::Moving) {
      if (forBubbles) {
        co_await IEBubbleMoveToAndCLick(step.end, kShowSpeed);
      } else if (i == 0) {
        co_await MoveTo(step.end);
      } else if (i == 1) {
        co_await Up(kShowSpeed);
      } else if (i == 2) {
        co_await MoveTo(step.start);
      } else {
        co_await Down(kShowSpeed);
      }
    } else if (step.showType == ShowType::Click) {
      co_await Click();
    }
    engine::log::Debug("{}", i);
  }
}

engine::Routine HowToPlayControl::MoveTo(Ref<Transform> target) {
  if (target && pointer) pointer->object().SetActive(true);
  if (!target || !pointer) co_return;
  // The target is read anew each frame, so a moving one is followed. At 60 frames per second a
  // frame covers 0.05 of the remaining way, 2 units becoming 1.9, then 1.805; such a glide never
  // quite arrives, hence `kArrived`. The clamp stops a frame longer than 1/3 s from overshooting.
  while (target && pointer && glm::distance(pointer->position(), target->position()) > kArrived) {
    const Vec3 here = pointer->position();
    pointer->SetPosition(here + (target->position() - here) * glm::clamp(kGlideRate * dt(), 0.0f, 1.0f));
    co_await engine::wait::NextFrame{};
  }
}

engine::Routine HowToPlayControl::Down(float speed) {
  if (!pointer) co_return;
  const Vec3 h = pointer->localScale;
  // Relative to the current scale, 1.5 going towards 1.05. A second press without `Up` between
  // them would shrink the hand further.
  const Vec3 goal = h * kPressFactor;
  for (float t = 0; t < 1 / speed && pointer; t += dt()) {
    pointer->localScale = h + (goal - h) * glm::clamp(t * speed, 0.0f, 1.0f);
    co_await engine::wait::NextFrame{};
  }
}

engine::Routine HowToPlayControl::Up(float speed) {
  if (!pointer) co_return;
  const Vec3 h = pointer->localScale;
  for (float t = 0; t < 1 / speed && pointer; t += dt()) {
    // Heads for `startScale` whatever the current scale is, which undoes the press from the end of
    // the previous pass.
    pointer->localScale = h + (startScale - h) * glm::clamp(t * speed, 0.0f, 1.0f);
    co_await engine::wait::NextFrame{};
  }
}

// Spawns two circles 0.1 s apart at the hand. Without a prefab just the pauses remain, so the step
// still takes time.
engine::Routine HowToPlayControl::Click() {
  for (int i = 0; i < 2; ++i) {
    if (clickPrefab && pointer) {
      engine::Object& copy = world().Instantiate(clickPrefab->object(), pointer->position(), engine::Quat(1, 0, 0, 0));
      Ref<Transform> circle(copy.transform());
      clickCircles.push_back(circle);
      circle->localScale = Vec3(0.0f);
      Ref<engine::SpriteRenderer> sprite(copy.Get<engine::SpriteRenderer>());
      Animation::AnimationController toolbox;
      toolbox.PropertyAnimation(
          *this, {},
          [sprite](float a) {
            if (sprite) sprite->color.a = a;
          },
          0, sprite ? sprite->color.a : 1.0f, 7, {}, 0.01f);
      Ref<HowToPlayControl> self(this);
      // The circle is dropped from `clickCircles` and destroyed when its growth ends; control and
      // circle are tested because either may be gone by then.
      toolbox.ScaleMove(*this, circle, Vec3(0.5f), 2, [self, circle] {
        if (self) std::erase(self->clickCircles, circle);
        if (circle) engine::World::Current().Destroy(circle->object());
      });
    }
    co_await engine::wait::Seconds{kClickGap};
  }
}

engine::Routine HowToPlayControl::IEBubbleMoveToAndCLick(Ref<Transform> target, float speed) {
  if (target && pointer) pointer->object().SetActive(true);
  if (!target || !pointer) co_return;
  // The hand jumps to the target without gliding and is placed there again every frame, so it
  // stays on a drifting one. Press and release aim at fixed scales, 1.05 and 1.5, so repeated
  // calls do not shrink it step by step.
  pointer->SetPosition(target->position());
  for (const bool press : {true, false}) {
    const Vec3 h = pointer->localScale;
    const Vec3 goal = press ? startScale * kPressFactor : startScale;
    for (float t = 0; t < 1 / speed; t += dt()) {
      if (!target || !pointer) co_return;
      pointer->localScale = h + (goal - h) * glm::clamp(t * speed, 0.0f, 1.0f);
      pointer->SetPosition(target->position());
      co_await engine::wait::NextFrame{};
    }
  }
}

}  // namespace kivro
