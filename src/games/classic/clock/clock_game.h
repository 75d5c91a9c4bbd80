// The clock: one numeral a level grows in on its backing plate at a random point, and goes onto
// the seat of its number on the clock face, whose picture then changes; the plate shrinks away and
// the next numeral comes at once. After the last numeral comes the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/level_table.h"
#include "games/classic/game_end/game_end.h"
#include "games/classic/heads/drug_object.h"
#include "shell/game_events.h"

namespace Game13 {

/// One numeral of the table.
struct clockNumbers {
  engine::SpritePtr sprite;  // the numeral
  engine::SpritePtr clock;   // what its seat on the clock face shows once it is placed
};

/// The level table, on the scene object tagged "Table": level k takes the first record of set k.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<clockNumbers>> {};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  /// Every numeral made so far, the placed ones too.
  std::vector<std::shared_ptr<Game6::DrugObject>> drugObjects;
  std::vector<std::shared_ptr<kivro::IPlaceObject>> placeObjects;
  /// The points where a numeral may appear.
  std::vector<engine::Ref<engine::Transform>> spawnPlaces;
  /// The seats, named with their numbers; each the child of its picture on the clock face.
  std::vector<engine::Ref<engine::Transform>> placeTransforms;
  engine::Ref<TableSprite> tableSprites;
  /// A numeral: a sprite renderer and a collider, and a first child, its backing plate.
  engine::Ref<engine::Transform> drugObjectProfab;
  engine::Ref<engine::Transform> partyTransform;  // the celebration
  /// The running level's backing plate.
  engine::Ref<engine::Transform> drugObjectBack;

  /// The number of levels started, which is also the name of the running level's numeral.
  int Level() const { return level; }

  void Start() override;
  void Update() override;

 private:
  void GetLevelStart();
  static bool ConditionThis(engine::Transform& target, engine::Transform& dragged);
  void coditionAntion(engine::Transform& target, engine::Transform& dragged);

  engine::SpritePtr toChange;
  int level = 0;
};

}  // namespace Game13
