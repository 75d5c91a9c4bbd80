// The sandwich game: each level brings a big piece and normal ones for as many sandwich places;
// each piece is dragged onto the place of its number, which then shows the level's sandwich.
// The next level follows the last drop at once; when the table runs out, the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/colours_shapes_sizes/drag_controller/drag_controller.h"

namespace BigSmall::Sandwich {

/// One level: the pieces (entry 0 the big one) and the picture a served place shows.
struct GameSets {
  std::vector<engine::SpritePtr> sprites;
  engine::SpritePtr sandwich;
};

/// The level table on the controller's own object; a level uses the first record of its set.
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<GameSets>> {};

/// A piece; it keeps every setting of the plain draggable.
class DrugObject : public kivro::DragebleObject {
 public:
  using DragebleObject::DragebleObject;
};

class SceneController : public engine::Behaviour<SceneController, kivro::LevelDragController<DrugObject>> {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<engine::Transform> objectPrefab;  // a piece: sprite renderer and collider
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  std::vector<engine::Ref<engine::Transform>> places;      // named "0", "1", ...; each shows a sandwich
  std::vector<engine::Ref<engine::Transform>> spawnPlace;  // entry i: where piece i appears, at its base scale

  /// The drop test: place and piece carry the same number as their names.
  static bool CondtionThisTo(engine::Transform& place, engine::Transform& piece);

  void Start() override;

 private:
  void GetGameSet();
  void ConditionThisAction(engine::Transform& place, engine::Transform& piece);
  void Party();

  engine::Ref<TableSprites> tableSprites;
  engine::SpritePtr sandwich;
};

}  // namespace BigSmall::Sandwich
