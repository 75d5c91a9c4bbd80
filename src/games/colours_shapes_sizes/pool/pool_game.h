// The swimming-pool game: two characters wait at the pool; each level brings a smaller and a bigger
// item, each over a form of its size, and the child gives the smaller one to character 0 and the
// bigger one to character 1. A served character shows the item and, where the level says so, moves.
// The next level follows the level's wait after the last drop; when the table runs out, the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace BigSmall::Pool {

/// One level. Entry i of each array belongs to character i; entry 0 is the smaller item.
struct GameSets {
  std::vector<engine::SpritePtr> Charecters;       // what a served character shows
  std::vector<engine::SpritePtr> StartCharecters;  // what the characters show when the level starts; empty: keep
  std::vector<engine::SpritePtr> iteams;           // the items; a level needs exactly two
  engine::Ref<engine::Transform> action;           // children "0", "1": the characters' places; "Forms": the forms'
  bool onStart = false;                            // with `action`: move at the start (set) or when served (clear)
  float wait = 0;                                  // seconds from the last drop to the next level

  /// Records are told apart by their served pictures alone.
  bool operator==(const GameSets& other) const { return Charecters == other.Charecters; }
};

/// The level table on the controller's own object; a level uses the first record of its set.
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<GameSets>> {};

/// An item. A correct drop runs the drop action at once: no glide to the character.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList placeObjects, engine::Ref<engine::Component> mono, ConditionAction conditionAction)
      : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects), std::move(mono),
                       std::move(conditionAction)) {
    moveTo = false;
  }
};

class SceneController : public engine::Behaviour<SceneController, kivro::LevelDragController<DrugObject>> {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  std::vector<engine::Ref<engine::SpriteRenderer>> charecters;  // the two characters, the drop targets
  std::vector<engine::Ref<engine::SpriteRenderer>> iteams;      // entry i: where item i appears
  engine::Ref<engine::Transform> objectPrefab;                  // an item: sprite renderer and collider
  std::vector<engine::Ref<engine::Transform>> objForms;         // entry i: the form under item i

  /// The drop test: character and item carry the same number as their names.
  static bool Condtionthis(engine::Transform& target, engine::Transform& dragged);

  void Start() override;

 private:
  void GameSet();
  void CondtionActionthis(engine::Transform& target, engine::Transform& dragged);
  void Vibr();
  void Party();
  void MoveCharacter(size_t index);

  engine::Ref<TableSprites> tableSprites;
  GameSets gameSets;
};

}  // namespace BigSmall::Pool
