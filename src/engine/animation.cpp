/*
 * Plays keyframe clips on a tree of objects. Animator and ClipPlayer both step through
 * AdvanceClip, which moves the player's time, poses the tree with SampleClip and then calls the
 * handlers of the events it passed. SampleClip reads each curve's value and writes it to a
 * transform, an active flag or a sprite renderer. Animator adds states and transitions on top, and
 * since handlers and behaviours may call back into it, it compares entries_ before and after them
 * to notice that it has been moved.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---- sampling ----

namespace {

// These channels hold the earlier key's value, since a blend of two sprite indices would pick an
// unrelated picture.
bool Steps(Channel c) { return c == Channel::Active || c == Channel::Sprite; }

// Needs at least one key, which SampleClip checks. Outside the keys the first or last value holds;
// between (0 s, 0) and (2 s, 10), t = 0.5 gives 2.5.
float ValueAt(const Curve& curve, float t) {
  const auto& keys = curve.keys;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above put t strictly inside the sorted keys, so next is neither begin nor end
  // and next - 1 is valid.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (Steps(curve.channel) || b.time <= a.time) return a.value;
  return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
}

// Sets one angle and writes the other two back as read, so Y and Z curves can drive the same bone.
void SetEuler(Transform& t, int axis, float degrees) {
  Vec3 e = t.localEulerAngles();
  e[axis] = degrees;
  t.SetLocalEulerAngles(e);
}

void ApplyToRenderer(Object& o, const Curve& curve, float v) {
  auto* r = o.Get<SpriteRenderer>();
  if (!r) return;
  switch (curve.channel) {
    case Channel::ColorA:
      r->color.a = v;
      break;
    case Channel::ColorR:
      r->color.r = v;
      break;
    case Channel::ColorG:
      r->color.g = v;
      break;
    case Channel::ColorB:
      r->color.b = v;
      break;
    case Channel::Sprite:
      if (!curve.sprites.empty()) {
        // Rounds, then clamps into the list: with three sprites, -1 shows the first and 5 the
        // last. The empty check above keeps the upper bound from being -1.
        const auto i = static_cast<size_t>(std::clamp(std::lround(v), 0L, static_cast<long>(curve.sprites.size()) - 1));
        r->sprite = curve.sprites[i];
      }
      break;
    default:
      break;
  }
}

void Apply(Transform& t, const Curve& curve, float v) {
  switch (curve.channel) {
    case Channel::PositionX:
      t.localPosition.x = v;
      break;
    case Channel::PositionY:
      t.localPosition.y = v;
      break;
    case Channel::PositionZ:
      t.localPosition.z = v;
      break;
    case Channel::RotationZ:
      SetEuler(t, 2, v);
      break;
    case Channel::RotationY:
      SetEuler(t, 1, v);
      break;
    case Channel::ScaleX:
      t.localScale.x = v;
      break;
    case Channel::ScaleY:
      t.localScale.y = v;
      break;
    case Channel::Active:
      t.object().SetActive(v > 0.5f);
      break;
    default:
      ApplyToRenderer(t.object(), curve, v);
      break;
  }
}

/// Where a clip stands at cumulative time `t`: a looping clip wraps, another one holds its end.
float LocalTime(const Clip& clip, float t) {
  // Also keeps fmod from dividing by zero.
  if (clip.length <= 0) return 0;
  if (!clip.loop) return std::clamp(t, 0.0f, clip.length);
  // For a length of 2, time 5 gives 1 and time 2 gives 0, so a loop's end shows its start.
  const float w = std::fmod(std::max(t, 0.0f), clip.length);
  return w;
}

}  // namespace

// Clamps but does not wrap, so players pass their running time through LocalTime first. Curves
// apply in list order; the last one wins on a shared channel.
void SampleClip(const Clip& clip, Object& root, float t) {
  t = std::clamp(t, 0.0f, std::max(clip.length, 0.0f));
  for (const Curve& curve : clip.curves) {
    if (curve.keys.empty()) continue;
    Transform* target = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
    if (!target) continue;  // a missing bone animates nothing
    Apply(*target, curve, ValueAt(curve, t));
  }
}

bool AdvanceClip(const Clip& clip, Object& root, float& time, float delta,
                 const std::map<std::string, std::function<void()>>& handlers, const Tracked* where) {
  const float from = time;
  std::vector<const ClipEvent*> passed;
  bool ended = false;
  if (clip.length <= 0) {
    time += delta;
    // Time leaves 0 with this step, so the events of a clip without length fire once, although
    // every step reports an end.
    if (from == 0 && delta > 0)
      for (const auto& e : clip.events) passed.push_back(&e);
    ended = true;
  } else if (!clip.loop) {
    time = std::min(from + delta, clip.length);
    // True only in the step that arrives at the end. That step also takes events at exactly the
    // length, which the half-open range would miss: from 0.9 by 0.2 in a clip of 1, an event at 1
    // fires.
    ended = from < clip.length && time >= clip.length;
    for (const auto& e : clip.events)
      if (e.time >= from && (e.time < time || (ended && e.time <= time))) passed.push_back(&e);
  } else {
    // The time of a looping clip is left unwrapped; normalizedTime and the cycle count below rely
    // on it.
    time = from + delta;
    const float len = clip.length;
    if (delta > 0) {
      // Each repetition that the step touches, in order.
      const auto first = static_cast<long>(std::floor(from / len));
      const auto last = static_cast<long>(std::floor(time / len));
      ended = last > first;
      // With length 1, a step from 0.9 to 2.1 covers 0.9 to 1, 0 to 1 and 0 to 0.1. Each range
      // excludes its end, so an event on a step's boundary fires once, in the next step. The cap
      // of 64 bounds the work after a very long step.
      for (long cycle = first; cycle <= last && cycle - first < 64; ++cycle) {
        const float a = std::max(from - static_cast<float>(cycle) * len, 0.0f);
        const float b = std::min(time - static_cast<float>(cycle) * len, len);
        for (const auto& e : clip.events)
          if (e.time >= a && e.time < b) passed.push_back(&e);
      }
    }
  }
  SampleClip(clip, root, LocalTime(clip, time));
  // Handlers run last: they may change the player, or destroy the tree.
  for (const ClipEvent* e : passed) {
    auto it = handlers.find(e->name);
    if (it == handlers.end() || !it->second) {
      log::Debug("clip {}: no handler for event {}", clip.name, e->name);
      continue;
    }
    World::Guard(where, it->second);
  }
  return ended;
}

// ---- the state machine ----

Animator::Animator(const Animator& other)
    : Behaviour<Animator>(other),
      states(other.states),
      anyState(other.anyState),
      speed(other.speed),
      events(other.events),
      triggers_(other.triggers_),
      bools_(other.bools_) {
  // Copying the states copied only pointers; cloning keeps two animators from sharing a
  // behaviour's data. The playing position is not copied, so the copy starts unentered.
  for (State& s : states)
    for (auto& b : s.behaviours)
      if (b) b = b->Clone();
}

void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  // Before the first entry this already names the first state, as current_ starts at 0.
  return current_ < states.size() ? states[current_].name : none;
}

float Animator::normalizedTime() const {
  if (current_ >= states.size() || !states[current_].clip || states[current_].clip->length <= 0)
    return entered_ ? 1 : 0;
  return time_ / states[current_].clip->length;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) {
      Enter(i, normalizedTime);
      return;
    }
  log::Debug("{}: no animation state {}", DebugPath(), state);
}

// The order matters: the old state's exits run first, then the new state and its pose are set, so
// OnStateEnter sees the animator already there.
void Animator::Enter(size_t index, float normalizedTime) {
  if (entered_ && current_ < states.size()) {
    const auto leaving = states[current_].behaviours;  // a copy: callbacks may change the states
    for (const auto& b : leaving)
      if (b) World::Guard(this, [&] { b->OnStateExit(*this); });
  }
  current_ = index;
  entered_ = true;
  // Remembers this entry's number; if a behaviour below calls Play, the number moves on and the
  // remaining enter calls of this older entry are dropped.
  const uint64_t entry = ++entries_;
  const State& state = states[index];
  const float length = state.clip ? state.clip->length : 0;
  time_ = std::max(0.0f, normalizedTime) * length;
  if (state.clip) SampleClip(*state.clip, object(), LocalTime(*state.clip, time_));
  const auto entering = state.behaviours;
  for (const auto& b : entering) {
    if (entries_ != entry) return;
    if (b) World::Guard(this, [&] { b->OnStateEnter(*this); });
  }
}

// Every condition that the transition names must hold together. Nothing is consumed here;
// TakeTransitions clears the trigger.
bool Animator::Passes(const Transition& t, bool atEnd) {
  bool any = false;
  if (!t.trigger.empty()) {
    auto it = triggers_.find(t.trigger);
    if (it == triggers_.end() || !it->second) return false;
    any = true;
  }
  if (!t.boolName.empty()) {
    if (GetBool(t.boolName) != t.boolValue) return false;
    any = true;
  }
  if (t.atEnd) {
    if (!atEnd) return false;
    any = true;
  }
  return any;  // a transition without any condition is never taken
}

bool Animator::TakeTransitions(bool atEnd) {
  auto take = [&](const Transition& t) {
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i].name == t.to) {
        // Cleared only once the target is found, so a transition to an unknown state leaves the
        // trigger set. It comes before Enter so that a behaviour may set it again.
        if (!t.trigger.empty()) triggers_[t.trigger] = false;
        Enter(i, 0);
        return true;
      }
    log::Debug("{}: transition to unknown state {}", DebugPath(), t.to);
    return false;
  };
  const std::string& here = states[current_].name;
  for (const Transition& t : anyState)
    if (t.to != here && Passes(t, atEnd)) {
      const Transition chosen = t;  // Enter may change the list
      if (take(chosen)) return true;
    }
  const auto own = states[current_].transitions;
  for (const Transition& t : own)
    if (Passes(t, atEnd) && take(t)) return true;
  return false;
}

void Animator::Start() {
  if (!entered_ && !states.empty()) Enter(0, 0);
}

void Animator::Update() {
  if (states.empty()) return;
  // Also restarts at the first state after OnDisable, or when the state list has shrunk below
  // current_.
  if (!entered_ || current_ >= states.size()) Enter(0, 0);
  TakeTransitions(false);
  // Taken after the transitions above, so that only moves made by handlers and behaviours count as
  // a change.
  const uint64_t entry = entries_;
  const State& state = states[current_];
  const float delta = world().time.deltaTime * speed * state.speed;
  bool ended = true;  // a state without a clip has played at once
  if (state.clip)
    ended = AdvanceClip(*state.clip, object(), time_, delta, events, this);
  else
    time_ += delta;
  if (entries_ != entry) return;  // an event handler moved the animator
  const auto behaviours = state.behaviours;
  for (const auto& b : behaviours) {
    if (entries_ != entry) return;
    if (b) World::Guard(this, [&] { b->OnStateUpdate(*this); });
  }
  // For a clip that does not loop, this is the one step that tests atEnd; if the transition's
  // other conditions fail now, it is not tried again during this play. A state without a clip
  // tests it every frame.
  if (entries_ == entry && ended) TakeTransitions(true);
}

// ---- one clip ----

bool ClipPlayer::Play(const std::string& name) {
  // The first match wins, and a failed search leaves the current clip playing. Events at time 0
  // fire in the next Update, not here.
  for (const auto& c : clips)
    if (c && c->name == name) {
      clip = c;
      time = 0;
      playing = true;
      SampleClip(*clip, object(), 0);
      return true;
    }
  return false;
}

void ClipPlayer::Start() {
  // Poses the tree before the first step, even when playing is false.
  if (clip) SampleClip(*clip, object(), LocalTime(*clip, time));
}

void ClipPlayer::Update() {
  if (!playing || !clip) return;
  const ClipPtr playingClip = clip;  // a handler may switch clips
  const bool ended = AdvanceClip(*playingClip, object(), time, world().time.deltaTime * speed, events, this);
  // The comparison keeps a different clip, chosen by a handler during this step, from being
  // stopped by the old one's end.
  if (ended && !playingClip->loop && clip == playingClip) playing = false;
}

}  // namespace engine
