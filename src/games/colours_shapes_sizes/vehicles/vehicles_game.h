// The vehicles-by-size game: three drivers of three sizes stand in a row and, in each of five
// levels, three vehicles of those sizes wait in their slots; each driver is dragged into the
// vehicle of its size, which then shows it aboard. When all three are manned they leave with
// turning wheels and a wobble (the third level's fly away), and the fifth level's departure
// brings the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace BigSmall::Bus {

/// One level. Entry i of each array belongs to driver i.
struct GameSet {
  std::vector<engine::SpritePtr> cars;                 // the empty vehicles; three, one a driver
  std::vector<engine::SpritePtr> postCars;             // the same vehicles with their drivers aboard
  engine::SpritePtr icon;                              // the level's picture
  std::vector<engine::Ref<engine::Transform>> carsTr;  // the vehicles built for the level

  /// Destroys the vehicles built for the level and forgets them.
  void Clear();

  /// Records are told apart by their pictures alone.
  bool operator==(const GameSet& other) const { return cars == other.cars && postCars == other.postCars; }
};

/// The wheels of one level: entry i of `prefs` places the two wheels of vehicle i, its child 0
/// and child 1 giving each wheel's local scale and position.
struct wheelPrefabSt {
  std::vector<engine::Ref<engine::Transform>> prefs;
  engine::Ref<engine::Transform> wheelPrefab;
};

/// The level table on the controller's own object; a level uses the first record of its set.
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<GameSet>> {};

/// A driver; it keeps every setting of the plain draggable, so that a right drop glides it into
/// its seat with the right-answer effect.
class DrugObject : public kivro::DragebleObject {
 public:
  using DragebleObject::DragebleObject;
};

/// Turns its object clockwise about z at `speed` degrees a second.
class wheelScriptRun : public engine::Behaviour<wheelScriptRun> {
 public:
  static constexpr float DefaultSpeed = 150;
  float speed = DefaultSpeed;
  void Update() override;
};

class SceneController : public engine::Behaviour<SceneController, kivro::LevelDragController<DrugObject>> {
 public:
  static inline engine::Ref<SceneController> instance;

  /// Levels in a game.
  static constexpr int Levels = 5;

  engine::Ref<engine::Transform> startScreen;  // shown for the first second
  std::vector<engine::SpritePtr> Charecters;   // entry i: driver i, in every level
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  std::vector<engine::Ref<engine::Transform>> charectersTransform;  // driver places; entry 1 the middle
  std::vector<engine::Ref<engine::Transform>> cars;                 // entry i: slot i, driver i's target
  engine::Ref<engine::Transform> prefabObj;                         // a driver: sprite renderer and box collider
  engine::Ref<engine::SpriteRenderer> icon;                         // shows the level's picture
  std::vector<wheelPrefabSt> wheelsPrefs;                           // entry k: the wheels of level k + 1

  /// The drop test: slot and driver carry the same number as their names.
  static bool ConditionThis(engine::Transform& target, engine::Transform& dragged);

  void Start() override;

  const GameSet& CurrentSet() const { return gameSet; }

 private:
  void GameStart();
  void ConditionAction(engine::Transform& target, engine::Transform& dragged);
  void ClearScene();

  engine::Ref<TableSprites> tableSprites;
  GameSet gameSet;
};

}  // namespace BigSmall::Bus
