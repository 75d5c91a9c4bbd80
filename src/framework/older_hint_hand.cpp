/*
 * Runs a looping hand demonstration as a chain of routines. StartPlay sets inAnima and starts
 * Show, which fades the hand in at target1 and starts Cicle; Cicle repeats Reader over the digits
 * while inCicle holds, and Reader awaits one step at a time. A press or release of the pointer
 * makes Update start Hide, which shrinks the hand, clears both flags, calls action and stops the
 * remaining routines. Scene objects are held through Refs, since they can vanish between frames.
 */
#include "framework/older_hint_hand.h"

#include "engine/log.h"
#include "engine/world.h"
#include "framework/services.h"

namespace kivro {

using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kOnPlace = 0.5f;      // an item this near its place needs no showing
constexpr float kArrived = 0.1f;      // the hand is at its target
constexpr float kClickGap = 0.1f;     // seconds between the two click circles
constexpr float kPressFactor = 0.5f;  // the hand's scale while pressing
constexpr float kShowSpeed = 5;       // fades and presses take 1/5 s
constexpr float kToItemRate = 5;      // glide rates towards the item and towards its place
constexpr float kToPlaceRate = 3;

engine::World& world() { return engine::World::Current(); }
float dt() { return world().time.deltaTime; }
bool PointerHeld() { return world().input.GetMouseButton(0); }

}  // namespace

void HowToPlayController::Start() {
  if (auto* child = transform().childCount() > 0 ? &transform().GetChild(0) : nullptr)
    spriteRenderer = child->object().Get<engine::SpriteRenderer>();
  if (hand) startScale = hand->localScale;
  if (playOnAwake) StartRoutine(Cicle(scenario));
}

void HowToPlayController::Update() {
  const engine::Input& in = world().input;
  if (in.GetMouseButtonDown(0)) {
    isClickDown = true;
    StartRoutine(Hide(kShowSpeed));
  }
  if (in.GetMouseButtonUp(0)) {
    isClickDown = false;
    StartRoutine(Hide(kShowSpeed));
  }
  // Repeated on every frame of the hold, so a circle added meanwhile by a running Click is cleared
  // and a hand switched on by a routine goes off again.
  if (isClickDown) {
    if (hand) hand->object().SetActive(false);
    DestroyCircles();
  }
}

void HowToPlayController::StartPlay() {
  if (inAnima) return;
  if (hand) hand->object().SetActive(true);
  inAnima = true;
  if (object().activeInHierarchy()) StartRoutine(Show(kShowSpeed));
}

void HowToPlayController::Stop() {
  StopAllRoutines();
  SetEnabled(false);
}

void HowToPlayController::SetHandAlpha(float alpha) {
  if (!hand) return;
  if (auto* r = hand->object().Get<engine::SpriteRenderer>()) r->color.a = alpha;
}

void HowToPlayController::DestroyCircles() {
  for (const auto& c : Clickcicles)
    if (c) world().Destroy(c->object());
  Clickcicles.clear();
}

engine::Routine HowToPlayController::Show(float speed) {
  inCicle = true;
  if (!hand || !target1) co_return;
  hand->object().SetActive(true);
  hand->SetPosition(target1->position());
  // Hide leaves the hand shrunk almost to nothing, so each showing resets the scale.
  hand->localScale = Vec3(1.0f);
  for (float t = 0; t < 1 / speed; t += dt()) {
    SetHandAlpha(t * speed);
    co_await engine::wait::NextFrame{};
  }
  SetHandAlpha(1);
  StartRoutine(Cicle(scenario));
}

engine::Routine HowToPlayController::Cicle(std::string steps) {
  while (inCicle) {
    const uint64_t began = world().time.frameCount;
    co_await Reader(steps);
    // A pass can end without waiting, as with an empty scenario or an item already on its place;
    // without this wait the loop would then spin for ever inside one frame.
    if (world().time.frameCount == began) co_await engine::wait::NextFrame{};
  }
}

engine::Routine HowToPlayController::Reader(std::string steps) {
  for (const char c : steps) {
    // Tested before each digit, so an item that reaches its place in mid-pass ends the pass at the
    // next digit. A pair whose two points lie together is shown only with howtosamePos set.
    if (!howtosamePos && target1 && target2 && glm::distance(target1->position(), target2->position()) < kOnPlace) {
      if (hand) hand->object().SetActive(false);
      co_return;
    }
    switch (c) {
      case '0':
        co_await MoveTo(target1, kToItemRate);
        break;
      case '1':
        co_await MoveTo(target2, kToPlaceRate);
        break;
      case '2':
        co_await Down(kShowSpeed);
        break;
      case '3':
        co_await Up(kShowSpeed);
        break;
      case '4':
        if (spriteRenderer && spriteRenderer->enabled()) co_await Click();
        break;
      case '5':
        co_await Scaling(target1);
        break;
      default:
        break;
    }
  }
}

engine::Routine HowToPlayController::MoveTo(Ref<Transform> target, float speed) {
  if (PointerHeld()) co_return;
  if (hideWhenNull && target && hand) hand->object().SetActive(true);
  if (!target || !hand) co_return;
  const Vec3 remembered = target->position();
  while (target && hand && glm::distance(hand->position(), target->position()) > kArrived) {
    const Vec3 here = hand->position();
    // Each frame covers a share of the remaining distance: at speed 5 and 0.02 s the share is 0.1,
    // so 2 units become 1.8, then 1.62. The clamp keeps a long frame from overshooting, and
    // kArrived ends a glide that would otherwise only creep closer.
    hand->SetPosition(here + (target->position() - here) * glm::clamp(speed * dt(), 0.0f, 1.0f));
    if (!howtosamePos && !ignoreMoving) {
      const Vec3 d = target->position() - remembered;
      // The squared length stands for a shift of about 0.00001 units since the glide began; a
      // target that moves that far ends the demonstration.
      if (glm::dot(d, d) >= 1e-10f) {
        StartRoutine(Hide(kShowSpeed));
        co_return;
      }
    }
    co_await engine::wait::NextFrame{};
  }
}

engine::Routine HowToPlayController::Down(float speed) {
  if (!hand) co_return;
  const Vec3 h = hand->localScale;
  // The goal is relative to the current scale, so a second press without a release heads for about
  // a quarter, while Up returns towards startScale from any scale.
  const Vec3 goal = h * kPressFactor;
  for (float t = 0; t < 1 / speed; t += dt()) {
    if (!hand) co_return;
    hand->localScale = h + (goal - h) * glm::clamp(t * speed, 0.0f, 1.0f);
    co_await engine::wait::NextFrame{};
  }
}

engine::Routine HowToPlayController::Up(float speed) {
  if (!hand) co_return;
  const Vec3 h = hand->localScale;
  for (float t = 0; t < 1 / speed; t += dt()) {
    if (!hand) co_return;
    hand->localScale = h + (startScale - h) * glm::clamp(t * speed, 0.0f, 1.0f);
    co_await engine::wait::NextFrame{};
  }
}

engine::Routine HowToPlayController::Click() {
  for (int i = 0; i < 2; ++i) {
    if (clickPrefab && hand) {
      engine::Object& copy = world().Instantiate(clickPrefab->object(), hand->position(), engine::Quat(1, 0, 0, 0));
      Ref<Transform> circle(copy.transform());
      Clickcicles.push_back(circle);
      circle->localScale = Vec3(0.0f);
      Ref<engine::SpriteRenderer> sprite(copy.Get<engine::SpriteRenderer>());
      const float from = sprite ? sprite->color.a : 1.0f;
      Animation::AnimationController toolbox;
      toolbox.PropertyAnimation(
          *this, {},
          [sprite](float a) {
            if (sprite) sprite->color.a = a;
          },
          0, from, 7, {}, 0.01f);
      // The callback runs frames later, when the controller may be gone; the Ref reveals that,
      // where a bare this would dangle.
      Ref<HowToPlayController> self(this);
      toolbox.ScaleMove(*this, circle, Vec3(0.5f), 2, [self, circle] {
        if (!self) return;
        std::erase(self->Clickcicles, circle);
        if (circle) engine::World::Current().Destroy(circle->object());
      });
    }
    // The second circle is followed by this wait too, so a click holds up the scenario for about
    // 0.2 s.
    co_await engine::wait::Seconds{kClickGap};
  }
}

engine::Routine HowToPlayController::Scaling(Ref<Transform> target) {
  if (!target) co_return;
  Animation::AnimationController toolbox;
  co_await toolbox.ScaleMove(*this, target, Vec3(1.05f), 2);
  if (target) co_await toolbox.ScaleMove(*this, target, Vec3(1.0f), 2);
}

engine::Routine HowToPlayController::Hide(float speed) {
  if (!inAnima) co_return;
  inCicle = false;
  if (hand) {
    const Vec3 h = hand->localScale;
    for (float t = 0; t < 1 / speed; t += dt()) {
      if (!hand) break;
      hand->localScale = h * (1 - glm::clamp(t * speed, 0.0f, 1.0f));
      co_await engine::wait::NextFrame{};
    }
  }
  engine::log::Debug("Hide");
  inAnima = false;
  if (hand) hand->object().SetActive(false);
  if (action) action();
  DestroyCircles();
  // Comes last because it covers this routine too, along with Cicle and its pending step. A
  // routine that action starts on this component is stopped as well.
  StopAllRoutines();
}

}  // namespace kivro
