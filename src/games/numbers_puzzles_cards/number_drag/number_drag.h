// The level flow that the seven underwater number drag games share: a level is one set of the
// game's level table and one prepared level object holding the drop places. The flow makes a card
// per record in the start slots, lets the child drag them, and when every card of the level is
// placed tears the level down and builds the next; with no further set the celebration comes.
// Each game states only its differences: its table and card class, the settings below and the
// steps it overrides.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"

namespace Underwater::Game5 {

/// A number and its picture: the record of the ship-building, ordering and number-shade games.
struct NumberSprite1 {
  int number = 0;
  engine::SpritePtr sprite;
};

/// The level table class of the bubble game's namespace, which three drag games read.
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<NumberSprite1>> {};

}  // namespace Underwater::Game5

namespace Underwater {

/// One card of a level: the picture it shows and its key, the name that the drop test compares;
/// `shown` is a picture that goes with it elsewhere in the scene (in the numeral game, the picture
/// that the card's numeral is matched to).
struct NumberCard {
  engine::SpritePtr sprite;
  std::string name;
  engine::SpritePtr shown{};
};

/// What distinguishes one game's level build from another's.
struct DragFlowSettings {
  enum class Grow : uint8_t { None, Cards, Places };
  Grow grow = Grow::Cards;
  bool growByX = true;
  float growScale = 1;  // times the card template's scale
  float growInterval = 0.1f;
  float growWait = 0.2f;
  /// A card starts at 0.01 of its size (for a grow-in), else at the template's size.
  bool startSmall = true;
  bool shuffleSlots = false;
  /// The appear sound as each card is made.
  bool soundPerCard = false;
  /// The drop radius each card gets; 0 keeps the card class's own.
  float gridSize = 0;
  /// Child k of the level holder is level object k, whose first child holds the drop places; when
  /// off, the holder's children are the drop places of every level.
  bool levelObjects = true;
  /// Seconds of real time from the last card of a level to its tear-down; 0 tears it down at once.
  float levelPause = 0;
  /// A hint step stays open while its card is farther than this from its place.
  float hintDistance = 1;
  kivro::RemoveType hintRemove = kivro::RemoveType::CompareConditionAll;
  /// Whether the frame step also runs the base's step.
  bool baseStep = true;
};

/// A card class that changes nothing: the main constructor of the draggable.
class PlainCard : public kivro::DragebleObject {
 public:
  using kivro::DragebleObject::DragebleObject;
};

/// The shared flow. Fields spelled as the scenes set them.
class NumberDragFlow : public kivro::SceneControllerBase {
 public:
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  std::vector<engine::Ref<engine::Transform>> plasesTransforms;  // the start slots
  engine::Ref<engine::Transform> drugObjPrefab;                  // the card template
  std::vector<kivro::DraggablePtr> dragebleObjects;              // the cards of the level
  engine::Ref<engine::Transform> levelTransfrom;                 // child k is level object k
  kivro::PlaceList placeObjects = std::make_shared<std::vector<kivro::PlacePtr>>();
  int number = 0;  // cards of the level not yet placed
  int level = 0;   // the next level to build

  void Start() override;
  void Update() override;

  /// The flow of the running scene, for test players.
  static inline engine::Ref<NumberDragFlow> current;

  void OnDestroy() override;

  /// True once the celebration is on.
  bool Ended() const { return ended_; }
  /// Levels built so far.
  int Level() const { return level; }

 protected:
  NumberDragFlow() = default;
  NumberDragFlow(const NumberDragFlow&) = default;

  DragFlowSettings flow;

  /// The game's set `index` as cards, none past the end of its table.
  virtual std::optional<std::vector<NumberCard>> GetSet(int index) = 0;
  /// The game's card class around a new card.
  virtual kivro::DraggablePtr MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) = 0;
  /// Before the first level.
  virtual void OnSceneStart() {}
  /// Switches the level object on and returns it; none for a game without level objects.
  virtual engine::Transform* OpenLevel();
  /// The game's own steps once the level object is on, before the places are read.
  virtual void OnLevelOpened(engine::Transform* levelObject) {}
  /// The drop places: the children of the level object's first child, or without level objects
  /// the children of the level holder.
  virtual std::vector<engine::Ref<engine::Transform>> DropPlaces(engine::Transform* levelObject);
  /// Cards made from the set: all of its records.
  virtual size_t CardCount(size_t records) const { return records; }
  /// Makes card k in start slot k; returns its transform.
  virtual engine::Transform& MakeCard(size_t k, const NumberCard& card);
  /// The game's own steps once the cards are made, before the grow-in; `set` is the level's set.
  virtual void OnCardsMade(const std::vector<NumberCard>& set) {}
  /// The game's own step as the celebration comes on.
  virtual void OnGameEnd() {}

  /// The drop test (place, card): the names are equal.
  virtual bool ConditionThis(engine::Transform& place, engine::Transform& card);
  /// The right-drop action, by default: the card takes the place's size, joins its group and is
  /// counted off by `CountPlaced`.
  virtual void ConditionThisAction(engine::Transform& place, engine::Transform& card);
  /// What follows the last card of a level: the tear-down and the next level, after the pause of
  /// the settings.
  virtual void LevelEnd(engine::Transform& place);
  /// Tears the finished level down: its level object off, its places dropped, its cards gone.
  virtual void ClearTable();

  /// The game's card class `D` around a card, with this flow's drop test, action and places.
  template <class D>
  kivro::DraggablePtr Wrap(engine::Ref<engine::Transform> card, engine::Vec3 start) {
    engine::Ref<NumberDragFlow> self(this);
    return std::make_shared<D>(
        std::move(card), start,
        [self](engine::Transform& p, engine::Transform& c) { return self && self->ConditionThis(p, c); }, placeObjects,
        engine::Ref<engine::Component>(this),
        [self](engine::Transform& p, engine::Transform& c) {
          if (self) self->ConditionThisAction(p, c);
        });
  }

  /// Builds the next level, or ends the game.
  void GetLevelStart();
  /// Tear-down and the next level, from a completion (never from inside the cards' step).
  void NextLevel();
  void Hint();
  /// Plays the right sound and clears the hint flag: what every right drop does first.
  void RightDrop();
  /// Counts a card of the level off; the one that brings the count to 0 ends the level by
  /// `LevelEnd`, with the place it was dropped on.
  void CountPlaced(engine::Transform& place);
  /// Destroys every card of the level and empties the card list.
  void DestroyCards();
  /// The game's end; once.
  void EndGame();

  /// The records of set `index` of a table of numbers and pictures, as cards named by the number.
  template <class Table>
  std::optional<std::vector<NumberCard>> NumberCards(int index) const {
    const auto* table = object().template Get<Table>();
    if (table == nullptr) return std::nullopt;
    const auto set = table->GetSet(index);
    if (!set) return std::nullopt;
    std::vector<NumberCard> cards;
    for (const auto& record : *set) cards.push_back({record.sprite, std::to_string(record.number)});
    return cards;
  }

  std::vector<engine::Ref<engine::Transform>> placeTransforms_;

 private:
  bool ended_ = false;
};

}  // namespace Underwater
