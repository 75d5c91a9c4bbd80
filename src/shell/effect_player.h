// What plays a scene's effects by index. The sound service implements it; code below the sound
// service (the animation toolbox) plays through it without knowing the service.
#pragma once

#include "engine/handle.h"
#include "engine/object.h"

namespace kivro {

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
