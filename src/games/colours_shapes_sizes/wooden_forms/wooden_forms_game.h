// The wooden forms game: a board has numbered slots; each level's numbered tiles grow in beside it
// with a little shake and each is dragged into the slot of its number. Every level lies as a new
// layer over the last, the slots moving a little up and to the left each time; when the table
// runs out, the tray is put away and the celebration starts over a darkening backdrop.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/tween.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "framework/reactions.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace Shapes::Wooden {

/// Set k holds the tile pictures of level k + 1, in slot order; the set size is the number of
/// tiles a level.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<engine::SpritePtr>> {};

/// A tile: of the slots in reach (2 units) the nearest wins. A grab ends the shake it came in
/// with, so that the shake never pulls it away from the finger or leaves it off its place.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList places, engine::Ref<engine::Component> host, ConditionAction conditionAction);
  /// The shake under way, ended by a grab.
  engine::TweenPtr shaking;
};

class SceneController : public engine::Behaviour<SceneController, kivro::LevelDragController<DrugObject>> {
 public:
  static inline engine::Ref<SceneController> instance;

  std::vector<engine::Ref<engine::Transform>> places;      // the slots, named "1", "2", ...
  std::vector<engine::Ref<engine::Transform>> tilePlaces;  // entry j: where tile j + 1 appears
  engine::Ref<engine::Transform> tilePrefab;               // a tile: sprite renderer and collider
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  engine::Ref<TableSprite> tableSprite;
  engine::Ref<kivro::ClickReaction> clickReaction;  // gives the splash of a landed tile
  engine::Ref<engine::Transform> ship;              // put away at the end of the game

  /// The drop test: slot and tile carry the same number as their names.
  static bool ConditionTo(engine::Transform& slot, engine::Transform& tile);

  void Start() override;

 private:
  void Get_Set();
  void ConditionAction(engine::Transform& slot, engine::Transform& tile);
  void Party();
};

}  // namespace Shapes::Wooden
