/*
 * Eases progress, steps tweens once a frame and writes the results to transforms, sprite colours
 * or a callback. The builders in namespace tween hand a new tween to Start, which stamps the
 * current frame and adds it to the world's TweenSystem. AnimationStep waits out the delay, ends
 * earlier tweens of the same kind through Replace, lets Begin read the start values, then calls
 * Step, which turns elapsed seconds into linear progress for ApplyAt, Evaluate and the kind's
 * Apply. Ended tweens are just flagged during the pass and swept from the list after it, so
 * indices hold while callbacks run.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/random.h"
#include "engine/world.h"

namespace engine {

// Both ends are returned exactly; Mix and the other tests for an eased value of 1 rely on that to
// land on the target. In between a curve may leave the range: OutBack at t = 0.5 has u = -0.5 and
// gives 1 + 0.25 * 0.35079, about 1.088.
float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(pi * t));
    case Ease::OutBack: {
      constexpr float overshoot = 1.70158f;
      const float u = t - 1;
      return 1 + u * u * ((overshoot + 1) * u + overshoot);
    }
    case Ease::OutElastic: {
      if (t <= 0 || t >= 1) return t;
      constexpr float period = 0.3f;
      return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * pi) / period) + 1;
    }
    case Ease::OutBounce: {
      // Four parabolas of equal steepness, shifted so that neighbours meet at 1: at t = 1 / 2.75
      // the first gives 7.5625 / 7.5625 = 1 and the second 0.25 + 0.75 = 1. The added constants
      // are the low points of the bounces.
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
      }
      if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
      }
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
  }
  return t;
}

// ---- the tween itself ----

namespace {
// Odd runs of a yoyo are mirrored before easing, so the way back retraces the same curve. Such a
// run ends at linear 0, which is the start value.
void ApplyAt(Tween& t, float linear) {
  if (t.yoyo && t.loopsDone % 2 == 1) linear = 1 - linear;
  t.Apply(Evaluate(t.ease, linear), linear);
}
}  // namespace

// The end state is written and done_ set before the callback, so the callback sees the final value
// and a Kill from inside it returns at once.
void Tween::Finish(bool callCompletion) {
  ApplyAt(*this, 1);
  done_ = true;
  if (callCompletion && onComplete) {
    auto callback = onComplete;  // the callback may drop the last pointer to this tween
    World::Guard(Target(), callback);
  }
}

// One call may cross several runs: with duration 0.5, three loops and a step of 1.2 s, elapsed
// goes 1.2, 0.7, 0.2 and the third run is applied at 0.4. The ends of the runs passed over are not
// applied.
bool Tween::Step(float seconds) {
  elapsed += seconds;
  // A zero-length tween that loops for ever would spin here; it shows its end instead.
  if (duration <= 0 && loops < 0) {
    ApplyAt(*this, 1);
    return true;
  }
  for (;;) {
    // A count of 0 behaves as 1, since 0 + 1 >= 0 holds in the first run; a negative count has no
    // last run.
    const bool lastRun = loops >= 0 && loopsDone + 1 >= loops;
    if (duration > 0 && elapsed < duration) {
      ApplyAt(*this, elapsed / duration);
      return true;
    }
    if (lastRun) {
      Finish(true);
      return false;
    }
    // The remainder carries over, so loops keep time whatever the frame length.
    elapsed = duration > 0 ? elapsed - duration : 0;
    ++loopsDone;
  }
}

void Tween::Kill(bool complete) {
  if (!active()) return;
  if (!complete || !TargetAlive()) {
    killed_ = true;
    return;
  }
  // Still in its delay: without Begin a shake would come to rest at the default origin (0, 0, 0)
  // and a path would have no samples to follow.
  if (!begun) {
    begun = true;
    Begin(nullptr);
  }
  // Yoyo goes by the runs done, so they are set as for the last run: with 2 loops loopsDone
  // becomes 1 and the tween ends at its start value. An endless tween ends in the direction of its
  // current run.
  if (loops > 0) loopsDone = loops - 1;
  Finish(true);
}

// ---- the system that steps them ----

namespace {

class TweenSystem final : public WorldSystem {
 public:
  void AnimationStep(World& world) override;
  void Add(TweenPtr t) { tweens_.push_back(std::move(t)); }
  const std::vector<TweenPtr>& tweens() const { return tweens_; }
  Random random{0x5eed};

 private:
  /// Kills the tweens of the same kind on the same target that were started before the one at
  /// `index` (the list is in starting order), running or still waiting; returns the last running one.
  Tween* Replace(size_t index) const {
    const Tween& t = *tweens_[index];
    if (t.kind == TweenKind::Value || t.targetKey == nullptr) return nullptr;
    Tween* running = nullptr;
    for (size_t i = 0; i < index; ++i) {
      Tween& other = *tweens_[i];
      // The key is a bare address, so a tween whose target is gone is passed over: a new object
      // could have the same address.
      if (!other.active() || other.kind != t.kind || other.targetKey != t.targetKey || !other.TargetAlive()) continue;
      if (other.begun) running = &other;
      // Ended without its completion call. Say A is running, B waits and C, started last, begins
      // first: A and B both end here and A is returned.
      other.killed_ = true;
    }
    return running;
  }

  std::vector<TweenPtr> tweens_;
};

void TweenSystem::AnimationStep(World& world) {
  const size_t count = tweens_.size();  // tweens started by callbacks wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    TweenPtr t = tweens_[i];  // a copy: callbacks may add tweens and move the list
    if (!t->active() || t->startFrame == world.time.frameCount) continue;
    if (!t->TargetAlive()) {
      t->killed_ = true;
      continue;
    }
    const float dt = t->unscaled ? world.time.unscaledDeltaTime : world.time.deltaTime;
    World::Guard(t->Target(), [&] {
      float run = dt;
      // Until the tween begins, elapsed counts the delay. Time beyond the delay goes into the
      // first step: with a delay of 0.5 and frames of 0.2, the third frame reaches 0.6 and the
      // first step is 0.1.
      if (!t->begun) {
        t->elapsed += dt;
        if (t->elapsed < t->delay) return;
        run = t->elapsed - t->delay;
        t->elapsed = 0;
        // Earlier tweens in the list have already taken this frame's step, so Begin reads the
        // value they left.
        Tween* replaced = Replace(i);
        t->begun = true;
        t->Begin(replaced);
      }
      t->Step(run);
    });
    if (t->active() && !t->TargetAlive()) t->killed_ = true;
  }
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active(); });
}

// Adds the system on first use. KillAll and Count look it up themselves, so that asking does not
// create it.
TweenSystem& System() {
  World& world = World::Current();
  if (auto* s = world.GetSystem<TweenSystem>()) return *s;
  return world.AddSystem<TweenSystem>();
}

// ---- kinds ----

/// From `a` to `b` by `t`; exactly `b` at the end.
template <class T>
T Mix(T a, T b, float t) {
  return t == 1 ? b : a + (b - a) * t;
}

/// A tween on a transform.
class TransformTween : public Tween {
 public:
  explicit TransformTween(Transform& t, bool local) : target(&t), local(local) {}
  bool TargetAlive() const override { return target.Alive() && !target->object().destroyPending(); }
  const Tracked* Target() const override { return target.Get(); }
  Vec3 Position() const { return local ? target->localPosition : target->position(); }
  void SetPosition(Vec3 p) const {
    if (local)
      target->localPosition = p;
    else
      target->SetPosition(p);
  }
  Quat Rotation() const { return local ? target->localRotation : target->rotation(); }
  void SetRotation(Quat q) const {
    if (local)
      target->localRotation = q;
    else
      target->SetRotation(q);
  }

  Ref<Transform> target;
  bool local;
};

class MoveTween final : public TransformTween {
 public:
  MoveTween(Transform& t, bool local, Vec3 to) : TransformTween(t, local), to(to) {}
  // Read here and not in the constructor, since the target may move during the delay.
  void Begin(Tween*) override { from = Position(); }
  void Apply(float eased, float) override { SetPosition(Mix(from, to, eased)); }
  Vec3 from{0.0f}, to;
};

class JumpTween final : public TransformTween {
 public:
  JumpTween(Transform& t, bool local, Vec3 to, float power, int jumps)
      : TransformTween(t, local), to(to), power(power), jumps(std::max(1, jumps)) {}
  void Begin(Tween*) override { from = Position(); }
  void Apply(float eased, float linear) override {
    // Hops are timed by linear progress, so they last equally long whatever the ease, while the
    // line beneath them follows the eased value. 4f(1 - f) peaks at 1: with 2 jumps, linear 0.25
    // gives f = 0.5 and a rise of `power`.
    const float hops = linear * static_cast<float>(jumps);
    const float f = linear >= 1 ? 0.0f : hops - std::floor(hops);
    Vec3 p = Mix(from, to, eased);
    p.y += power * 4 * f * (1 - f);
    SetPosition(p);
  }
  Vec3 from{0.0f}, to;
  float power;
  int jumps;
};

class PathTween final : public TransformTween {
 public:
  PathTween(Transform& t, std::vector<Vec3> points, bool curved)
      : TransformTween(t, false), points(std::move(points)), curved(curved) {}

  void Begin(Tween*) override {
    // The current position becomes point 0. This changes `points`, so Begin must run once per
    // tween, which `begun` ensures.
    points.insert(points.begin(), Position());
    // Arc length table: samples along each segment, so that the speed is even.
    const int samplesPerSegment = curved ? 16 : 1;
    samples.clear();
    lengths.clear();
    float total = 0;
    for (size_t s = 0; s + 1 < points.size(); ++s)
      for (int k = 0; k <= samplesPerSegment; ++k) {
        // The first point of a later segment is already the last sample of the one before. Two
        // curved segments make 33 samples, and lengths[i] is the distance travelled up to
        // samples[i].
        if (s > 0 && k == 0) continue;
        const Vec3 p = At(s, static_cast<float>(k) / static_cast<float>(samplesPerSegment));
        if (!samples.empty()) total += glm::length(p - samples.back());
        samples.push_back(p);
        lengths.push_back(total);
      }
  }

  void Apply(float eased, float) override {
    if (samples.empty()) return;
    if (samples.size() == 1 || lengths.back() <= 0) {
      SetPosition(samples.back());
      return;
    }
    const float want = std::clamp(eased, 0.0f, 1.0f) * lengths.back();
    const auto it = std::lower_bound(lengths.begin(), lengths.end(), want);
    // Index 0, found when want is 0, would leave no sample before it. For lengths 0, 3, 7 and
    // eased 0.5, want is 3.5, i is 2 and f is 0.5 / 4 = 0.125.
    const size_t i = std::clamp<size_t>(static_cast<size_t>(it - lengths.begin()), 1, lengths.size() - 1);
    const float span = lengths[i] - lengths[i - 1];
    const float f = span > 0 ? (want - lengths[i - 1]) / span : 1.0f;
    SetPosition(samples[i - 1] + (samples[i] - samples[i - 1]) * f);
  }

  /// A point of segment `s` (from point s to s + 1) at fraction f.
  Vec3 At(size_t s, float f) const {
    const Vec3 p1 = points[s], p2 = points[s + 1];
    if (!curved) return p1 + (p2 - p1) * f;
    // The first and last segments lack an outer neighbour and repeat their own end point instead.
    // The curve still passes through p1 and p2.
    const Vec3 p0 = s > 0 ? points[s - 1] : p1;
    const Vec3 p3 = s + 2 < points.size() ? points[s + 2] : p2;
    const float f2 = f * f, f3 = f2 * f;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * f + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * f2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * f3);
  }

  std::vector<Vec3> points;
  bool curved;
  std::vector<Vec3> samples;
  std::vector<float> lengths;
};

class RotateTween final : public TransformTween {
 public:
  RotateTween(Transform& t, bool local, Vec3 euler, RotateMode mode)
      : TransformTween(t, local), to(euler), mode(mode) {}
  void Begin(Tween*) override {
    from = Rotation();
    // A quaternion keeps no turn count, so these angles describe the orientation but need not be
    // the ones last set.
    fromEuler = QuatToEuler(from);
    toQuat = EulerToQuat(to);
  }
  void Apply(float eased, float) override {
    if (mode == RotateMode::Euler)
      SetRotation(EulerToQuat(Mix(fromEuler, to, eased)));
    else
      SetRotation(eased == 1 ? toQuat : glm::normalize(glm::slerp(from, toQuat, eased)));
  }
  Vec3 to;
  RotateMode mode;
  Quat from{1, 0, 0, 0}, toQuat{1, 0, 0, 0};
  Vec3 fromEuler{0.0f};
};

class ScaleTween final : public TransformTween {
 public:
  ScaleTween(Transform& t, Vec3 to) : TransformTween(t, true), to(to) {}
  void Begin(Tween*) override { from = target->localScale; }
  void Apply(float eased, float) override { target->localScale = Mix(from, to, eased); }
  Vec3 from{1.0f}, to;
};

/// Swings about the value at its start and ends exactly there. A shake that replaces another
/// takes over its start value, so that shakes started one after another never drift.
class ShakeTween final : public TransformTween {
 public:
  ShakeTween(Transform& t, bool rotation, Vec3 strength, int vibrato, float randomness, bool fadeOut)
      : TransformTween(t, true),
        rotation(rotation),
        strength(strength),
        vibrato(vibrato),
        randomness(std::clamp(randomness, 0.0f, 180.0f)),
        fadeOut(fadeOut) {}

  // A replaced shake has left the target off its resting place. If that is x = 0 and the target
  // now stands at 0.3, reading the current value would make 0.3 the new rest.
  void Begin(Tween* replaced) override {
    if (auto* earlier = dynamic_cast<ShakeTween*>(replaced)) {
      originPosition = earlier->originPosition;
      originRotation = earlier->originRotation;
    } else {
      originPosition = target->localPosition;
      originRotation = target->localRotation;
    }
    Random& random = System().random;
    // At least 2, so that one offset lies between the zeros at both ends. 10 swings a second over
    // 0.5 s give 5 swings and 6 offsets, the middle four fading as 1, 0.8, 0.6, 0.4.
    const int swings = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    // Swings start along the stronger of x and y. The z part below uses the angle measured from
    // that axis, or it would nearly vanish when y leads.
    const float base = std::abs(strength.x) >= std::abs(strength.y) ? 0.0f : 90.0f;
    float angle = base + random.Range(-randomness, randomness) * 0.5f;
    offsets.assign(1, Vec3(0.0f));
    for (int k = 1; k < swings; ++k) {
      const float size = fadeOut ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(swings) : 1.0f;
      const float r = glm::radians(angle);
      offsets.emplace_back(strength.x * std::cos(r) * size, strength.y * std::sin(r) * size,
                           strength.z * std::cos(glm::radians(angle - base)) * size);
      angle += 180.0f + random.Range(-randomness, randomness);
    }
    offsets.emplace_back(0.0f);
  }

  // The eased value is ignored, so swings stay evenly spaced whatever the ease. With 6 offsets,
  // linear 0.5 gives at = 2.5, halfway between offsets 2 and 3.
  void Apply(float, float linear) override {
    if (linear >= 1 || offsets.size() < 2) {
      Place(Vec3(0.0f));
      return;
    }
    const float at = std::max(0.0f, linear) * static_cast<float>(offsets.size() - 1);
    const auto i = static_cast<size_t>(at);
    const float f = at - static_cast<float>(i);
    Place(offsets[i] + (offsets[std::min(i + 1, offsets.size() - 1)] - offsets[i]) * f);
  }

  void Place(Vec3 offset) const {
    // A zero offset writes the origin itself, free of rounding from the product and normalize.
    if (offset == Vec3(0.0f)) {
      if (rotation)
        target->localRotation = originRotation;
      else
        target->localPosition = originPosition;
      return;
    }
    if (rotation)
      target->localRotation = glm::normalize(originRotation * EulerToQuat(offset));
    else
      target->localPosition = originPosition + offset;
  }

  bool rotation;
  Vec3 strength;
  int vibrato;
  float randomness;
  bool fadeOut;
  Vec3 originPosition{0.0f};
  Quat originRotation{1, 0, 0, 0};
  std::vector<Vec3> offsets;
};

class ColorTween final : public Tween {
 public:
  ColorTween(SpriteRenderer& r, engine::Color to, bool alphaOnly) : target(&r), to(to), alphaOnly(alphaOnly) {}
  bool TargetAlive() const override { return target.Alive() && !target->object().destroyPending(); }
  const Tracked* Target() const override { return target.Get(); }
  void Begin(Tween*) override { from = target->color; }
  void Apply(float eased, float) override {
    if (alphaOnly)
      target->color.a = Mix(from.a, to.a, eased);
    else
      target->color = eased == 1 ? to : Lerp(from, to, eased);
  }
  Ref<SpriteRenderer> target;
  engine::Color from, to;
  bool alphaOnly;
};

class ValueTween final : public Tween {
 public:
  // `owned` tells a tween started without an owner, which runs to its end, from one whose owner is
  // gone.
  ValueTween(float from, float to, std::function<void(float)> set, const Tracked* owner)
      : from(from), to(to), set(std::move(set)), owner(const_cast<Tracked*>(owner)), owned(owner != nullptr) {}
  bool TargetAlive() const override { return !owned || owner.Alive(); }
  const Tracked* Target() const override { return owner.Get(); }
  void Apply(float eased, float) override {
    if (set) set(Mix(from, to, eased));
  }
  float from, to;
  std::function<void(float)> set;
  Ref<Tracked> owner;
  bool owned;
};

}  // namespace

namespace tween {

// The caller gets the same object the system holds, so settings chained on the result are in place
// before the first step.
TweenPtr Start(TweenPtr t, const void* key, TweenKind kind, float duration) {
  t->targetKey = key;
  t->kind = kind;
  t->duration = duration;
  t->startFrame = World::Current().time.frameCount;
  System().Add(t);
  return t;
}

// Move, Jump and Path, world or local, share the Position kind and so replace one another.
TweenPtr Move(Transform& t, Vec3 to, float duration) {
  return Start(std::make_shared<MoveTween>(t, false, to), &t, TweenKind::Position, duration);
}
TweenPtr LocalMove(Transform& t, Vec3 to, float duration) {
  return Start(std::make_shared<MoveTween>(t, true, to), &t, TweenKind::Position, duration);
}
TweenPtr Rotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode) {
  return Start(std::make_shared<RotateTween>(t, false, eulerTo, mode), &t, TweenKind::Rotation, duration);
}
TweenPtr LocalRotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode) {
  return Start(std::make_shared<RotateTween>(t, true, eulerTo, mode), &t, TweenKind::Rotation, duration);
}
TweenPtr Scale(Transform& t, Vec3 to, float duration) {
  return Start(std::make_shared<ScaleTween>(t, to), &t, TweenKind::Scale, duration);
}
TweenPtr Color(SpriteRenderer& r, engine::Color to, float duration) {
  return Start(std::make_shared<ColorTween>(r, to, false), &r, TweenKind::Color, duration);
}
TweenPtr Fade(SpriteRenderer& r, float alpha, float duration) {
  engine::Color to = r.color;
  to.a = alpha;
  return Start(std::make_shared<ColorTween>(r, to, true), &r, TweenKind::Color, duration);
}
TweenPtr Jump(Transform& t, Vec3 to, float power, int jumps, float duration) {
  return Start(std::make_shared<JumpTween>(t, false, to, power, jumps), &t, TweenKind::Position, duration);
}
TweenPtr LocalJump(Transform& t, Vec3 to, float power, int jumps, float duration) {
  return Start(std::make_shared<JumpTween>(t, true, to, power, jumps), &t, TweenKind::Position, duration);
}
TweenPtr Path(Transform& t, std::vector<Vec3> points, float duration, bool curved) {
  return Start(std::make_shared<PathTween>(t, std::move(points), curved), &t, TweenKind::Position, duration);
}
// Shakes have kinds of their own, so a shake and a move do not end each other.
TweenPtr ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Start(std::make_shared<ShakeTween>(t, false, strength, vibrato, randomness, fadeOut), &t,
               TweenKind::ShakePosition, duration);
}
TweenPtr ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Start(std::make_shared<ShakeTween>(t, true, strength, vibrato, randomness, fadeOut), &t,
               TweenKind::ShakeRotation, duration);
}
TweenPtr Value(float from, float to, float duration, std::function<void(float)> set, const Tracked* owner) {
  return Start(std::make_shared<ValueTween>(from, to, std::move(set), owner), owner, TweenKind::Value, duration);
}

void KillAll(const void* target, bool complete) {
  // A null target would match the value tweens that have no owner.
  if (target == nullptr || !World::Exists()) return;
  auto* system = World::Current().GetSystem<TweenSystem>();
  if (!system) return;
  const std::vector<TweenPtr> list = system->tweens();  // completions may start new tweens
  for (const auto& t : list)
    if (t->active() && t->targetKey == target) t->Kill(complete);
}

int Count() {
  if (!World::Exists()) return 0;
  auto* system = World::Current().GetSystem<TweenSystem>();
  if (!system) return 0;
  return static_cast<int>(
      std::count_if(system->tweens().begin(), system->tweens().end(), [](const TweenPtr& t) { return t->active(); }));
}

}  // namespace tween

}  // namespace engine
