// The ice-cream shop: two customers wait at the counter, each for its own treat. The two treats
// grow in on the counter in random places and each is dragged to its customer, who then shows
// itself holding it; two seconds after both are served the next pair comes, until the table is
// done and the celebration starts.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"

namespace Colors::IceCream1 {

/// One level: the first record of each set is used.
struct IceCreamSet {
  /// `icecream[i]` is the treat of customer i.
  std::vector<engine::SpritePtr> icecream;
  /// Customers 0 and 1 waiting, then customers 0 and 1 holding their treats.
  std::vector<engine::SpritePtr> charecters;
};

/// The level table, on the controller's own object.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<IceCreamSet>> {};

/// A treat: it glides onto its customer and speaks its picture's name.
class DrugObjects : public kivro::DragebleObject {
 public:
  DrugObjects(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
              kivro::PlaceList places, engine::Ref<engine::Component> host, ConditionAction conditionAction);
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase> {
 public:
  /// Template of a treat: a sprite renderer and a box collider.
  engine::Ref<engine::SpriteRenderer> itemPrefab;
  /// The two customers; each one's first child shows it holding its treat.
  std::vector<engine::Ref<engine::SpriteRenderer>> charecters;
  /// The two places on the counter where the treats appear.
  std::vector<engine::Ref<engine::SpriteRenderer>> icecream;
  engine::Ref<engine::Transform> party;
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// Switched off when the scene starts.
  engine::Ref<engine::Transform> firstScene;

  /// How a treat grows in: speed 3 (0.375 s), customer i after i × 0.3 s.
  static constexpr float GrowSpeed = 3;
  static constexpr float GrowStagger = 0.3f;
  static constexpr float StartScale = 0.01f;
  /// The treat's collider is this much larger than its picture.
  static constexpr float ColliderMargin = 1.2f;
  /// Reach of a treat, in units.
  static constexpr float GridSize = 2;
  /// Seconds of real time between the second serve and the next pair.
  static constexpr float NextLevelWait = 2;
  /// Sorting order of a customer's holding picture.
  static constexpr int HoldingOrder = -2;

  /// The drop test: the two objects have the same name.
  static bool ConditionThis(engine::Transform& target, engine::Transform& dragged);

  void Start() override;
  void Update() override;

  /// The treats of the current level (read by tests and players).
  const std::vector<std::shared_ptr<DrugObjects>>& Items() const { return drugObjects; }
  /// Customers served in the current level.
  int LevelSet() const { return levelSet; }
  /// Index of the next set to take from the table.
  int Level() const { return level; }
  bool Celebrating() const { return partying; }

 private:
  void GameSet();
  void ConditionAction(engine::Transform& customer, engine::Transform& item);
  void Party();

  engine::Ref<TableSprite> tableSprite;
  std::vector<std::shared_ptr<DrugObjects>> drugObjects;
  IceCreamSet correntSet;
  int levelSet = 0;
  int level = 0;
  bool partying = false;
};

}  // namespace Colors::IceCream1
