// The jigsaw puzzle: a picture cut into pieces flies apart over its blurred whole; the child drags
// every piece back onto its slot, the name is spoken, the outlines melt away and the next picture
// is built, until the celebration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"

namespace Puzzle::Game1 {

/// One picture: its spoken name, its pieces (piece i belongs to the slot named i + 1) and the
/// blurred whole shown behind them.
struct PuzzleLevel {
  std::string name;
  std::vector<engine::SpritePtr> sprite;
  engine::SpritePtr blurfigure;
};

/// The level table on the controller's object; level k reads the first record of set k.
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<PuzzleLevel>> {};

/// One piece: dragged with on-drag placing, never leaving its scatter point while it flies.
class DragObject : public kivro::DragebleObject {
 public:
  DragObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList placeObjects, engine::Ref<engine::Component> host, ConditionAction conditionAction);
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase> {
 public:
  /// Scatter points: the pieces' resting places; the first one's local scale is the pieces' size.
  std::vector<engine::Ref<engine::Transform>> plasesTransforms;
  /// Piece template: a sprite renderer and a box collider.
  engine::Ref<engine::Object> drugObjPrefab;
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  std::vector<std::shared_ptr<DragObject>> dragebleObjects;
  /// One child per level; its children are that level's slots in piece order, named "1", "2", ...
  engine::Ref<engine::Transform> levelTransfrom;
  /// Accumulated scatter positions; grows by the scatter points at every level.
  std::vector<engine::Vec3> dragebleObjects_2;
  kivro::PlaceList placeObjects = std::make_shared<std::vector<kivro::PlacePtr>>();
  engine::Ref<engine::SpriteRenderer> bluredFigure;
  engine::Ref<TableSprites> table;

  /// Builds the level with index `level`, or ends the game when the table has none.
  void GetLevelStart();
  /// The drop test: the slot takes the piece of its own name; a refused piece is marked to shake.
  bool ConditionThis(engine::Transform& slot, engine::Transform& piece);
  void ConditionThisAction(engine::Transform& slot, engine::Transform& piece);
  /// Removes the current level's pieces and slots.
  void ClearTable();
  void Vibr();

  int Remaining() const { return number_; }
  int NextLevel() const { return level_; }
  bool Ended() const { return ended_; }

  void Start() override;
  void Update() override;

 private:
  void GameEnd();
  void SetupHint();
  void Complete();

  int number_ = 0;
  engine::RoutineHandle waitFor_;
  int level_ = 0;
  bool ended_ = false;
};

/// Authoring aid for the level table: puts the sprites of `puzzleLevel` into record `num` by
/// their first character, then moves on to the next record.
class RunEdotorOn : public engine::Behaviour<RunEdotorOn> {
 public:
  PuzzleLevel puzzleLevel;
  int num = 0;
  void Run();
};

}  // namespace Puzzle::Game1
