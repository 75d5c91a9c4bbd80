// The pizza game: every topping lies in two columns beside the pizza; the child drags each onto
// the place of its shape, where it joins the pizza and spins once; the last one sends the pizza
// rolling away and starts the party.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "games/classic/game_end/game_end.h"
#include "shell/game_events.h"

namespace Game7 {

/// The level table, on the scene object tagged "Table": one picture per topping.
class TableSprite : public engine::Behaviour<TableSprite> {
 public:
  std::vector<engine::SpritePtr> sprites;
};

/// One topping. Its drop is found by distance, and it takes its place's scale on the way there.
class TileObject : public kivro::DragebleObject {
 public:
  TileObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList placeObjects, int gridSize, engine::Ref<engine::Component> controller,
             ConditionAction conditionAction);
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<engine::Object> tilePrefab;  // a topping: a sprite renderer
  engine::Ref<engine::Object> tileBackPrefab;
  float ofset = 0;  // vertical distance between two toppings of a column
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  engine::Vec3 ofsetMultiplay{0.0f};  // where the first column's first topping lies
  /// Parent of the pizza's places; each child is named like the picture of its topping.
  engine::Ref<engine::Transform> level;
  engine::Ref<engine::Transform> party;                   // the celebration; its first child is the camera's background
  engine::Ref<engine::Transform> pizza;                   // placed toppings become its children
  std::vector<engine::Ref<engine::Transform>> FullLevel;  // their renderers go off at the end
  std::vector<engine::Ref<engine::Transform>> backTransforms;

  /// Scale of a topping in its column.
  static constexpr float TileScale = 1.4f;
  /// Distance between the two columns.
  static constexpr float ColumnOffset = 3;

  /// Hides the level, rolls the pizza away and switches the celebration on.
  void GameEnd();

  /// The toppings still on the table or on their way (read by tests and the player).
  const std::vector<std::shared_ptr<TileObject>>& Tiles() const { return tileObjects; }
  /// Right drops still to come before the last one.
  int NumberChilds() const { return numberChilds; }
  bool Rolling() const { return rolling_; }
  /// The drop test: a place takes the topping of its own name.
  bool ConditionThis(engine::Transform& target, engine::Transform& dragged) const;

  void Start() override;
  void Update() override;

 private:
  void CreateBoard(std::vector<engine::SpritePtr>& sprites);
  void ConditionThisAction(engine::Transform& target, engine::Transform& dragged);
  void OnGameEnd();
  static engine::Routine rotateObjDrop(engine::Ref<engine::Transform> piece);
  static engine::Routine pizzaRoll(engine::Ref<SceneController> host);

  engine::Ref<TableSprite> tableSprites;
  std::vector<std::shared_ptr<TileObject>> tileObjects;
  int numberChilds = 0;
  kivro::PlaceList placeObjects = std::make_shared<std::vector<kivro::PlacePtr>>();
  bool rolling_ = false;
  bool ended_ = false;
};

}  // namespace Game7
