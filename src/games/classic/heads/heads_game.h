// The heads game: three bodies without heads and a column of three heads; each head goes onto the
// body it belongs to, the bodies shake and fly off, and the next level brings new bodies, heads
// and background. After the last level comes the celebration.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "games/classic/game_end/game_end.h"
#include "games/classic/heads/drug_object.h"
#include "shell/game_events.h"

namespace Game6 {

/// The level table, on the scene object tagged "Table": three head pictures and one background a level.
class TableSprite : public engine::Behaviour<TableSprite> {
 public:
  std::vector<engine::SpritePtr> sprites;      // level i at 3i, 3i + 1, 3i + 2
  std::vector<engine::SpritePtr> backgrounds;  // level i at i
  /// The level's three heads, then its background; none when the level's heads are not all there.
  std::optional<std::vector<engine::SpritePtr>> GetSet(int index) const;
};

/// A body of a level group is an object with a sprite renderer whose first child is its head slot:
/// a hidden sprite renderer showing the head that belongs there. Head and slot match by sprite name.
class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  float ofset = 0;                        // vertical distance between two heads
  engine::Vec2 ofsetMultiplay{0, 0};      // where the first head stands
  engine::Ref<engine::Transform> levels;  // child i is the group of bodies of level i
  /// The running level's head slots, one a body in child order; every head's drop targets.
  kivro::PlaceList hidenTransforms = std::make_shared<std::vector<kivro::PlacePtr>>();
  engine::Ref<engine::Transform> patrentPrefab;  // a head: a sprite renderer and a collider
  engine::Ref<engine::SpriteRenderer> baclground;
  engine::Ref<engine::Transform> partyTransform;  // the celebration

  /// The running level's heads.
  const std::vector<std::shared_ptr<DrugObject>>& Heads() const { return parentObjects; }
  /// Index of the next level to build.
  int Level() const { return level; }
  /// Heads placed in the running level.
  int Placed() const { return numberIteam; }

  void Start() override;
  void Update() override;

 private:
  void GetLevelStart();
  void GetAnimalsHeads();
  static bool ConditionThis(engine::Transform& target, engine::Transform& dragged);
  void ConditionThisAction(engine::Transform& target, engine::Transform& dragged);
  void ChageLevel();
  void ClearState();
  void Party();

  engine::Ref<TableSprite> tableSprites;
  std::vector<std::shared_ptr<DrugObject>> parentObjects;
  /// The heads of the running level already counted; compared by address only.
  std::vector<const engine::Transform*> placed;
  int level = 0;
  int numberIteam = 0;
};

}  // namespace Game6
