/*
 * Keeps scene decorations in motion. Apart from eyeController, which eases its eyes in Update, the
 * types start coroutines that hold a Ref to their owner and fetch the pointer anew after a wait,
 * because the object may be destroyed in the meantime; a null pointer ends the routine. The loops
 * run for as long as the owner lives, except that AnimRobot stops after one round trip. A pass
 * through such a loop has to wait at least once, or the frame would never end.
 */
#include "menus/ambient_movers.h"

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace kivro {
namespace {

using engine::Transform;
using engine::Vec3;

float Frame(const engine::Component& c) { return c.world().time.deltaTime; }
float Draw(const engine::Component& c, float a, float b) { return c.world().random.Range(a, b); }

/// Clouds come back from here, right of any screen.
constexpr float kCloudReturnX = 15;
/// How far past the left edge a cloud goes before it comes back.
constexpr float kCloudMargin = 1.5f;

}  // namespace

// Clouds.

void CloudManager::Start() {
  minX = 0;
  if (const engine::Camera* camera = engine::Camera::main()) minX = camera->ScreenToWorldPoint(Vec3(0)).x;
  for (size_t i = 0; i < clouds.size(); ++i) StartRoutine(Drift(*this, i));
}

engine::Routine CloudManager::Drift(engine::Ref<CloudManager> self, size_t index) {
  while (true) {
    CloudManager* m = self.Get();
    if (m == nullptr || index >= m->clouds.size()) co_return;
    const float s = Draw(*m, 0.005f, m->maxSpeed);
    const float r = Draw(*m, 0, 1.5f);
    const float d = Draw(*m, 0.0001f, 0.001f);
    // A draw r of 1 or more sends the cloud down, a smaller one up: r = 1.2 truncates to 1 and
    // gives a positive drift, which is taken off y.
    const float drift = static_cast<int>(r) == 1 ? d * s : -d * s;  // a frame, not a second
    while (true) {
      m = self.Get();
      if (m == nullptr) co_return;
      Transform* cloud = m->clouds[index].cloud.Get();
      if (cloud == nullptr) co_return;
      Vec3 p = cloud->position();
      // With the left edge at -9 the cloud turns back at -10.5. Leaving the inner loop brings new
      // draws of speed and drift for the next crossing.
      if (p.x <= m->minX - kCloudMargin) {
        p.x = kCloudReturnX;
        cloud->SetPosition(p);
        break;
      }
      cloud->SetPosition({p.x - s * Frame(*m), p.y - drift, p.z});
      co_await engine::wait::NextFrame{};
    }
    // Without this wait, a cloud whose return point already lies beyond the left limit would go
    // round both loops without ever giving the frame back.
    co_await engine::wait::NextFrame{};
  }
}

// Jellyfish.

void JellyFish::Start() {
  startPosition = transform().position();
  StartRoutine(Swim(*this));
}

engine::Routine JellyFish::Swim(engine::Ref<JellyFish> self) {
  while (JellyFish* j = self.Get()) {
    // Offsets of 2 and 1 pick one of four corners around the start, x 2 or -2 and y 1 or -1. Both
    // legs aim at points fixed by startPosition, so repeated rounds add up no drift.
    const float x = j->world().random.Range(0, 2) == 0 ? j->offsetX : -j->offsetX;
    const float y = j->world().random.Range(0, 2) == 0 ? j->offsetY : -j->offsetY;
    engine::tween::Move(j->transform(), j->startPosition + Vec3(x, y, 0), j->timeInterval);
    co_await engine::wait::Seconds{j->timeInterval};
    j = self.Get();
    if (j == nullptr) co_return;
    engine::tween::Move(j->transform(), j->startPosition, j->timeInterval);
    co_await engine::wait::Seconds{j->timeInterval};
  }
}

// Crab.

void Crab::Start() { StartRoutine(Walk(*this)); }

engine::Routine Crab::Walk(engine::Ref<Crab> self) {
  while (true) {
    Crab* c = self.Get();
    if (c == nullptr || c->points.empty()) co_return;
    for (size_t i = 0; (c = self.Get()) != nullptr && i < c->points.size(); ++i) {
      if (const Transform* point = c->points[i].Get()) engine::tween::Move(c->transform(), point->position(), c->time);
      co_await engine::wait::Seconds{c->time};
    }
    co_await engine::wait::NextFrame{};
  }
}

// Snail.

void Snail::Start() { StartRoutine(Look(*this)); }

engine::Routine Snail::Look(engine::Ref<Snail> self) {
  while (true) {
    Snail* s = self.Get();
    // Both eyes and a right position for every left one, or the snail keeps its eyes still.
    if (s == nullptr || s->eyes.size() < 2 || s->leftEyePositions.empty() ||
        s->rightEyePositions.size() < s->leftEyePositions.size())
      co_return;
    for (size_t i = 0; (s = self.Get()) != nullptr && i < s->leftEyePositions.size(); ++i) {
      if (Transform* left = s->eyes[0].Get()) engine::tween::Move(*left, s->leftEyePositions[i], s->time);
      if (Transform* right = s->eyes[1].Get()) engine::tween::Move(*right, s->rightEyePositions[i], s->time);
      co_await engine::wait::Seconds{s->time};
    }
    co_await engine::wait::NextFrame{};
  }
}

// Starfish eyes.

void StarFishEyesController::Start() {
  for (size_t i = 0; i < eyesPoints.size(); ++i) StartRoutine(Look(*this, i));
}

engine::Routine StarFishEyesController::Look(engine::Ref<StarFishEyesController> self, size_t index) {
  while (true) {
    StarFishEyesController* s = self.Get();
    if (s == nullptr || index >= s->eyesPoints.size() || s->eyesPoints[index].points.empty()) co_return;
    // Goes from the last point to the first; testing before the decrement lets the unsigned index
    // stop after 0, so 3 points give 2, 1, 0.
    for (size_t i = s->eyesPoints[index].points.size(); i-- > 0;) {
      co_await engine::wait::Seconds{s->time};
      s = self.Get();
      if (s == nullptr) co_return;
      const EyePoint& e = s->eyesPoints[index];
      Transform* eye = e.target.Get();
      const Transform* point = i < e.points.size() ? e.points[i].Get() : nullptr;
      if (eye == nullptr || point == nullptr) continue;
      engine::TweenPtr step = engine::tween::LocalMove(*eye, point->localPosition, s->time);
      co_await engine::wait::Until{[step] { return !step->active(); }};
      s = self.Get();
      if (s == nullptr) co_return;
    }
    co_await engine::wait::NextFrame{};
  }
}

// Wandering eyes.

void eyeController::Start() {
  renderer = GetComponent<engine::Renderer>();
  RecalcSorting();
  NewTarget();
}

void eyeController::NewTarget() { pos = Vec3(Draw(*this, -1, 1), Draw(*this, -1, 1), 0); }

// Puts the renderers below each eye's grandparent in front of this object's own, one order higher
// for each level down: with an own order of 5, the grandparent's children get 6 and their children
// 7. A child without a renderer still counts as a level.
void eyeController::RecalcSorting() {
  const engine::Renderer* own = renderer.Get();
  if (own == nullptr) return;
  const int base = own->sortingOrder;
  const std::function<void(const Transform&, int)> sort = [&](const Transform& parent, int depth) {
    for (int i = 0; i < parent.childCount(); ++i) {
      Transform& child = parent.GetChild(i);
      if (auto* r = child.object().Get<engine::Renderer>()) r->sortingOrder = base + 1 + depth;
      sort(child, depth + 1);
    }
  };
  for (const auto& eye : eyes) {
    const Transform* e = eye.Get();
    const Transform* parent = e != nullptr ? e->parent() : nullptr;
    if (const Transform* grandparent = parent != nullptr ? parent->parent() : nullptr) sort(*grandparent, 0);
  }
}

void eyeController::Update() {
  const float dt = Frame(*this);
  // The clamp keeps a slow frame from overshooting: 0.02 s moves the eyes a tenth of the remaining
  // way, 0.2 s or more all of it. The target is a tenth of pos, so it lies within 0.1 of the local
  // origin on each axis.
  const float k = std::clamp(5 * dt, 0.0f, 1.0f);
  for (const auto& eye : eyes)
    if (Transform* e = eye.Get()) e->localPosition = glm::mix(e->localPosition, pos * 0.1f, k);
  if (t > delta) {
    t = 0;
    delta = Draw(*this, 0.5f, 2);
    NewTarget();
  }
  t += dt;
}

// Ship.

void ShipIdle::Start() { bobbing = StartRoutine(Bob(*this)); }
void ShipIdle::StopShip() { StopRoutine(bobbing); }
// Call it after StopShip: a second Bob would push the ship alongside the first, and only the newer
// handle would be kept.
void ShipIdle::StartShip() { bobbing = StartRoutine(Bob(*this)); }

engine::Routine ShipIdle::Bob(engine::Ref<ShipIdle> self) {
  const engine::Quat upright{1, 0, 0, 0};
  const auto turn = [&](Transform& ship, float k) { ship.SetRotation(glm::slerp(ship.rotation(), upright, k)); };
  while (ShipIdle* s = self.Get()) {
    co_await engine::wait::Seconds{Draw(*s, 0.1f, 0.5f)};
    s = self.Get();
    if (s == nullptr) co_return;
    // Each leg stops within 0.1 of its target: a draw of 0.16 lifts the ship by about 0.06, and
    // one below 0.1 by nothing. The distance also counts x and z, which the legs leave alone, so
    // nothing else may shift the ship sideways during a bob.
    const float h = Draw(*s, 0, 0.2f);
    const Vec3 p = s->transform().position();
    const Vec3 up(0, 1, 0);
    // Rise, fall below the start by half as much, and settle back.
    while ((s = self.Get()) != nullptr && glm::distance(s->transform().position(), p + up * h) > 0.1f) {
      co_await engine::wait::NextFrame{};
      s = self.Get();
      if (s == nullptr) co_return;
      Transform& ship = s->transform();
      ship.SetPosition(ship.position() + up * h * std::clamp(0.5f * Frame(*s), 0.0f, 1.0f));
      turn(ship, 0.8f * Frame(*s));
    }
    while ((s = self.Get()) != nullptr && glm::distance(s->transform().position(), p - up * h * 0.5f) > 0.1f) {
      co_await engine::wait::NextFrame{};
      s = self.Get();
      if (s == nullptr) co_return;
      Transform& ship = s->transform();
      turn(ship, 2 * Frame(*s));
      ship.SetPosition(ship.position() - up * h * std::clamp(0.4f * Frame(*s), 0.0f, 1.0f));
    }
    while ((s = self.Get()) != nullptr && glm::distance(s->transform().position(), p) > 0.1f) {
      co_await engine::wait::NextFrame{};
      s = self.Get();
      if (s == nullptr) co_return;
      Transform& ship = s->transform();
      turn(ship, 0.8f * Frame(*s));
      Vec3 q = ship.position();
      q.y = glm::mix(q.y, p.y, std::clamp(0.5f * Frame(*s), 0.0f, 1.0f));
      ship.SetPosition(q);
    }
  }
}

// Robot.

void AnimRobot::Start() { StartRoutine(Trip(*this)); }

engine::Routine AnimRobot::Trip(engine::Ref<AnimRobot> self) {
  AnimRobot* r = self.Get();
  const Vec3 home = r->transform().localPosition;
  engine::log::Debug("robot at ({}, {}, {})", home.x, home.y, home.z);
  engine::log::Debug("{}distanc", glm::distance(home, r->endpos));
  // A trip shorter than the arrival distance has nowhere to go.
  if (glm::distance(home, r->endpos) <= 0.1f) co_return;
  const auto toward = [](Vec3 from, Vec3 to, float step) {
    const Vec3 gap = to - from;
    const float length = glm::length(gap);
    // The last step lands exactly on the target instead of passing it, and a zero gap never
    // reaches the division. A gap of 3 with a step of 1 goes a third of the way.
    return length <= step ? to : from + gap / length * step;
  };
  // A trip of 0.1 or less would run neither inner loop, so this one would spin without a wait; the
  // early return above rules that out.
  while ((r = self.Get()) != nullptr && !r->end) {
    while ((r = self.Get()) != nullptr && glm::distance(r->transform().localPosition, r->endpos) > 0.1f) {
      r->transform().localPosition = toward(r->transform().localPosition, r->endpos, Frame(*r) * r->speed * 25);
      co_await engine::wait::NextFrame{};
    }
    while ((r = self.Get()) != nullptr && glm::distance(r->transform().localPosition, home) > 0.01f) {
      r->transform().localPosition = toward(r->transform().localPosition, home, Frame(*r) * r->speed * 7);
      // Set once home is reached, which ends the outer loop: one trip out and one, slower, back.
      if (glm::distance(r->transform().localPosition, home) < 0.01f) r->end = true;
      co_await engine::wait::NextFrame{};
    }
  }
}

}  // namespace kivro
