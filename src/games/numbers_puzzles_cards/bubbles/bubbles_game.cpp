/*
 * Two flows meet in GetLevelStart and ConditionThis: the routine cicle opens the launch gate and
 * sends up a bubble at a steady pace, while Update turns taps on rising bubbles into right or
 * wrong answers. `numbers` holds all that is still to be found, its front being the target, and
 * SetNumber compares that front with `number` to see when the target changes or the game ends. A
 * bubble leaves dragebleObjects and inNumbers either by being popped, which destroys it, or by
 * finishing its rise, which puts it into Hiden_bubbles for reuse. Once `ended_` is set, launches
 * and taps do nothing.
 */
#include "games/numbers_puzzles_cards/bubbles/bubbles_game.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Underwater::Game5 {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;

constexpr float BurstTilt = -90;
constexpr float BurstZ = -8;
constexpr float HintInterval = 3;
/// The launch gate's lanes, reset by every wave; the last entry is unused by the three lanes.
const std::vector<float> StartLanes = {0, 3, 6, 9};
// Offsets are added to LaunchAt.x.
const std::vector<float> WaveLanes = {0, 3, 6, 9, 12};
constexpr float ShowSpeed = 2;
constexpr float HideSpeed = 1;
constexpr float EndPause = 1;
constexpr float ShakeDegrees = 30;
constexpr float ShakeRate = 10;
constexpr Vec3 PushAside{-3, 2, 0};
constexpr float PushSpeed = 20;
/// The pushes stop here: with its sway a bubble stays clear of the back button on a 4:3 screen.
constexpr float PlayLeft = -7.5f;
constexpr engine::Color Blushed{1, 0.9f, 0.9f, 1};
constexpr float BlushSeconds = 0.3f;
constexpr float PulseScale = 1.1f;
constexpr float PulseUp = 1;
constexpr float PulseDown = 3;
/// A wrong-tap reaction lasts at most this long, also when its bubble goes meanwhile.
constexpr float ReactionSeconds = 0.5f;

/// The highest point to which a push may carry a bubble's centre: the bubble stays in view.
float PushCeiling(const Transform& bubble) {
  // Without a camera there is no view to stay in, so the limit is lifted. With a camera at height
  // 0, a half height of 5 and a picture reaching 1 above its centre, the ceiling is 0 + 5 - 1 = 4.
  const engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return std::numeric_limits<float>::max();
  float reach = 0;  // how far the bubble's picture reaches above its centre
  engine::Vec2 low, high;
  if (const auto* r = bubble.object().Get<engine::Renderer>(); r != nullptr && r->Bounds(low, high))
    reach = std::max(0.0f, high.y - bubble.position().y);
  return cam->transform().position().y + cam->orthographicSize - reach;
}

void RemoveOne(std::vector<int>& list, int value) {
  // Only the first match goes, as both number lists hold duplicates: taking 5 out of {5, 5, 5, 2}
  // must leave two fives still to find.
  if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

}  // namespace

void SceneController::Start() {
  instance = this;
  int previous = 0;
  // Builds runs of three such as 5, 5, 5, 2, 2, 2. Neighbouring runs must differ, because
  // SetNumber notices a new target only by a changed front; a number may still come back later, as
  // in 5, 2, 5.
  for (int g = 0; g < Targets; ++g) {
    int n = previous;
    while (n == previous) n = world().random.Range(1, HighestNumber + 1);
    for (int i = 0; i < TimesEach; ++i) numbers.push_back(n);
    engine::log::Debug("{}>", n);
    previous = n;
  }
  positionsOfBubbles = StartLanes;
  howToTimer = false;
  sameTarget = true;
  // Any positive wait lets the call choose a target when none is running, so the first number is
  // set here before the first bubble is launched.
  GetLevelStart(3, 0);
  HowToPlayInit(false);
  BaseStart();
  cicleCor = StartRoutine(cicle(Ref<SceneController>(this)));
}

void SceneController::OnDestroy() {
  // Another controller may have taken over `instance` by now, and its entry must stay.
  if (instance.Get() == this) instance = nullptr;
  SceneControllerBase::OnDestroy();
}

void SceneController::Update() {
  engine::Input& input = world().input;
  if (input.GetMouseButtonDown(0)) {
    if (engine::Camera* cam = engine::Camera::main()) {
      const Vec3 at = cam->ScreenToWorldPoint(input.mousePosition());
      // A collider that is not a rising bubble is ignored, so such a tap counts neither as right
      // nor as wrong.
      if (engine::Collider2D* hit = engine::physics::OverlapPoint({at.x, at.y}))
        if (Rising(hit->transform())) ConditionThis(hit->transform());
    }
  }
  BaseUpdate();
}

bool SceneController::Rising(const Transform& t) const {
  return std::any_of(dragebleObjects.begin(), dragebleObjects.end(),
                     [&t](const Ref<Transform>& r) { return r.Get() == &t; });
}

engine::Routine SceneController::cicle(Ref<SceneController> self) {
  while (self) {
    co_await engine::wait::Seconds{WaveSeconds};
    // The scene may have gone during the wait, so the Ref is tested again before it is used.
    if (!self) co_return;
    self->positionsOfBubbles = WaveLanes;
    self->GetLevelStart(3, 0);
  }
}

void SceneController::GetLevelStart(float wait, int /*startPos*/) {
  // `wait` delays nothing here; only its sign matters. SetNumber refills nambersCount whenever it
  // sets a target, so the test is met before the first target and after the last.
  if (wait > 0 && nambersCount == 0) SetNumber();
  if (ended_) return;
  // The upper bound is left out, so the lane is 0, 1 or 2, and with LaunchAt.x = -5 the bubble
  // starts at x = -5, -2 or 1.
  const int a = world().random.Range(0, 3);
  if (!positionsOfBubbles.empty() && positionsOfBubbles[0] >= 0 && drugObjPrefab) {
    const Vec3 at{positionsOfBubbles[static_cast<size_t>(a)] + LaunchAt.x, LaunchAt.y, LaunchAt.z};
    Ref<Transform> bubble;
    bool pooled = false;
    // A pooled object may have been destroyed since, so dead entries are dropped until a living
    // one turns up. If none does, a new bubble is made.
    while (!Hiden_bubbles.empty() && !bubble) {
      Ref<engine::Object> reuse = Hiden_bubbles.back();
      Hiden_bubbles.pop_back();
      if (reuse) {
        bubble = &reuse->transform();
        bubble->SetPosition(at);
        pooled = true;
      }
    }
    if (!bubble) bubble = &world().Instantiate(drugObjPrefab->object(), at, engine::Quat{1, 0, 0, 0}).transform();
    // Closes the gate: until cicle puts in fresh lanes, a further call launches nothing and only
    // renews the hint.
    positionsOfBubbles[0] = -1;
    dragebleObjects.push_back(bubble);
    // At most five other bubbles come between two that are sure to carry the target.
    int d = number;
    if (randd == 0 || numbers.empty()) {
      randd = world().random.Range(0, 5);
    } else {
      // Drawing from what is left to find makes a number likelier the more often it is still due.
      // If randd was set to 3, the next three bubbles are drawn this way and the fourth surely
      // carries the target.
      d = numbers[static_cast<size_t>(world().random.Range(0, static_cast<int>(numbers.size())))];
      randd -= 1;
    }
    bubble->localScale = Vec3(BubbleScale);
    bubble->object().name = std::to_string(d);
    if (bubble->childCount() > 0 && d >= 1 && static_cast<size_t>(d) <= numberSprites.size())
      if (auto* r = bubble->GetChild(0).object().Get<engine::SpriteRenderer>())
        r->sprite = numberSprites[static_cast<size_t>(d - 1)];
    // A reused bubble is shown only once its place, scale, name and numeral are new, so the old
    // numeral never appears.
    if (pooled) bubble->object().SetActive(true);
    inNumbers.push_back(d);
    Rise(bubble, d);
  }
  howToTimer = false;
  sameTarget = true;
  HowToPlayInit(true);
}

void SceneController::Rise(Ref<Transform> bubble, int d) {
  Ref<SceneController> self(this);
  AnimationController().WaitFor(
      *this,
      [self, bubble, d] {
        if (!self || !bubble) return;
        kivro::PlayEffect(kivro::Effect::Appear);
        // The goal is fixed when the rise begins: a bubble launched at y = -9 ends at -9 + 18 = 9.
        // If it is popped on the way, its Ref is empty and the closing step is skipped, since
        // ConditionThis has already done the bookkeeping.
        AnimationController().MoveToBubble(
            *self, bubble, bubble->position() + Vec3(0, RiseHeight, 0), RiseSpeed, [self, bubble, d] {
              if (!self || !bubble) return;
              std::erase_if(self->dragebleObjects, [&bubble](const Ref<Transform>& r) { return r == bubble; });
              if (self->pushed_ == bubble) {
                self->StopRoutine(self->pushCor_);
                self->pushed_ = {};
              }
              bubble->object().SetActive(false);
              self->Hiden_bubbles.emplace_back(&bubble->object());
              RemoveOne(self->inNumbers, d);
            });
      },
      0);
}

void SceneController::SetNumber() {
  // While the front is still the current target nothing changes, so SetNumber can be called after
  // every right tap and acts only on the third of a run.
  if (!numbers.empty() && number == numbers.front()) return;
  Ref<SceneController> self(this);
  if (numbers.empty()) {
    if (ended_) return;
    // Set before anything else, so that a repeated call cannot start the ending twice.
    ended_ = true;
    exploidallbubbles();
    if (cicleCor) StopRoutine(cicleCor);
    if (numberSprite)
      AnimationController().ScaleMove(*this, Ref<Transform>(&numberSprite->transform()), Vec3(0.0f), HideSpeed, [self] {
        if (!self) return;
        AnimationController().WaitFor(
            *self,
            [self] {
              if (self && self->partyScreenTransform) self->partyScreenTransform->object().SetActive(true);
            },
            EndPause);
      });
    else if (partyScreenTransform)
      partyScreenTransform->object().SetActive(true);
    return;
  }
  number = numbers.front();
  engine::log::Debug("Scale");
  nambersCount = TimesEach;
  if (!numberSprite) return;
  Ref<Transform> display(&numberSprite->transform());
  const int shown = number;
  // The picture is swapped while the display is shrunk to nothing, so the change is not seen.
  // `shown` keeps the number this change began with, even if the target moves on before the shrink
  // ends.
  AnimationController().ScaleMove(*this, display, Vec3(0.0f), HideSpeed, [self, display, shown] {
    if (!self || !display || !self->numberSprite) return;
    if (shown >= 1 && static_cast<size_t>(shown) <= self->numberSpritesPlase1.size())
      self->numberSprite->sprite = self->numberSpritesPlase1[static_cast<size_t>(shown - 1)];
    AnimationController().ScaleMove(*self, display, Vec3(1.0f), ShowSpeed);
  });
}

void SceneController::ConditionThis(Transform& bubble) {
  // Once the last number is found, the bubbles still rising count for nothing.
  if (ended_) return;
  if (bubble.object().name == std::to_string(number)) {
    kivro::PlayEffect(kivro::Effect::Pop);
    kivro::SpeakName(bubble.object().name);
    // The list entry, the name and the position are all used before Destroy, as the bubble must
    // not be touched after it.
    std::erase_if(dragebleObjects, [&bubble](const Ref<Transform>& r) { return r.Get() == &bubble; });
    RemoveOne(numbers, number);
    const Vec3 at = bubble.position();
    world().Destroy(bubble.object());
    BubbleSpawn(at);
    nambersCount -= 1;
    ++rightMoves;  // a right tap is this game's right move
    // This must come before SetNumber, which may change `number`: on the third find the new target
    // would otherwise be taken off the list instead of the popped one.
    RemoveOne(inNumbers, number);
    SetNumber();
    showAnsw->showAnsw = false;
    if (inNumbers.empty()) GetLevelStart(0.5f, 0);
    kivro::PlayEffect(kivro::Effect::Appear);
    if (numberSprite) {
      // An earlier shake is stopped first, so that two never turn the numeral at once.
      if (shakeCor) StopRoutine(shakeCor);
      shakeCor = AnimationController().Shake(Ref<Transform>(&numberSprite->transform()), ShakeDegrees, *this, ShakeRate,
                                             1, {}, true);
    }
    HowToPlayInit(false);
    return;
  }
  // One wrong-tap reaction runs at a time, and wrong taps during it are ignored. Right taps are
  // handled above and are never held up.
  if (notMont) return;
  notMont = true;
  Ref<SceneController> self(this);
  auto done = [self] {
    if (self) self->notMont = false;
  };
  // Pushed again and again, a bubble still stays in the play field, clear of the back button; a
  // push never lifts it out of view, though a bubble already leaving goes on.
  Vec3 aside = bubble.position() + PushAside;
  // From x = -5 a push would reach -8 and is held at -7.5. With the ceiling at 4, a bubble at y =
  // 3 is lifted to 4 instead of 5, while one already at 6 keeps its height, since the limit is
  // never below where it stands.
  aside.x = std::max(aside.x, PlayLeft);
  aside.y = std::min(aside.y, std::max(bubble.position().y, PushCeiling(bubble)));
  pushed_ = Ref<Transform>(&bubble);
  pushCor_ = AnimationController().MoveTo(*this, pushed_, aside, PushSpeed, done);
  // If the bubble's rise ends first, the push is stopped and cannot report its end; this timer
  // then frees notMont, which would otherwise block wrong taps for good.
  AnimationController().WaitFor(*this, done, ReactionSeconds);
  Blush();
  kivro::PlayEffect(kivro::Effect::Wrong);
}

void SceneController::Blush() {
  if (!numberSprite) return;
  Ref<SceneController> self(this);
  numberSprite->color = Blushed;
  AnimationController().WaitFor(
      *this,
      [self] {
        if (self && self->numberSprite) self->numberSprite->color = engine::Color{1, 1, 1, 1};
      },
      BlushSeconds);
  Ref<Transform> d(&numberSprite->transform());
  // Four scalings are chained, each started by the end of the last, giving two pulses that end at
  // the normal size. The colour returns on its own timer.
  AnimationController().ScaleMove(*this, d, Vec3(PulseScale), PulseUp, [self, d] {
    if (!self) return;
    AnimationController().ScaleMove(*self, d, Vec3(1.0f), PulseDown, [self, d] {
      if (!self) return;
      AnimationController().ScaleMove(*self, d, Vec3(PulseScale), PulseUp, [self, d] {
        if (self) AnimationController().ScaleMove(*self, d, Vec3(1.0f), PulseDown);
      });
    });
  });
}

void SceneController::HowToPlayInit(bool place) {
  if (!HowToPlay) return;
  HowToPlay->forBubbles = true;
  HowToPlay->DontRemove = false;
  std::vector<kivro::PlacePtr> places;
  // The list is a snapshot of the bubbles now rising, so this setup is repeated after each launch
  // and each right tap. The tests read `number` through the controller and so follow a change of
  // target.
  for (const auto& b : dragebleObjects) places.push_back(std::make_shared<kivro::PlaceObject>(b));
  Ref<SceneController> self(this);
  // The hand points at a rising bubble that carries the target, and taps it.
  std::function<bool(kivro::IPlaceObject&, kivro::IPlaceObject&)> pair = [self](kivro::IPlaceObject& s,
                                                                                kivro::IPlaceObject& e) {
    return self && s.Transform() == e.Transform() && s.Transform()->object().name == std::to_string(self->number);
  };
  std::function<bool(kivro::IPlaceObject&, kivro::IPlaceObject&)> open = [self](kivro::IPlaceObject& s,
                                                                                kivro::IPlaceObject&) {
    return self && s.Transform() && s.Transform()->object().name == std::to_string(self->number) &&
           s.Transform()->object().activeSelf();
  };
  HowToPlay->Setup(places, places, pair, open, kivro::RemoveType::CompareConditionAll, HintInterval,
                   kivro::ShowType::Click, place);
}

void SceneController::BubbleSpawn(Vec3 pos) {
  if (!bubblePrefab) return;
  engine::Object& burst =
      world().Instantiate(bubblePrefab->object(), {pos.x, pos.y, BurstZ}, engine::EulerToQuat({BurstTilt, 0, 0}));
  // The burst is its own object, independent of the popped bubble, and is removed on a timer.
  world().Destroy(burst, BurstSeconds);
}

void SceneController::exploidallbubbles() {
  // Only burst effects are made here: the bubbles stay in the list and go on rising, and
  // ConditionThis turns their taps away through `ended_`.
  for (const auto& b : dragebleObjects)
    if (b) BubbleSpawn(b->position());
}

}  // namespace Underwater::Game5
