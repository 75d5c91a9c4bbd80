// The park: six drag stages in one wide scene. The characters get into cars, flowers go onto the
// cars, the characters ride the carousel, board the train, take the parachutes, and birds land
// on the parachutes; between stages the cars drive, the camera travels and zooms, the train rolls
// and the parachutes fly.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"
#include "games/colours_shapes_sizes/drag_stages/drag_stages.h"
#include "games/colours_shapes_sizes/park/park_parts.h"

namespace Colors::Park {

/// An item of a stage: it rests at sorting order 8, and of the places in reach the nearest is tried.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList places, engine::Ref<engine::Component> host, ConditionAction conditionAction,
             std::function<void()> onAnimation);
  std::function<void()> onAnimation;

 protected:
  void RuntimeAnimation() override;
};

using DragStages::SetSpriteShown;

class SceneController : public engine::Behaviour<SceneController, kivro::DragController<DrugObject>> {
 public:
  using List = DragStages::List;

  List charecters;
  /// Targets in stages 1 and 2: children "1" (the rider) and "2" (the flower on board).
  List cars;
  List blooms;
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// Carousel seats, each with a CarouselAnimation and a child "3" (its rider).
  List karusel;
  /// Exactly three train cars with 2D rigid bodies; the first child of each is its rider "4",
  /// which carries a TrainDriverAnimation.
  List train;
  /// Targets in stages 5 and 6: children "5" (the rider) and "6" (the bird on top).
  List parashut;
  List parashutPositions;
  List parkPlaces;
  List birdsTransform;
  List birdsPositions;
  /// The black sprite that darkens the scene at the celebration.
  engine::Ref<engine::SpriteRenderer> spriteParty;
  engine::Ref<engine::Transform> PartyTransform;

  void Start() override;
  /// The draggables are stepped late, after every other component.
  void Update() override {}
  void LateUpdate() override;

  static bool ConditionTo(engine::Transform& target, engine::Transform& dragged);
  /// Tips every car to `angle` degrees about z and back to 0, `time` seconds each way, then runs `complete`.
  static engine::Routine IECarsBrake(engine::Ref<SceneController> self, std::function<void()> complete, float angle,
                                     float time);
  /// Gives every car a local-rotation tween to the Euler angles (0, 0, `angle`) over `time` seconds.
  void RotateQuaternion(float angle, float time);
  /// Jiggles the objects every half second while shaking is allowed.
  static engine::Routine shakeObjects(engine::Ref<SceneController> self, List objects);
  /// Bobs the resting draggables up and down, `time` seconds a step, once the birds may move.
  static engine::Routine moveDraggables(engine::Ref<SceneController> self,
                                        std::vector<std::shared_ptr<DrugObject>> draggables, float time);

  // Read by tests and players.
  int GameType() const { return gameType; }
  int Birds() const { return birds; }
  bool Celebrating() const { return celebrating_; }

 private:
  void SetGame(const List& items, const List& places);
  void ConditionToAction(engine::Transform& target, engine::Transform& dragged);
  void ReturnStep(size_t k);
  void CarDrive();
  /// Bobs the birds of stage 6, which has been built and whose birds have all landed.
  void StartBirdBobbing();

  std::vector<engine::Ref<CarouselAnimation>> carousels;
  int gameType = 0;
  bool canShakeObjects = true;
  bool canMoveBirds = false;
  int birds = 0;
  bool celebrating_ = false;
};

}  // namespace Colors::Park
