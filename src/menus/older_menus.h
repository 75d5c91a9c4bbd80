// Small components of the menu scenes: the older tap menu, a menu of buttons, three fades, a
// one-shot burst of pictures, a pop-in scale and a random animation speed.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace kivro {

/// The older tap menu: a tap on one of its game icons (each with a collider, named by a number)
/// loads build index number + 3 after three seconds. Only the first such tap counts.
class MenuController : public engine::Behaviour<MenuController> {
 public:
  std::vector<engine::Ref<engine::Transform>> gameTransform;
  engine::Ref<engine::Transform> setingsTransfrom;
  std::shared_ptr<engine::AsyncLoad> asyncOperation;
  bool selected = false;
  static constexpr int IndexOffset = 3;
  static constexpr float LaunchDelay = 3;

  void Update() override;
  void ShowSetings();
  void HideSetings();
};

namespace Game1 {
/// A menu of widget buttons: child i of `UITransfrom` loads scene i + 2 of the edition.
class MenuControllerUI : public engine::Behaviour<MenuControllerUI> {
 public:
  engine::Ref<engine::Transform> UITransfrom;
  void Start() override;
};
}  // namespace Game1

/// Fades its sprite in from transparent, 0.05 a step every 0.05 s, at start and on request.
class Invisible : public engine::Behaviour<Invisible> {
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  void Start() override;
  void startInvisible();

 private:
  static engine::Routine Invisible1(engine::Ref<Invisible> self);
};

/// Fades its sprite out from opaque to 0.05, a step every 0.01 s, at start and on request.
class Invisible2 : public engine::Behaviour<Invisible2> {
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  void Start() override;
  void startInvisible();

 private:
  static engine::Routine Invisible1(engine::Ref<Invisible2> self);
};

/// The white veil of the train menus: once a launching tap raises ScreenScroll::isDown, it
/// whitens the whole screen in about a second while the game loads.
class Invisible1 : public engine::Behaviour<Invisible1> {
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  std::shared_ptr<engine::Texture> load;  // 10 x 10 white
  engine::Color color{0, 0, 0, 0};
  void Start() override;
  void OnOverlay() override;

 private:
  static engine::Routine Fade(engine::Ref<Invisible1> self);
};

/// A one-shot burst: its pictures fly outward (or, with `alpha`, rise and fade), then it goes.
class PrticleScroll : public engine::Behaviour<PrticleScroll> {
 public:
  bool alpha = false;
  std::vector<engine::Vec3> vectors;
  std::vector<engine::Ref<engine::SpriteRenderer>> sr;
  bool startAlpha = false;
  float t = 1;
  static constexpr float LifeSeconds = 2;
  void Start() override;
  void Update() override;
};

/// Pops its own object in (from half size to full in a few frames) when the watched object is
/// shown. The flag is shared: only the first to see its object shown plays, until it is cleared.
class ScalMoveMax : public engine::Behaviour<ScalMoveMax> {
 public:
  static inline bool s = false;
  engine::Ref<engine::Object> watched;
  void Update() override;

 private:
  static engine::Routine Grow(engine::Ref<ScalMoveMax> self);
};

/// An animation state behaviour: entering the state gives the animator a random speed in [0, 1.5).
class randomSpeed : public engine::StateBehaviour {
 public:
  std::unique_ptr<engine::StateBehaviour> Clone() const override { return std::make_unique<randomSpeed>(*this); }
  void OnStateEnter(engine::Animator& animator) override;
};

}  // namespace kivro
