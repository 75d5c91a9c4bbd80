// The fruit basket: each level lays out a few fruits in a new order; the child carries each to
// the basket of its colour, which then shows the fruit in it. After the last level comes the
// celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/classic/game_end/game_end.h"
#include "shell/game_events.h"

namespace Game9 {

/// One fruit of the table.
struct SetFile {
  engine::SpritePtr sprite;    // the fruit
  engine::SpritePtr toChange;  // its basket's picture once the fruit is in it
  int color = 0;               // the colour id; the fruit belongs to the basket of this name
};

/// The level table, on the scene object tagged "Table": `setSize` fruits a level.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<SetFile>> {};

/// A fruit; a right drop speaks its object's name, its colour id, first.
class DragObject : public kivro::DragebleObject {
 public:
  DragObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList placeObjects, int gridSize, ConditionAction conditionAction,
             engine::Ref<engine::Component> controller, engine::SpritePtr toChange, int validId);
  engine::SpritePtr toChange;
  int validId = 0;
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<engine::Transform> drugObjectPrefab;        // a fruit: a sprite renderer and a collider
  std::vector<engine::Ref<engine::Transform>> positions;  // one start point per fruit of a set
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// The baskets, each named with its colour id and showing a sprite renderer.
  std::vector<engine::Ref<engine::Transform>> plaseObjectsTransform;
  std::vector<std::shared_ptr<DragObject>> dragObjects;  // the running level's fruits
  engine::Ref<engine::Transform> partyTransfrom;         // the celebration

  static constexpr float GrownScale = 1.2f;
  static constexpr int GridSize = 3;

  /// The drop test: a basket takes the fruits of its colour.
  bool ConditionThis(engine::Transform& target, engine::Transform& dragged) const;
  void ConditionAction(engine::Transform& target, engine::Transform& dragged);

  int NumberTile() const { return numberTile; }
  int Level() const { return level; }
  bool Ended() const { return ended; }

  void Start() override;
  void Update() override;

 private:
  void GetGameStart();
  void NextLevel();
  std::shared_ptr<DragObject> FindObject(const engine::Transform& transform) const;
  void ClearState();
  void OnGameEnd();

  engine::Ref<TableSprite> tableSprite;
  kivro::PlaceList plaseObjects = std::make_shared<std::vector<kivro::PlacePtr>>();
  kivro::gameEvent nextLevel;
  int level = 0;
  int numberTile = 3;
  bool ended = false;
  /// The fruits of the running level already counted; compared by address only.
  std::vector<const engine::Transform*> placed;
};

}  // namespace Game9
