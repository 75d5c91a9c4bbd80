// Summer and winter: four things a level stand in a column, each on a small
// holder, the first two summer things and the other two winter things; each
// goes to the summer or the winter side, and flies on to a spot of the scene,
// where an animation starts in its place, or to the animal of its season, whose
// picture changes. After the last level comes the celebration.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "games/classic/game_end/game_end.h"
#include "shell/game_events.h"

namespace Game8 {

/// One thing of the table: its picture, the spot it flies to (negative: none)
/// and the new picture of the animal it flies to (none: no animal).
struct SpritePlace {
  engine::SpritePtr sprite;
  int num = -1;
  engine::SpritePtr chage;
};

/// The level table, on the scene object tagged "Table": four things a level.
class TableSprite : public engine::Behaviour<TableSprite> {
 public:
  std::vector<SpritePlace> sprites;
  /// Things 4 × index to 4 × index + 3; none when the level is not all there.
  std::optional<std::vector<SpritePlace>> GetSet(int index) const;
};

/// One thing to sort. A sorted thing speaks no name.
class DragObject : public kivro::DragebleObject {
 public:
  DragObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList placeObjects, int gridSize, bool summer, int num, ConditionAction conditionAction,
             engine::SpritePtr chage, engine::Ref<engine::Component> controller);
  bool summer;
  int num;
  engine::SpritePtr chage;
  /// The holder the thing stands on in the column.
  engine::Ref<engine::Transform> holder;
  /// Set once the thing has been placed on its side: its holder has been left and shrinks.
  bool placed = false;
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<engine::Transform> tilePrefab;                    // a thing: a sprite renderer and a collider
  std::vector<engine::Ref<engine::Transform>> placesTransfrom;  // the drop targets "Summer" and "Winter"
  kivro::PlaceList placeObjects = std::make_shared<std::vector<kivro::PlacePtr>>();
  /// The spots; each has a sprite renderer and a frame animation, both off
  /// until a thing arrives.
  std::vector<engine::Ref<engine::Transform>> Plases;
  std::vector<engine::Ref<engine::SpriteRenderer>> animals;  // [0] summer, [1] winter
  int level = 0;                                             // the first level played
  engine::Ref<engine::Transform> PartyScreen;
  engine::Ref<engine::Transform> backPrefab;  // a thing's holder

  const std::vector<std::shared_ptr<DragObject>>& Things() const { return drugObjects; }
  int TileNumbers() const { return tileNumbers; }
  int Level() const { return level; }

  void Start() override;
  void Update() override;

 private:
  void GetGameStart(int index);
  bool Sorted(const engine::Transform& target, const engine::Transform& item) const;
  bool ConditionThis(engine::Transform& target, engine::Transform& dragged) const;
  void CondtitonThisAction(engine::Transform& target, engine::Transform& dragged);
  DragObject* FindObject(const engine::Transform& t) const;
  void LevelEndCheck();
  void LevelChange();
  void TuggleAnimation(engine::Ref<engine::Transform> spot, engine::Ref<engine::Transform> item);
  void CleanState();
  void StartHint();
  /// Leaves the thing's holder and shrinks the holder away; runs once a thing, at its placement.
  void Placed(DragObject& record);
  /// Takes a thing off its holder, keeping its place in the world, at its whole size.
  void LeaveHolder(DragObject& record);

  engine::Ref<TableSprite> tileSprite;
  std::vector<std::shared_ptr<DragObject>> drugObjects;
  std::vector<engine::Ref<engine::Transform>> backTransfroms;
  int tileNumbers = 0;
  /// The end is scheduled once, however many checks find the last level done.
  bool ending = false;
};

}  // namespace Game8
