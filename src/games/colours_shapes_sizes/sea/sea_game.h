// The sea adventure: five drag stages in one wide scene. The characters board the ships, catch a
// fish each, throw balls to the dolphins, ride the dolphins and are carried home from house to
// house; between stages the ships, the dolphins and the camera travel on to the right.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"
#include "games/colours_shapes_sizes/drag_stages/drag_stages.h"

namespace Colors::Sea {

/// An item of a stage. Of the places in reach at the release, the nearest is tried.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList places, engine::Ref<engine::Component> host, ConditionAction conditionAction);
};

using DragStages::SetSpriteShown;

/// Drives the whole game. The scene gives three of each list; draggable i of a stage belongs on
/// target i of that stage, and both are named i while the stage lasts.
class SceneController : public engine::Behaviour<SceneController, kivro::DragController<DrugObject>> {
 public:
  using List = DragStages::List;

  /// Dragged in stages 1 and 5, targets in stage 4.
  List charecters;
  /// Targets in stages 1 and 2; each has the children "1" (its rider), "Fishing" (the rider with
  /// a rod) and "2" (the fish on board).
  List ships;
  List fishes;
  List balls;
  /// Targets in stage 3, dragged in stage 4; each has the children "3" (the ball it plays with)
  /// and "4" (its rider).
  List dephin;
  /// Targets in stage 5; each has one child "5" (its owner at home) and nothing else.
  List homes;
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// One group per house in visiting order; child i of a group is where dolphin i waits.
  List homsd;
  /// The celebration, switched on at the win.
  engine::Ref<engine::Transform> PartyTransform;
  /// The stage number: k during stage k.
  int gameType = 0;
  /// A draggable of the current stage is held or moving back; recomputed every frame.
  bool moveingObject = false;
  /// A press ended while a draggable was moving back; the end of a stage waits while it is set.
  bool mouseUp = false;
  /// When set, stage 4 also starts the older hint driver.
  engine::Ref<engine::Object> howToPlay;

  /// How fast the transitions zoom, in `hightY` units a second.
  static constexpr float ZoomSpeed = 5;
  /// Real seconds between a stage's third drop and its transition.
  static constexpr float StageEndWait = 1;

  void Start() override;
  /// The draggables are stepped late, after every other component.
  void Update() override {}
  void LateUpdate() override;

  /// The drop test: the two objects have the same name.
  static bool ConditionTo(engine::Transform& target, engine::Transform& dragged);
  /// The entry with the smallest world x; of equal ones the first.
  static engine::Transform* findMin(const List& objects);
  /// Repeats a position shake of every object every `time` seconds while shaking is allowed.
  static engine::Routine shakeObjects(engine::Ref<SceneController> self, List objects, float time, float strength,
                                      int vibrato, float randomness, bool snapping, bool fadeOut);

  // Read by tests and players.
  int HomeNumber() const { return homeNumber; }
  bool Skiping() const { return skiping; }
  bool Won() const { return won_; }

 private:
  void SetGame(const List& items, const List& places, bool add);
  void SetUpHint(const List& places);
  void ConditionToAction(engine::Transform& target, engine::Transform& dragged);
  void ReturnStep(size_t k);
  void CarDrive();
  void StartStage2();
  void StartStage3();
  void StartStage4();
  void StartStage5();
  /// False when no further group of waiting spots is left.
  bool HouseVisit(engine::Transform& dropped);
  void Win();

  int homeNumber = 0;
  bool skiping = false;
  bool canShakeObjects = true;
  /// The parent that the last dropped item had before its drop.
  engine::Ref<engine::Transform> formerParent_;
  bool won_ = false;
};

}  // namespace Colors::Sea
