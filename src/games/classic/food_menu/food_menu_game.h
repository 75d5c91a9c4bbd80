// The food menu: each level brings a small and a big dish to two spawn points; the child puts
// each onto its own place, where both settle at one size, and the pair fades out while the next
// pair is already there. After the last pair comes the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/controller_base.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "games/classic/game_end/game_end.h"
#include "games/classic/heads/drug_object.h"
#include "shell/game_events.h"

namespace Game11 {

/// The level table, on the scene object tagged "Table": sets of two pictures, the small dish first.
/// The scene sets `setSize` to 2.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<engine::SpritePtr>> {};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  /// The places; the place for dish i is named with the decimal text of i.
  std::vector<engine::Ref<engine::Transform>> hidenObjects;
  std::vector<engine::Ref<engine::Transform>> parentPosition;  // the two spawn points
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  std::vector<std::shared_ptr<Game6::DrugObject>> drugObjects;  // the level's dishes, in creation order
  engine::Ref<engine::Transform> parentPrefab;                  // a dish: a sprite renderer and a box collider
  engine::Ref<TableSprite> tableSprites;
  engine::Ref<engine::Transform> partyTransfrom;  // the celebration

  /// Scale of the small dish at its spawn point; a big dish is `BigFactor` times that.
  static constexpr float SmallScale = 1.1f;
  static constexpr float BigFactor = 1.7f;
  /// Scale of every dish on its place.
  static constexpr float PlacedScale = 0.9f;
  /// How near a held dish must come to its place to be taken there.
  static constexpr float DropRadius = 2;

  /// Dishes of the running level not yet placed.
  int SetNumber() const { return setNumber; }
  /// Index of the next set of the table.
  int Level() const { return level; }
  /// Whether the game has ended.
  bool Ended() const { return ended; }

  void Start() override;
  void Update() override;

 private:
  void GameEnd();
  void LoadGame();
  static engine::Routine objColorA(engine::Ref<engine::SpriteRenderer> first,
                                   engine::Ref<engine::SpriteRenderer> second, std::function<void()> action);
  void GetGameStart();
  static bool ConditionThis(engine::Transform& target, engine::Transform& dragged);
  void ConditionActionThis(engine::Transform& target, engine::Transform& dragged);

  int setNumber = 0;
  int level = 0;
  bool ended = false;
  /// The dishes of the running level already counted; compared by address only.
  std::vector<const engine::Transform*> placed;
  engine::Ref<engine::SpriteRenderer> sp;
  engine::Ref<engine::SpriteRenderer> vp;
};

}  // namespace Game11
