// The find-number game: a row of bubbles, each with a numeral and a small fish inside. A display
// shows the number asked for; a tap on the bubble of that number bursts it, sets its fish free and
// asks the next one. When every number of a level is found the row moves off and the next level
// comes; after the last level the celebration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/controller_base.h"
#include "framework/hint_hand.h"

namespace Underwater::Game1 {

/// A number to find and the picture that the display shows for it.
struct NumberIteam {
  NumberIteam() = default;
  NumberIteam(int number, engine::SpritePtr sprite) : number(number), sprite(std::move(sprite)) {}
  int number = 0;
  engine::SpritePtr sprite;
};

/// The numbers asked in one level, in table order.
struct Set {
  std::vector<NumberIteam> numberIteams;
};

/// The level table: one set a level.
class TableSprites : public engine::Behaviour<TableSprites> {
 public:
  std::vector<Set> numberIteams;
  /// The table's own list of level `index` (the caller may shuffle it), or null past the end.
  std::vector<NumberIteam>* GetSet(int index);
};

/// A bubble of the current level and its number, read from the name of its first child.
struct DragObject {
  explicit DragObject(engine::Ref<engine::Transform> bubble);
  engine::Ref<engine::Transform> transform;
  int number = 0;
};

class ScaneController : public engine::Behaviour<ScaneController, kivro::SceneControllerBase> {
 public:
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// Child k is level object k; its first child holds the bubbles. Each bubble has a collider,
  /// child 0 its numeral (named with the digits) and child 1 its fish.
  engine::Ref<engine::Transform> levels;
  /// How far the row moves off at a level's end; zero for a pause of a second instead.
  engine::Vec3 moveTo{0.0f};
  engine::Ref<engine::SpriteRenderer> numbers;  // the display of the asked number
  engine::Ref<engine::Transform> bubblePrefab;  // the burst, removed after `BurstSeconds`

  std::vector<DragObject> dragObjects;
  std::vector<NumberIteam> numberIteams;
  int number = 0;
  int setlevel = 0;
  int set_numbers = 0;
  int level = 0;

  static constexpr float BurstSeconds = 2;
  static constexpr float DisplayScale = 2;
  static constexpr float RowSpeed = 10;
  static constexpr float LevelPause = 1;
  /// The instance of the running scene, for test players.
  static inline engine::Ref<ScaneController> instance;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void GetLevelStart();
  void GetLevel(engine::Transform& level);
  void SetNumber();
  /// The first step of the level shuffle: each entry i in turn swaps with entry 0.
  void RandomArraySort();
  /// True when `a` and `b` are one bubble and it shows the asked number.
  bool ConditionTo(const engine::Transform& a, const engine::Transform& b) const;
  void ConditionThis(engine::Transform& bubble, engine::Transform* display);
  void BubbleSpawn(engine::Vec3 position);
  static engine::Routine FishMove(engine::Ref<engine::Transform> fish, engine::Ref<ScaneController> host);

  /// True once the celebration is on.
  bool Ended() const { return ended_; }
  /// True from a level's last right tap until the next level is built.
  bool Ending() const { return set_numbers <= 0; }

 private:
  void Hint();
  void EndLevel(engine::Transform& row);
  DragObject* Find(const engine::Transform& bubble);
  bool ended_ = false;
};

}  // namespace Underwater::Game1
