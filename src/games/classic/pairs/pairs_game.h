// Pair matching: pictures in two columns, a row a pair, the left column shuffled; each picture is
// dragged onto its partner, the joined pair flies to a stack beside the grid, and when every pair
// of a level is joined the next level follows with its own background and two characters. During
// the fifth level the final bubbles show; when it ends they rise while the background fades.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "games/classic/game_end/game_end.h"
#include "shell/game_events.h"

namespace Game2 {

/// One level: its background, two character pictures and its pictures; with rows = half the
/// count (rounded down), sprite i and sprite i + rows form pair i.
struct Set_Sprites {
  engine::SpritePtr backGround;
  engine::SpritePtr charecter_1;
  engine::SpritePtr charecter_2;
  std::vector<engine::SpritePtr> sprites;
};

/// A level's pairs: row i holds pair i, left then right.
using PairGrid = std::vector<std::array<engine::SpritePtr, 2>>;

/// The level table, on the scene object tagged "Table": a record a level.
class TableSprites : public engine::Behaviour<TableSprites> {
 public:
  std::vector<Set_Sprites> set_Sprites;
  /// The level's pairs; none when the level is not in the table.
  std::optional<PairGrid> GetSet(int index) const;
  /// The level's record; the level must exist.
  const Set_Sprites& BackgroundGet(int index) const;
};

/// One picture tile. Its drop radius is always 1, and it is placed as soon as it comes that
/// near its partner during the drag.
class ParentObject : public kivro::DragebleObject {
 public:
  ParentObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
               kivro::PlaceList placeObjects, float gridSize, ConditionAction conditionAction,
               engine::Ref<engine::Component> controller);
  /// Its own flag beside the draggable's `active`, which it hides.
  bool active = true;
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  using gameEvent = std::function<void()>;
  static inline engine::Ref<SceneController> instance;

  engine::Ref<engine::Transform> prefab;    // a tile: a sprite renderer and a collider
  engine::Ref<engine::Transform> zone;      // its x is the x of the stack of joined pairs
  engine::Ref<engine::Transform> harcakan;  // the question mark, gone at the first press
  engine::Ref<engine::SpriteRenderer> backGround;
  engine::Ref<engine::SpriteRenderer> charecter1;
  engine::Ref<engine::SpriteRenderer> charecter2;
  std::vector<engine::Ref<engine::Transform>> bubblesFinal;

  /// The running level's tiles not yet joined, row by row, left then right.
  std::vector<std::shared_ptr<ParentObject>> Tiles() const;
  /// The running level's tile objects, joined or not: [row][column].
  const std::vector<std::array<engine::Ref<engine::Transform>, 2>>& TileObjects() const { return parentTransfroms; }
  int Level() const { return level; }
  int Joined() const { return number; }
  int Rows() const { return sizeLanght; }
  bool QuestionHidden() const { return swipeFirst; }

  void Start() override;
  void Update() override;

 private:
  void LevelLoad();
  void RundomSort();
  static bool ConditionThis(engine::Transform& target, engine::Transform& dragged);
  void ConditionThisAction(engine::Transform& target, engine::Transform& dragged);
  void PairArrived(engine::Ref<engine::Transform> pair, int joined);
  void LevelEnd();
  void BoobleUp();
  /// The grid cell of a tile not yet joined.
  std::shared_ptr<ParentObject>* CellOf(const engine::Transform& tile);

  engine::Ref<TableSprites> tableSprites;
  std::vector<std::array<std::shared_ptr<ParentObject>, 2>> parentObjects;
  std::vector<std::array<engine::Ref<engine::Transform>, 2>> parentTransfroms;
  std::vector<engine::Ref<engine::Transform>> bunchedTiles;
  int number = 0;
  int level = 0;
  int sizeLanght = 3;
  bool swipeFirst = false;
  std::vector<float> validPositions;
  engine::Vec3 firstPosition{0.0f};
};

}  // namespace Game2
