// The school game: two pupils at their tables; in each of eight levels a smaller and a bigger
// thing appear, the smaller is dragged to pupil 0 and the bigger to pupil 1, and a served pupil
// then shows the thing on itself. After the eighth level the pupils are dragged aboard the bus,
// whose places shake and drive off while the celebration runs.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace BigSmall::School {

/// One level: entry i of `items` is the thing for pupil i (0 the smaller, 1 the bigger), entry i
/// of `postSprite` the picture pupil i shows once served.
struct GameSet {
  std::vector<engine::SpritePtr> items;
  std::vector<engine::SpritePtr> postSprite;
  bool pos = false;
  std::vector<engine::Ref<engine::Transform>> postPostion;
  int sortPos = 0;
  bool sortChange = false;
  bool offTable = false;  // set: a served pupil's table is hidden
};

/// The level table on the controller's own object; a level uses the first record of its set.
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<GameSet>> {};

/// A thing (or, aboard the bus, a pupil): a correct drop acts at once, with no glide.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList placeObjects, engine::Ref<engine::Component> mono, ConditionAction conditionAction);
};

class SceneController : public engine::Behaviour<SceneController, kivro::LevelDragController<DrugObject>> {
 public:
  static inline engine::Ref<SceneController> instance;

  /// The levels played in the classroom before the bus comes.
  static constexpr int Levels = 8;

  engine::Ref<engine::Transform> objectPrefab;              // a thing: sprite renderer and collider
  std::vector<engine::Ref<engine::Transform>> spawnPlaces;  // entry i: where thing i appears, at its base scale
  std::vector<engine::Ref<engine::Transform>> tables;       // table i: pupil i's, children "1" to "8"
  std::vector<engine::Ref<engine::Transform>> charecters;   // the two pupils, each with a sprite renderer
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  engine::Ref<engine::Transform> lastScene;  // the bus scene: children "Bus", "Charecters", "Party"
  engine::Ref<engine::Transform> game;       // the classroom
  std::vector<engine::SpritePtr> partyBus;   // entry i: place i of the bus with pupil i aboard

  /// The drop test: target and dragged object carry the same number as their names.
  static bool ConditionThis(engine::Transform& target, engine::Transform& dragged);

  void Start() override;

 private:
  void GameStart();
  void ConditionThisAction(engine::Transform& target, engine::Transform& dragged);
  void Vibr();
  void LastScene();
  void Party();
  kivro::DragebleObject::ConditionAction DropAction();

  engine::Ref<TableSprites> tableSprites;
  GameSet gameSet;
};

}  // namespace BigSmall::School
