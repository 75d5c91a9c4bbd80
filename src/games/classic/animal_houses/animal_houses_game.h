// Animal houses: two animals grow in at two spawn points in random order, each on its shadow;
// the child drags each one to its house, where it is taken in and settles inside, in its own
// picture of the house when the house has one. Both home, the next pair comes; a level may also
// change the background. One controller serves every pair of houses.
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

namespace Game14 {

/// A pair of values; the game pairs an animal's shadow (`a`) with the animal (`b`).
template <class T>
class TwoArgument {
 public:
  TwoArgument(T a, T b) : a(std::move(a)), b(std::move(b)) {}
  T a;
  T b;
};

/// The level table, on the scene object tagged "Table". A set is a level: picture i is animal i;
/// with the controller's `background` on, the set's last picture is the level's background.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<engine::SpritePtr>> {};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  /// Places inside the houses, each named like the picture of the animal that settles there.
  std::vector<engine::Ref<engine::Transform>> exacPlases;
  /// The level's animals not yet taken in, stepped every frame.
  std::vector<std::shared_ptr<Game6::DrugObject>> drugObjects;
  /// One (shadow, animal) pair per animal of the level.
  std::vector<TwoArgument<engine::Ref<engine::Transform>>> drugObjectsChilds;
  std::vector<std::shared_ptr<kivro::IPlaceObject>> placeObjects;
  /// The two spawn points.
  std::vector<engine::Ref<engine::Transform>> spawnPlaces;
  /// The drop places, the one of animal i named with the decimal text of i; a place's parent is
  /// where an animal settles when it has no exact place.
  std::vector<engine::Ref<engine::Transform>> placeTransforms;
  engine::Ref<TableSprite> tableSprites;
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// The sprite template of every animal when `skeletPrefabs` is empty: a sprite renderer, a
  /// collider and a first child, the shadow.
  engine::Ref<engine::Transform> drugObjectProfab;
  engine::Ref<engine::Transform> partyTransform;  // the celebration
  engine::Ref<engine::Transform> backGroundTransfrom;
  /// The last picture of every set is the level's background.
  bool background = false;
  std::vector<engine::Ref<engine::Transform>> drugObjectsTransfroms;  // every animal made so far
  std::vector<engine::Ref<engine::Transform>> plaseTransfroms;
  bool firstT = false;
  /// Skinned templates, entry i for animal i of every level: a collider, the shadow as first
  /// child and after it a skinned piece. Empty: `drugObjectProfab` serves.
  std::vector<engine::Ref<engine::Transform>> skeletPrefabs;
  engine::Ref<engine::Object> howT;

  /// Animals of the running level not yet home.
  int SetNumber() const { return setNumber; }
  /// Index of the next set of the table.
  int Level() const { return level; }
  /// Whether the table has run out and the celebration is on.
  bool Ended() const { return ended; }

  void Start() override;
  void Update() override;

 private:
  void GetLevelStart();
  bool ConditionThis(engine::Transform& target, engine::Transform& dragged);
  void coditionAntion(engine::Transform& target, engine::Transform& dragged);
  /// Counts one more animal home; the last of the level brings the next level 0.7 seconds later.
  void CountHome();
  void ClearState();
  void GameLoad();
  Game6::DrugObject* DraggableOf(const engine::Transform& animal) const;

  engine::SpritePtr toChange;
  int level = 0;
  int setNumber = 0;
  bool ended = false;
  /// The grow-in of each animal and shadow of the level.
  std::vector<std::pair<engine::Ref<engine::Transform>, engine::RoutineHandle>> growIns;
  /// The drop test's cache of the level's draggables.
  std::vector<std::weak_ptr<Game6::DrugObject>> drugObjectsTransforms;
};

}  // namespace Game14
