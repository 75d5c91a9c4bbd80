// What plays a scene's effects, and the one set of their indices. The sound service implements
// it; code below the sound service (the animation toolbox) plays through it without knowing the service.
#pragma once

#include "engine/handle.h"
#include "engine/object.h"

namespace kivro {

/// Effect indices shared by every caller: what each position of a scene's clip list means.
namespace Effect {
inline constexpr int None = -1;   // where an index is optional: play nothing
inline constexpr int Wrong = 0;   // a failed drop, a wrong tap
inline constexpr int Appear = 1;  // an item shows up or is picked
inline constexpr int Right = 2;   // a right drop
inline constexpr int Win = 3;     // the game is won
inline constexpr int Pop = 4;     // a bubble pops; rate limited
inline constexpr int Count = 5;   // the length of a scene's clip list
}  // namespace Effect

class EffectPlayer {
 public:
  virtual void PlayByIndex(int i, bool foce) = 0;

  /// Plays effect `i` when a player exists; otherwise nothing.
  static void Play(int i, bool foce = false) {
    if (owner_.Alive() && current_ != nullptr) current_->PlayByIndex(i, foce);
  }
  static bool Exists() { return owner_.Alive() && current_ != nullptr; }

 protected:
  EffectPlayer() = default;
  ~EffectPlayer() = default;
  /// Makes `player`, a part of the component `owner`, the one that plays; it ends with `owner`.
  static void Install(engine::Component& owner, EffectPlayer& player) {
    owner_ = engine::Ref<engine::Component>(&owner);
    current_ = &player;
  }

 private:
  static inline engine::Ref<engine::Component> owner_;
  static inline EffectPlayer* current_ = nullptr;
};

}  // namespace kivro
