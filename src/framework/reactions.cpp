/*
 * Answers taps on decorations and drives a few small animations. ClickReaction polls the press in
 * the physics step, finds the colliders under the pointer and hands those on the reaction layer to
 * React, which starts the cool-down, the burst and the bounce. The other classes work
 * independently of it, through their own engine callbacks.
 */
#include "framework/reactions.h"

#include "engine/physics.h"
#include "engine/world.h"
#include "framework/services.h"

namespace kivro {

using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kCoolDown = 0.5f;
constexpr float kBounce = 1.05f;
constexpr float kBurstSeconds = 3;
constexpr float kDecorationZ = 10;

engine::World& W() { return engine::World::Current(); }

}  // namespace

void ClickReaction::Start() {
  cameraPointer = std::make_shared<CameraPointer>(engine::Camera::main());
  Vec3 p = transform().position();
  p.z = kDecorationZ;
  transform().SetPosition(p);
}

void ClickReaction::animWater(Vec3 vector3) {
  if (!particleTransform) return;
  engine::Object& copy = W().Instantiate(particleTransform->object(), vector3, particleTransform->rotation());
  W().Destroy(copy, kBurstSeconds);
}

void ClickReaction::FixedUpdate() {
  if (lastclickTime > 0) {
    lastclickTime -= W().time.fixedDeltaTime;
    return;
  }
  if (!W().input.physicsPress()) return;
  // The pointer mapping is refreshed just once, at the first press that gets past the cool-down.
  if (!updated && cameraPointer) {
    cameraPointer->UpdatePoints();
    updated = true;
  }
  if (DragebleObject::hasDrugingObject) return;
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return;
  const Vec3 at = cam->ScreenToWorldPoint(W().input.mousePosition());
  // Refs replace the raw pointers because reacting changes the scene; a collider that vanishes
  // before its turn is skipped. The cool-down is not tested inside the loop, so overlapping
  // decorations all answer the same tap.
  std::vector<Ref<engine::Collider2D>> hits;
  for (engine::Collider2D* c : engine::physics::OverlapPointAll({at.x, at.y})) hits.emplace_back(c);
  for (const auto& hit : hits) {
    if (!hit || hit->object().layer != ReactionLayer) continue;
    React(hit->transform(), at);
  }
}

void ClickReaction::React(Transform& decoration, Vec3 at) {
  lastclickTime = kCoolDown;
  if (particle && particleTransform) {
    engine::Object& copy = W().Instantiate(particleTransform->object(), {at.x, at.y, 0}, particleTransform->rotation());
    W().Destroy(copy, kBurstSeconds);
  }
  if (!scaling) return;
  const Vec3 remembered = decoration.localScale;
  Ref<Transform> target(decoration);
  Ref<ClickReaction> self(this);
  // The bounce has two legs and a final write: from scale 1 it goes to 1.05, then to about 0.952,
  // and is then set to exactly 1, so repeated taps add up no rounding drift.
  Animation::AnimationController().ScaleMove(*this, target, remembered * kBounce, 1, [self, target, remembered] {
    if (!self || !target) return;
    Animation::AnimationController().ScaleMove(*self, target, remembered / kBounce, 1, [target, remembered] {
      if (target) target->localScale = remembered;
    });
  });
}

void CharecterReactionBad::Start() {
  goodSR = object().Get<engine::SpriteRenderer>();
  if (transform().childCount() > 0) badSR = transform().GetChild(0).object().Get<engine::SpriteRenderer>();
}

engine::Routine CharecterReactionBad::openWait(Ref<engine::SpriteRenderer> renderer, float seconds) {
  if (renderer) renderer->SetEnabled(true);
  co_await engine::wait::Seconds{seconds};
  if (renderer) renderer->SetEnabled(false);
}

void WaitWhile::OnStateEnter(engine::Animator&) {
  // Drawn afresh on each entry, so the pause differs from one visit to the state to the next.
  randTime = W().random.Range(0.1f, 3.0f);
  time = 0;
}

void WaitWhile::OnStateUpdate(engine::Animator& animator) {
  if (time < randTime) {
    time += W().time.deltaTime;
  } else {
    animator.SetTrigger("start");
  }
}

void MoveAtoB::Update() {
  Transform& t = transform();
  // The step in degrees equals the frame time in seconds, so a 0.02 s frame turns 0.02 degrees and
  // a full turn takes six minutes at any frame rate.
  t.localRotation = t.localRotation * engine::EulerToQuat({0, 0, -W().time.deltaTime});
}

}  // namespace kivro
