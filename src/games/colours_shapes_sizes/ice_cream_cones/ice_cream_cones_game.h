// The ice-cream cone game: scoops grow in one after another in shuffled places while the cones
// bob in turn; each scoop goes onto the cone of its name, takes a ball in that cone's colour and
// the cone hops. When every scoop sits on its cone the celebration comes on.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace Colors::IceCream {

/// A scoop. It takes its cone's scale on the way there.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList places, float gridSize, ConditionAction conditionAction,
             engine::Ref<engine::Component> host);
};

class SceneController : public engine::Behaviour<SceneController, kivro::DragController<DrugObject>> {
 public:
  /// The scoops to drag.
  std::vector<engine::Ref<engine::Transform>> colors;
  /// The drop targets, one a scoop, matched by name. A target's first child shows the cone's
  /// colour; its parent is the cone that bobs and hops.
  std::vector<engine::Ref<engine::Transform>> icecreams;
  /// Template of the ball that a placed scoop receives.
  engine::Ref<engine::SpriteRenderer> iceCreamSphere;
  /// The celebration object.
  engine::Ref<engine::Transform> party;
  /// The game area, switched off at the end.
  engine::Ref<engine::Transform> game;
  engine::Ref<kivro::HowToPlayControl> HowToPlay;

  /// Size of a scoop once grown in, and how it grows.
  static constexpr float GrownScale = 1.6f;
  static constexpr float GrowSpeed = 2;
  static constexpr float GrowInterval = 0.1f;
  /// Reach of a scoop, in units.
  static constexpr float GridSize = 2;
  /// The ball on a placed scoop: its local scale and sorting order.
  static constexpr float BallScale = 0.09f;
  static constexpr int BallOrder = 5;
  /// The hop of a cone that gets its scoop.
  static constexpr float HopPower = 0.2f;
  static constexpr float HopSeconds = 1;
  /// The bob: up and down by this much, each step taking 0.5 s (even cones) or 0.3 s (odd ones).
  static constexpr float BobHeight = 0.05f;
  static constexpr float EvenStep = 0.5f;
  static constexpr float OddStep = 0.3f;

  /// The drop test: the two objects have the same name.
  static bool ConditionTo(engine::Transform& target, engine::Transform& dragged);

  void Start() override;

  /// Whether the celebration runs (read by tests and players).
  bool Celebrating() const { return partying; }

 private:
  void GetGame();
  static engine::Routine animateIceCreams(engine::Ref<SceneController> self);
  void ConditionAction(engine::Transform& target, engine::Transform& dragged);
  void Party();

  engine::RoutineHandle bobbing;
  bool partying = false;
};

}  // namespace Colors::IceCream
