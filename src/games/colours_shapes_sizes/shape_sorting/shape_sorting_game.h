// The shape-sorting game: the shapes of a level, four kinds and as many of each, grow in at
// fixed places, and each is dragged into the bin of its kind; level after level from the table,
// then the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/render.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace Shapes::ShapesGame {

/// One level: the shapes of kinds 1 to 4, all four lists of one length.
struct GameSet {
  std::vector<engine::SpritePtr> shape1, shape2, shape3, shape4;
};

/// The level table on the controller's own object; a level uses the first record of its set.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<GameSet>> {};

/// A shape; it keeps every setting of the plain draggable.
class DrugObject : public kivro::DragebleObject {
 public:
  using DragebleObject::DragebleObject;
};

class SceneController : public engine::Behaviour<SceneController, kivro::LevelDragController<DrugObject>> {
 public:
  static inline engine::Ref<SceneController> instance;

  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;  // where a level's shapes appear, 4n of them
  std::vector<engine::Ref<engine::Transform>> places;  // the bins "1" to "4"; each first child pulses on a drop
  engine::Ref<engine::Transform> prefabObj;            // a shape: sprite renderer and collider
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  engine::Ref<engine::Object> party50;      // the effect made at a bin after a right drop
  engine::Ref<engine::Animator> charecter;  // cheers each right drop; may be unset

  /// The drop test: a shape fits only the bin named after its kind.
  static bool ConditionTo(engine::Transform& target, engine::Transform& dragged);

  void Start() override;

 private:
  void GameSet();
  void GetShape(const std::vector<engine::SpritePtr>& sprites, int start, int kind);
  void ConditionActionThis(engine::Transform& bin, engine::Transform& shape);
  void Pulse(engine::Transform& bin);
  void Party();

  engine::Ref<TableSprite> tableSprite;
  /// Each bin's first child at rest, so that quick drops never leave a bin enlarged.
  std::vector<engine::Vec3> restScales;
};

}  // namespace Shapes::ShapesGame
