// The shape vehicles game: each level is a vehicle drawn as slots with its loose parts beside it;
// every part is dragged into a slot that shows its picture. A finished vehicle shows itself whole,
// its animations start and it drives off to the left, and the next one comes; after the last,
// the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace Shapes::Vehicles {

/// One level: a vehicle of the scene. `places` and `back` are children of the level object;
/// the level object's parent holds all the levels, so its child count is the number of levels.
struct GameSet {
  engine::Ref<engine::Transform> places;  // the slots, each with a sprite renderer
  engine::Ref<engine::Transform> train;   // the loose parts: sprite, collider, details as children
  engine::Ref<engine::Transform> back;
};

/// The level table on the controller's own object; a level uses the first record of its set.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<GameSet>> {};

/// A part: it is tested against every slot in reach, also while it is dragged, scales to its
/// slot's size as it glides in and speaks the name of its picture.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList places, engine::Ref<engine::Component> host, ConditionAction conditionAction);
};

class SceneController : public engine::Behaviour<SceneController, kivro::LevelDragController<DrugObject>> {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  engine::Ref<engine::Transform> blackText;  // switched on at the end of the game

  void Start() override;

  const kivro::PlaceList& ListPlace() const { return listPlace; }
  engine::Transform* CorrentSet() const { return correntSet.Get(); }
  int LevelsNumber() const { return levelsNumber; }

 private:
  void GameSet();
  /// The drop test: slot and part show the same picture. A part held at the moment claims the
  /// slot, whose name then no longer matches any other part.
  bool ConditionTo(engine::Transform& slot, engine::Transform& part);
  void ConditionAction(engine::Transform& slot, engine::Transform& part);
  void party();

  engine::Ref<TableSprite> tableSprite;
  kivro::PlaceList listPlace = std::make_shared<std::vector<kivro::PlacePtr>>();
  engine::Ref<engine::Transform> correntSet;
  int levelsNumber = 0;
};

}  // namespace Shapes::Vehicles
