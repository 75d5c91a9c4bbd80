// The colour-matching game: each level is a board of coloured spots somewhere in a wide scene;
// the camera jumps to it, paint drops grow in beside it and the child drags each drop onto the
// spot of its colour. After the last board the celebration comes on and its cars drive off.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "framework/reactions.h"

namespace Colors::Matching {

/// One board: only the first record of each set is used.
struct GameSet {
  /// Where the pieces start; piece i starts at entry i (at least as many as `colorsSprite`).
  std::vector<engine::Ref<engine::Transform>> colorsPlaces;
  /// The board: each child holds one spot as its first child, showing the colour that fits it.
  /// The board's parent has a child named "Back", where the camera looks.
  engine::Ref<engine::Transform> gameTransform;
  /// One picture per piece.
  std::vector<engine::SpritePtr> colorsSprite;
};

/// The level table, on the controller's own object.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<GameSet>> {};

/// A paint drop. Its spoken name is its picture's, and it takes its spot's scale on the way there.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList places, engine::Ref<engine::Component> host, ConditionAction conditionAction);
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase> {
 public:
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// A piece: a sprite renderer and a box collider.
  engine::Ref<engine::Object> iteamPrefab;
  engine::Ref<kivro::ClickReaction> clickReaction;

  /// A piece's size as it grows in, and how it grows.
  static constexpr float StartScale = 0.5f;
  static constexpr float GrownScale = 1.2f;
  static constexpr float GrowSpeed = 1;
  static constexpr float GrowInterval = 0.1f;
  /// Seconds of real time between the last piece of a board and the next board.
  static constexpr float NextBoardWait = 1;
  /// How far the cars drive at the end, in units, and their speeds: 3 + 0.2 × n units a second.
  static constexpr float CarDistance = 20;
  static constexpr float CarBaseSpeed = 3;
  static constexpr float CarSpeedStep = 0.2f;

  void Start() override;
  void Update() override;

  /// The pieces of the current board (read by tests and players).
  const std::vector<std::shared_ptr<DrugObject>>& Pieces() const { return drugObjects_; }
  /// Pieces of the current board not yet placed.
  int Number() const { return number_; }
  /// Index of the next set to take from the table.
  int Lavel() const { return lavel_; }
  bool Celebrating() const { return partying_; }
  /// The drop test: the two pictures have the same name.
  static bool ConditionTo(engine::Transform& target, engine::Transform& dragged);

 private:
  void GameSet();
  void ConditionAction(engine::Transform& spot, engine::Transform& piece);
  void Party();

  engine::Ref<TableSprite> tableSprite_;
  std::vector<std::shared_ptr<DrugObject>> drugObjects_;
  int number_ = 0;
  int lavel_ = 0;
  bool partying_ = false;
};

}  // namespace Colors::Matching
