/*
 * Keeps decorations looping through routines started in each component's Start. Most of the
 * routines hold a Ref to their component, fetch the pointer again after every wait and end once it
 * is null. Menu records run as alternating legs: a leg starts a tween toward one value, the
 * routine sleeps for the record's time, then the other leg starts. The stars, the light and the
 * hearts use no tweens; they write scales, positions and colours directly, and their flags and
 * lists carry the state from one step to the next.
 */
#include "menus/animators.h"

#include <algorithm>

#include "engine/tween.h"
#include "engine/world.h"

namespace kivro {
namespace {

using engine::Vec3;

/// One leg of a record toward its first (`first`) or second value; false for the kinds that idle.
bool Leg(const AnimParams& r, bool first, bool slides) {
  // An unset item still gives true for a moving kind, so the caller sleeps through the leg instead
  // of trying again every frame.
  engine::Transform* item = r.item.Get();
  const float coordinate = first ? r.firstCoordinate : r.secondCoordinate;
  const float angle = first ? r.minAngle : r.maxAngle;
  switch (r.type) {
    case MenuItemAnimType::LocalMoveY:
      if (item != nullptr) {
        Vec3 p = item->localPosition;
        p.y = coordinate;
        engine::tween::LocalMove(*item, p, r.time);
      }
      return true;
    case MenuItemAnimType::LocalMove:
      if (!slides) return false;
      if (item != nullptr) engine::tween::LocalMove(*item, first ? r.firstPoint : r.secondPoint, r.time);
      return true;
    case MenuItemAnimType::RotX:
    case MenuItemAnimType::RotY:
    case MenuItemAnimType::RotZ:
      if (item != nullptr) {
        Vec3 e = item->eulerAngles();
        // RotX, RotY and RotZ must stay consecutive in the enum: the distance from RotX (0, 1 or
        // 2) picks the component. The other two angles keep their current values.
        e[static_cast<int>(r.type) - static_cast<int>(MenuItemAnimType::RotX)] = angle;
        engine::tween::Rotate(*item, e, r.time);
      }
      return true;
    case MenuItemAnimType::ScaleX:
    case MenuItemAnimType::ScaleY:
      if (item != nullptr) {
        Vec3 s = item->localScale;
        s[r.type == MenuItemAnimType::ScaleX ? 0 : 1] = coordinate;
        engine::tween::Scale(*item, s, r.time);
      }
      return true;
    default:
      return false;
  }
}

/// The ping-pong of record `index` of a component's list, read afresh at every leg.
template <class Host>
engine::Routine PingPongAt(engine::Ref<Host> self, size_t index, bool slides) {
  while (Host* host = self.Get()) {
    if (index >= host->animParams.size()) co_return;
    if (Leg(host->animParams[index], true, slides)) {
      co_await engine::wait::Seconds{host->animParams[index].time};
      // The component may have gone or its list shrunk during the wait, so both are checked before
      // the record is touched again.
      host = self.Get();
      if (host == nullptr || index >= host->animParams.size()) co_return;
      Leg(host->animParams[index], false, slides);
      co_await engine::wait::Seconds{host->animParams[index].time};
    }
    // An idle record reaches no other wait, so without this one the loop would never give control
    // back.
    co_await engine::wait::NextFrame{};
  }
}

/// The ping-pong of a record of its own.
engine::Routine PingPong(AnimParams record, bool slides) {
  // The routine owns its copy of the record, so later edits to a component's list do not reach it,
  // and the loop has no end of its own.
  while (true) {
    if (Leg(record, true, slides)) {
      co_await engine::wait::Seconds{record.time};
      Leg(record, false, slides);
      co_await engine::wait::Seconds{record.time};
    }
    co_await engine::wait::NextFrame{};
  }
}

}  // namespace

void ColorsMenuItemAnim::Start() {
  for (size_t i = 0; i < animParams.size(); ++i)
    StartRoutine(PingPongAt(engine::Ref<ColorsMenuItemAnim>(this), i, true));
}

engine::Routine ColorsMenuItemAnim::IEAnimation(AnimParams record) { return PingPong(std::move(record), true); }

void BodyPartAnimationController::Start() {
  for (size_t i = 0; i < animParams.size(); ++i)
    StartRoutine(PingPongAt(engine::Ref<BodyPartAnimationController>(this), i, false));
}

engine::Routine BodyPartAnimationController::IEAnimation(AnimParams record) {
  return PingPong(std::move(record), false);
}

// Stars.

namespace {

// `first` is the index of a pair's first star and its partner is the next one. Only the first
// star's x scale is compared with the limits.
struct Pair {
  int first;
  float grow, turnAbove, shrink, resetBelow;
};
// The limits are absolute, but the targets are offsets from the component's own scale. At scale 1
// the first pair heads for 2 and turns above 1.95; at scale 0.9 it would approach 1.9 and not get
// there.
constexpr Pair Pairs[4] = {
    {0, 1, 1.95f, 1, 0.1f}, {2, 0.8f, 1.75f, 0.8f, 1}, {4, 1.2f, 2.15f, 1.5f, 0.8f}, {6, 0.5f, 1.45f, 1.5f, 0.1f}};

}  // namespace

void RobotStars::Start() { StartRoutine(Run(*this)); }

engine::Routine RobotStars::Run(engine::Ref<RobotStars> self) {
  while (RobotStars* stars = self.Get()) {
    stars->Step(stars->world().time.deltaTime);
    co_await engine::wait::NextFrame{};
  }
}

void RobotStars::Step(float dt) {
  constexpr size_t Stars = 8;
  if (star.size() < Stars) return;
  for (const auto& s : star)
    if (!s) return;
  // Same order as Pairs, and pointers, so that the loops below change the members themselves.
  bool* flags[4] = {&scalMax, &scalMax1, &scalMax2, &scalMax3};
  // The clamp keeps a long frame from overshooting: speed 2 with dt 0.7 would give 1.4, and 1
  // lands exactly on the target.
  const float k = std::clamp(speedStarScale * dt, 0.0f, 1.0f);
  auto toward = [&](int i, float offset) {
    const Vec3 S = transform().localScale;
    engine::Transform& t = *star[static_cast<size_t>(i)];
    t.localScale = glm::mix(t.localScale, Vec3(S.x + offset, S.y + offset, S.z), k);
  };
  for (int p = 0; p < 4; ++p)
    if (!*flags[p]) {
      toward(Pairs[p].first, Pairs[p].grow);
      toward(Pairs[p].first + 1, Pairs[p].grow);
    }
  // Runs between growing and shrinking, so a pair that passes its limit starts to shrink in the
  // same frame.
  for (int p = 0; p < 4; ++p)
    if (star[static_cast<size_t>(Pairs[p].first)]->localScale.x > Pairs[p].turnAbove) *flags[p] = true;
  for (int p = 0; p < 4; ++p)
    if (*flags[p]) {
      toward(Pairs[p].first, -Pairs[p].shrink);
      toward(Pairs[p].first + 1, -Pairs[p].shrink);
    }
  engine::Transform& s0 = *star[0];
  engine::Transform& s1 = *star[1];
  if (s0.localScale.x < Pairs[0].resetBelow) {
    Vec3 a = s0.position();
    // The two stars step in opposite directions and wrap by 24: here x 9 becomes 13, while x 10
    // would reach 14 and becomes -14.
    a.x = a.x + 4 > 13 ? a.x - 24 : a.x + 4;
    s0.SetPosition(a);
    Vec3 b = s1.position();
    b.x = b.x - 4 < -12 ? b.x + 24 : b.x - 4;
    s1.SetPosition(b);
    scalMax = false;
  }
  engine::Transform& s2 = *star[2];
  if (s2.localScale.x < Pairs[1].resetBelow) {
    Vec3 a = s2.position();
    // Only the first star of this pair moves. From x -2 it goes to 10 and 2 down; from x -1 it
    // would pass 10, so it goes to -25 and 4 up.
    a = a.x + 12 > 10 ? Vec3(a.x - 24, a.y + 4, a.z) : Vec3(a.x + 12, a.y - 2, a.z);
    s2.SetPosition(a);
    scalMax1 = false;
  }
  if (star[4]->localScale.x < Pairs[2].resetBelow) scalMax2 = false;
  if (star[6]->localScale.x < Pairs[3].resetBelow) scalMax3 = false;
}

// The light.

void PizzaLights::Start() { startLightsScale(); }

void PizzaLights::startLightsScale() { StartRoutine(LightsScale1(*this)); }

engine::Routine PizzaLights::LightsScale1(engine::Ref<PizzaLights> self) {
  PizzaLights* light = self.Get();
  if (light == nullptr) co_return;
  // x and y are read once and then kept here, so changes made to them elsewhere are overwritten at
  // the next step; z is read afresh.
  float x = light->transform().localScale.x;
  float y = light->transform().localScale.y;
  constexpr float Step = 0.05f;
  while ((light = self.Get()) != nullptr) {
    if (!light->scaleMax) {
      x += Step;
      y += Step;
      light->transform().localScale = Vec3(x, y, light->transform().localScale.z);
      if (x >= 0.6f) light->scaleMax = true;
    }
    // Not an else: the pass that reaches 0.6 shrinks at once, so about 0.55 is what stays during
    // the wait.
    if (light->scaleMax) {
      x -= Step;
      y -= Step;
      light->transform().localScale = Vec3(x, y, light->transform().localScale.z);
      if (x <= 0.1f) light->scaleMax = false;
    }
    co_await engine::wait::Seconds{0.1};
  }
}

// The hearts.

void IceCreamStore::Start() {
  hearts.clear();
  for (int i = 0; i < transform().childCount(); ++i)
    hearts.emplace_back(transform().GetChild(i).object().Get<engine::SpriteRenderer>());
  // Hearts and colours pair up by index; the surplus of the longer list is left alone.
  for (size_t i = 0; i < hearts.size() && i < colors.size(); ++i)
    if (auto* h = hearts[i].Get()) h->color = {colors[i].r, colors[i].g, colors[i].b, 1};
  StartRoutine(Chase(*this));
}

engine::Routine IceCreamStore::Chase(engine::Ref<IceCreamStore> self) {
  while (IceCreamStore* store = self.Get()) {
    co_await engine::wait::Seconds{store->changeColorInterval};
    store = self.Get();
    // The empty test must come before the rotation, which steps one past rbegin.
    if (store == nullptr || store->colors.empty()) co_return;
    // Rotating through reverse iterators moves each colour one place on and the last to the front:
    // A B C becomes C A B. Colours beyond the last heart take part too.
    std::rotate(store->colors.rbegin(), store->colors.rbegin() + 1, store->colors.rend());
    for (auto& c : store->colors) c.a = 1;
    for (size_t i = 0; i < store->hearts.size() && i < store->colors.size(); ++i)
      if (auto* h = store->hearts[i].Get()) h->color = store->colors[i];
  }
}

}  // namespace kivro
