// Number matching: each level a background and a set of pictures that grow in at fixed points;
// picture i goes onto the place named i. The next level follows the last placement at once, and
// after the last level comes the celebration.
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

namespace Game12 {

/// The level table, on the scene object tagged "Table": a set is one level, a sprite a picture.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<engine::SpritePtr>> {
 public:
  /// The background of each level.
  std::vector<engine::SpritePtr> backgrounds;
  engine::SpritePtr GetBackground(int index) const;
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  /// The places; the place of picture i is named with the decimal text of i.
  std::vector<engine::Ref<engine::Transform>> hidenObjects;
  /// The fixed points: picture i of a level starts at entry i.
  std::vector<engine::Ref<engine::Transform>> parentPosition;
  /// The level's pictures, in creation order.
  std::vector<std::shared_ptr<Game6::DrugObject>> drugObjects;
  /// A picture: a sprite renderer and a box collider.
  engine::Ref<engine::Transform> parentPrefab;
  engine::Ref<TableSprite> tableSprites;
  /// Shows the running level's background.
  engine::Ref<engine::SpriteRenderer> background;
  engine::Ref<engine::Transform> partyTransfrom;  // the celebration

  /// Size of every picture's pick-up area, whatever its sprite.
  static constexpr engine::Vec2 PickSize{4, 2};
  /// Real seconds after a level's set-up before its pictures can be picked up.
  static constexpr float PickDelay = 0.1f;

  /// Pictures of the running level not yet placed.
  int SetNumber() const { return setNumber; }
  /// Index of the next set of the table.
  int Level() const { return level; }

  void Start() override;
  void Update() override;

 private:
  void GameEnd();
  void LoadGame();
  void GetGameStart();
  static bool ConditionThis(engine::Transform& target, engine::Transform& dragged);
  void ConditionActionThis(engine::Transform& target, engine::Transform& dragged);

  int setNumber = 0;
  int level = 0;
};

}  // namespace Game12
