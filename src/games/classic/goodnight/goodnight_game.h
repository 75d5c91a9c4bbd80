// The good-night game: a big and a small cloud bring a big and a small thing; the child gives
// the big one to the big animal and the small one to the small animal, six levels, and in some
// levels a placed thing changes the animals' pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "games/classic/game_end/game_end.h"
#include "shell/game_events.h"

namespace Game5 {

/// One cloud of a level.
class CloudObject {
 public:
  CloudObject(engine::Ref<engine::Transform> transform, bool big) : transform(std::move(transform)), big(big) {}
  engine::Ref<engine::Transform> transform;
  bool big;
};

/// The thing that a cloud carries. It is placed without the move onto its target.
class CloudChildObject : public kivro::DragebleObject {
 public:
  CloudChildObject(engine::Ref<engine::Transform> transform, bool big, engine::Vec3 startPosition, int number,
                   ConditionTo conditionTo, kivro::PlaceList placeObjects, engine::Ref<engine::Component> controller,
                   ConditionAction conditionAction);
  bool big;
  /// The animal's child at which the thing rests in a changing level.
  int number;
  /// The cloud that carried the thing. A grab takes the thing off its cloud, keeping where it is
  /// in the world, so that a cloud still growing in cannot throw it away from the finger; it
  /// grows on to its full size by itself. The cloud still goes when the thing is placed.
  engine::Ref<engine::Transform> cloud;

 private:
  void LeaveCloud();
};

/// One level: [0] the big thing, [1] the small thing; in a changing level also [2] the big and
/// [3] the small animal's new picture.
struct SetCloud {
  std::vector<engine::SpritePtr> sprites;
  int number = 0;
  /// In a changing level, a placed thing vanishes at once instead of going to the animal.
  bool chage = false;
};

/// The level table, on the scene object tagged "Table"; it holds at least six sets.
class TableSprite : public engine::Behaviour<TableSprite> {
 public:
  std::vector<SetCloud> setClouds;
  const SetCloud& GetSet(int index) const { return setClouds.at(static_cast<size_t>(index)); }
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;
  static constexpr int Levels = 6;

  /// The two points where the clouds appear.
  std::vector<engine::Ref<engine::Transform>> cloudPoints;
  /// Only the big cloud's name starts with the word "Big" ("Big_Cloud").
  engine::Ref<engine::Object> bigCloudPrefab;
  engine::Ref<engine::Object> cloudCildPrefab;  // the thing a cloud carries: a sprite renderer
  engine::Ref<engine::Object> smallCloudPrefab;
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// One target per level on each animal, named "Big" and "Small"; a target's grandparent is its
  /// animal, of the same name, with a sprite renderer.
  std::vector<engine::Ref<engine::Transform>> bigPlasesTransform;
  std::vector<engine::Ref<engine::Transform>> smallPlasesTransform;
  engine::Ref<engine::Transform> partyTransfrom;  // the celebration; its first child is the camera's background
  /// Drop radius of the big and of the small thing, in units, about each of its animal's targets:
  /// large enough that a thing let go anywhere on its animal is taken, smaller than the way from
  /// its cloud, so that a tap on a cloud places nothing.
  float bigDropRadius = 3;
  float smallDropRadius = 3;

  /// The running level's clouds, the small one first, and their things (read by tests and players).
  const std::vector<CloudObject>& Clouds() const { return cloudObjects; }
  const std::vector<std::shared_ptr<CloudChildObject>>& Items() const { return cloudChildObjects; }
  const kivro::PlaceList& Places() const { return placeObjects; }
  /// Levels built so far.
  int Level() const { return level; }
  int NumberChilds() const { return numberChilds; }

  /// The drop test: "Big" takes the big thing, "Small" the small one.
  bool ConditionThis(engine::Transform& target, engine::Transform& dragged);
  /// Gives `sprite` to a new thing on `parent`, a cloud.
  void SetSprite(const engine::SpritePtr& sprite, engine::Object& prefab, engine::Transform& parent, bool big,
                 int number);

  void Start() override;
  void Update() override;

 private:
  void GetLevelStart();
  void InitPlaces();
  void SetClouds();
  void CreateCloud(engine::Object& prefab, engine::Vec3 position);
  void SetChilds(const SetCloud& set);
  void CodtitionAction(engine::Transform& target, engine::Transform& dragged);
  void ChangeAnimal(const engine::SpritePtr& sprite, engine::Transform& animal, engine::Transform& dragged);
  void SetItem(engine::Transform& animal, engine::Transform& item, engine::Transform& target);
  void SetItem(engine::Transform& animal, engine::Transform& item, int child);
  void ClearState(const std::function<void()>& action);
  void GameEnd();
  void OnGameEnd();
  CloudChildObject* Find(engine::Transform& dragged);

  engine::Ref<TableSprite> tableSprites;
  std::vector<CloudObject> cloudObjects;
  std::vector<std::shared_ptr<CloudChildObject>> cloudChildObjects;
  int numberChilds = 0;
  int level = 0;
  bool chage = false;
  bool deleteAfterChage = false;
  SetCloud setCloudCurent;
  kivro::PlaceList placeObjects = std::make_shared<std::vector<kivro::PlacePtr>>();
};

}  // namespace Game5
