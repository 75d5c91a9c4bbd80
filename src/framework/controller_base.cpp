/*
 * Serves as the base of scene controllers: it reports the start of a game, rewards a right answer
 * and drives the hand that shows how to play. HowToPlayInit stores the answers, the places and the
 * rule that pairs them, then schedules FirstShowing; Rearm, given to the hand as its action,
 * schedules CycleStep for later showings. FindRightAnswer1 writes a matching pair into the hand.
 * BaseUpdate has to run every frame, because both steps put a showing off while timeOfLastClick is
 * recent.
 */
#include "framework/controller_base.h"

#include "engine/app.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/services.h"

namespace kivro {

using engine::Ref;
using engine::Transform;

namespace {

constexpr float kParticleSeconds = 3;
constexpr float kEffectZ = -1;
constexpr int kVibrationMs = 20;
constexpr float kFirstShowingQuiet = 1;  // seconds without a touch before the first showing
constexpr float kCycleQuiet = 3;         // seconds without a touch before a later showing
constexpr float kNoTimerWait = 5;        // real seconds before the hint flag is set again

}  // namespace

// Routine handles and callbacks are not carried over: they belong to the original, and its
// callbacks point back at it. A new setting has to be added here to reach a copy.
SceneControllerBase::SceneControllerBase(const SceneControllerBase& other)
    : engine::Component(other), IParticle(other), ISpell(other) {
  // A copy gets its own hint flag; everything else is set by its scene or at its start.
  trueAnswParticle = other.trueAnswParticle;
  partyScreenTransform = other.partyScreenTransform;
  howToTimer = other.howToTimer;
  sameTarget = other.sameTarget;
  skipCicle = other.skipCicle;
}

void SceneControllerBase::Start() { engine::log::Debug("GameStart"); }

void SceneControllerBase::BaseStart() {
  ReportGameStart();
  // A drag cut short by leaving the last scene must not block this scene's tap reactions.
  DragebleObject::hasDrugingObject = false;
  gameParent = transform().parent();
  menuIndex = GetMenuIndex();
}

void SceneControllerBase::OnDestroy() { DragebleObject::hasDrugingObject = false; }

void SceneControllerBase::BaseUpdate() {
  const engine::Input& in = world().input;
  // A held touch renews the time every frame, so the quiet period counts from the release.
  if (in.GetMouseButton(0) || in.touchCount() > 0) timeOfLastClick = static_cast<float>(world().time.time);
}

int SceneControllerBase::GetMenuIndex() const { return SceneNumber(); }

void SceneControllerBase::instantiateParticle(engine::Vec3 pos) {
  ++rightMoves;
  if (trueAnswParticle) {
    engine::Object& copy =
        world().Instantiate(trueAnswParticle->object(), {pos.x, pos.y, kEffectZ}, trueAnswParticle->rotation());
    world().Destroy(copy, kParticleSeconds);
  }
  Vibrate();
}

void SceneControllerBase::Vibrate() {
  engine::log::Debug("VBR");
  // The qualifier is needed: a plain Vibrate would find this member, which takes no argument.
  kivro::Vibrate(kVibrationMs);
}

void SceneControllerBase::SpellSprite(const std::string& name) { SpeakName(name); }

// ---- the older hint driver ----

float SceneControllerBase::Now() const { return static_cast<float>(world().time.time); }

// On an inactive controller the handle is empty and the step never runs. With howToTimer off the
// wait is 0, whatever was asked for.
engine::RoutineHandle SceneControllerBase::After(float seconds, std::function<void()> step) {
  if (!isActiveAndEnabled()) return {};
  return Animation::AnimationController().WaitFor(*this, std::move(step), howToTimer ? seconds : 0);
}

// Takes the first pair in list order that meets the condition, which is asked with the place first
// and the object second. With targetDistance, a pair 0.5 or less apart counts as solved and is
// passed over unless sameTarget is set. If nothing fits, the hand keeps its earlier targets.
void SceneControllerBase::FindRightAnswer(const std::vector<Ref<Transform>>& answerObjects,
                                          const std::vector<Ref<Transform>>& answerPlases,
                                          const DragebleObject::ConditionTo& ConditionThis) {
  HowToPlayController* hand = howToPlayController.Get();
  if (hand == nullptr || !ConditionThis) return;
  for (const auto& item : answerObjects) {
    if (!item) continue;
    for (const auto& spot : answerPlases) {
      if (!spot || !ConditionThis(*spot, *item)) continue;
      const bool apart = glm::distance(item->position(), spot->position()) > 0.5f;
      if (targetDistance && !apart && !sameTarget) continue;
      hand->target1 = item;
      hand->target2 = spot;
      if (targetDistance)
        engine::log::Debug("________ {}", apart);
      else
        engine::log::Debug("tagerDistance");
      return;
    }
  }
}

void SceneControllerBase::FindRightAnswer1() { FindRightAnswer(placeObjects, place, conditionThis_); }

void SceneControllerBase::HowToPlayInit(std::vector<Ref<Transform>> answerObjects,
                                        std::vector<Ref<Transform>> answerPlases,
                                        DragebleObject::ConditionTo ConditionThis, float wait) {
  placeObjects = std::move(answerObjects);
  place = std::move(answerPlases);
  wait_ = wait;
  conditionThis_ = std::move(ConditionThis);
  Ref<SceneControllerBase> self(this);
  // With the timer off and the flag unset, a call only starts a five-second wait that raises the
  // flag; the hint needs another call after that. The test of waitFor keeps repeated calls from
  // starting a second wait.
  if (!howToTimer && !showAnsw->Val()) {
    if (!waitFor) {
      std::shared_ptr<RefValue> flag = showAnsw;
      waitFor = Animation::AnimationController().WaitFor(
          *this,
          [self, flag] {
            flag->showAnsw = true;
            if (self) self->StopRoutine(self->waitFor);
          },
          kNoTimerWait);
    }
    return;
  }
  if (!howToPlayController) {
    if (engine::Object* o = world().Find("Howtoplay")) howToPlayController = o->Get<HowToPlayController>();
  }
  HowToPlayController* hand = howToPlayController.Get();
  if (hand == nullptr) return;
  hand->howtosamePos = sameTarget;
  howtoplayAction = [self] {
    if (self) self->CycleStep();
  };
  hand->action = [self] {
    if (self) self->Rearm();
  };
  // Keeps repeated calls from scheduling a second first showing; Rearm clears the flag.
  if (!animStarts) {
    FindRightAnswer1();
    animStarts = true;
    firstFunction = [self] {
      if (self) self->FirstShowing();
    };
    anim3 = After(wait_, firstFunction);
  }
  if (!howToTimer && hand->action) hand->action();
}

void SceneControllerBase::FirstShowing() {
  // With the timer on and wait_ at 5, a touch at 10.5 and a try at 11 leave 0.5 s of quiet, so the
  // next try comes at 16.
  if (Now() - timeOfLastClick < kFirstShowingQuiet) {
    anim2 = After(wait_, firstFunction);
    return;
  }
  HowToPlayController* hand = howToPlayController.Get();
  if (hand == nullptr) return;
  engine::log::Debug("Wait: ){}", wait_);
  FindRightAnswer1();
  engine::log::Debug("Start play");
  hand->StopAllRoutines();
  const float placeScale = hand->target2 ? hand->target2->localScale.x : 0.0f;
  // skipCicle holds the hand back only while the place is scaled to 0.2 or less, or there is no
  // place.
  if (hand->target1 && (placeScale > 0.2f || !skipCicle)) {
    if (sameTarget) {
      hand->StartPlay();
      skipCicle = false;
      engine::log::Debug("Start");
    } else if (hand->target2 && glm::distance(hand->target1->position(), hand->target2->position()) > 0.2f) {
      hand->StartPlay();
    } else {
      FindRightAnswer1();
      hand->StartPlay();
      engine::log::Debug("Start1");
    }
  }
  engine::log::Debug("{}", hand->target1 ? hand->target1->name() : std::string("null"));
  if (!hand->target1) {
    if (waitfor1) StopRoutine(waitfor1);
    waitfor1 = After(wait_, firstFunction);
  }
}

void SceneControllerBase::Rearm() {
  FindRightAnswer1();
  if (HowToPlayController* hand = howToPlayController.Get())
    engine::log::Debug("{}", hand->target1 ? hand->target1->name() : std::string("null"));
  anim1 = After(static_cast<float>(world().random.Range(6, 8)), howtoplayAction);
  // CycleStep shows the hand only while this is false and sets it to true afterwards, so a later
  // showing needs another Rearm.
  animStarts = false;
}

void SceneControllerBase::CycleStep() {
  // Steps less than 3 seconds apart would crowd each other, so the later one is put off by wait_.
  if (std::abs(lastShowHand - Now()) < kCycleQuiet) {
    if (waitfor2) StopRoutine(waitfor2);
    waitfor2 = After(wait_, howtoplayAction);
    skipCicle = false;
    lastShowHand = Now();
    return;
  }
  lastShowHand = Now();
  if (Now() - timeOfLastClick < kCycleQuiet || skipCicle) {
    if (waitfor2) StopRoutine(waitfor2);
    waitfor2 = After(wait_, howtoplayAction);
    // skipCicle costs one turn: cleared here, it no longer stops the next step.
    skipCicle = false;
    return;
  }
  FindRightAnswer1();
  HowToPlayController* hand = howToPlayController.Get();
  if (hand != nullptr && !animStarts && hand->target1 && hand->target2 && hand->target2->localScale.x > 0.1f) {
    if (!sameTarget && glm::distance(hand->target1->position(), hand->target2->position()) <= 0.5f) FindRightAnswer1();
    hand->StartPlay();
  }
  animStarts = true;
}

void SceneControllerBase::StopHand() {
  for (auto* h : {&waitFor, &waitfor1, &waitfor2})
    if (*h) StopRoutine(*h);
}

void SceneControllerBase::FalseAnswer(std::vector<Ref<Transform>> answerObjects,
                                      std::vector<Ref<Transform>> answerPlases,
                                      DragebleObject::ConditionTo ConditionThis, float wait) {
  engine::log::Debug("aa");
  // Wrong answers count only once the flag is set. The first two just raise the count; the third
  // starts the hint and the count returns to 0.
  if (!showAnsw->Val()) return;
  if (++falseAnswer >= 3) {
    HowToPlayInit(std::move(answerObjects), std::move(answerPlases), std::move(ConditionThis), 5);
    falseAnswer = 0;
  }
}

}  // namespace kivro
