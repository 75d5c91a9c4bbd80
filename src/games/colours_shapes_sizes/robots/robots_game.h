// The robots game: a small planet turns and brings in a robot drawn as shape slots; the tiles
// of the level grow in beside it and each is dragged onto the slot of its shape. Each finished
// robot is carried away by the next turn; after the last level, the celebration brings one more.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace Shapes::Robots {

/// One level: the tiles, one per slot of the level's robot.
struct GameSet {
  std::vector<engine::SpritePtr> tiles;
  engine::SpritePtr robot;  // not read by the game
};

/// The level table on the controller's own object; a level uses the first record of its set.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<GameSet>> {};

/// A tile; it speaks the name of its sprite when pronunciation is on.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList places, engine::Ref<engine::Component> host, ConditionAction conditionAction);
};

class SceneController : public engine::Behaviour<SceneController, kivro::LevelDragController<DrugObject>> {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<engine::Transform> prefabTile;  // a tile: sprite renderer and collider
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  std::vector<engine::Ref<engine::Transform>> tilesPosition;  // where a level's tiles appear
  std::vector<engine::Ref<engine::Transform>> objPlace;       // the slots of the current robot
  engine::Ref<engine::Transform> sets;                        // the robots in play order, then one for the celebration
  engine::Ref<engine::Transform> planet;                      // its first child is the robot on show

  /// The drop test: the two objects show sprites of one name.
  static bool ConditionTo(engine::Transform& target, engine::Transform& dragged);

  void Start() override;

 private:
  void GameSet();
  void ConditionAction(engine::Transform& slot, engine::Transform& tile);
  void Party();
  /// One full turn of the planet, easing out, in about 1.57 s; halfway through the shrinking
  /// robot on show, `robot` takes its place and grows. `sort` 0 means: order 5 while turning
  /// in, -3 afterwards.
  static engine::Routine PlanetRotate(engine::Ref<SceneController> host, engine::Ref<engine::Transform> robot,
                                      bool change, int sort, std::function<void()> action, float wait);

  engine::Ref<TableSprite> tableSprite;
};

}  // namespace Shapes::Robots
