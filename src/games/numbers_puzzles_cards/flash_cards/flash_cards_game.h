// The flash cards: a deck of ten picture cards; the top card turns over and the child drags it
// onto the place of its picture, then the next; after the deck, rounds of five cards go onto
// boards of pictures, until the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"
#include "framework/reactions.h"

namespace FlashCards {

/// A level table of sprites: the first on the controller's object holds the decks (ten cards
/// a set), the second the rounds (five cards a set).
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<engine::SpritePtr>> {};

/// A card: speaks the name of the picture it shows.
class DrugObject : public kivro::DragebleObject {
 public:
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList places, engine::Ref<engine::Component> host, ConditionAction conditionAction);
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase> {
 public:
  /// Cards in a deck and in a round; the scene's sets must hold exactly these many.
  static constexpr int DeckCards = 10;
  static constexpr int RoundCards = 5;

  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// One object a deck position; card i takes its sprite when it turns over.
  std::vector<engine::Ref<engine::Transform>> hiden_obj;
  engine::Ref<engine::SpriteRenderer> cardPrefab;
  /// Where the deck lies; its local scale is the deck cards' size.
  engine::Ref<engine::Transform> spawnPlace;
  /// The card positions of a round, at least five; their local scale is the round cards' size.
  std::vector<engine::Ref<engine::Transform>> secondSpawnPlace;
  /// Hidden when a round starts.
  engine::Ref<engine::Transform> backTransfrom;
  /// Child 0 is the deck's board (places "0" to "9"); children 1 and on are the rounds' boards.
  engine::Ref<engine::Transform> levelsTransfrom;
  std::vector<engine::Ref<engine::Transform>> places;
  engine::Ref<kivro::CharecterReactionBad> charecterReaction;
  /// Where the camera looks during the rounds.
  engine::Vec3 roundsView{0, -1.6f, -10};

  void GetGameStart();
  /// Shuffles in place: each element i changes places with element 0 on a 1 in 5 chance.
  template <class T>
  std::vector<T>& ChangeSort(std::vector<T>& array) {
    for (size_t i = 0; i < array.size(); ++i)
      if (world().random.Range(0, 5) == 0) std::swap(array[i], array[0]);
    return array;
  }
  void FlipCard(int i);
  void Rotate(int i);
  void ChangeMod();
  bool ConditionThis(engine::Transform& place, engine::Transform& card);
  void ConditionThisAction(engine::Transform& place, engine::Transform& card);

  const std::vector<std::shared_ptr<DrugObject>>& Cards() const { return drugObjects; }
  int Remaining() const { return number; }
  int Level() const { return level; }
  bool RoundsPhase() const { return mod; }
  bool Ended() const { return ended_; }

  void Start() override;
  void Update() override;

 private:
  void BuildDeck();
  void BuildRound();
  void SetupHint();
  kivro::PlaceList TargetList() const;
  static engine::Routine FlipRoutine(engine::Ref<SceneController> self, engine::Ref<engine::Transform> card, int i);
  static engine::Routine RotateRoutine(engine::Ref<SceneController> self, engine::Ref<engine::Transform> card, int i);
  /// The card's turn about the vertical axis and its tilt in its own plane, in degrees; the
  /// rotation is always made from the two, so that a face is never shown mirrored.
  void Pose(int i);

  std::vector<std::shared_ptr<DrugObject>> drugObjects;
  std::vector<engine::Ref<engine::Transform>> objectTransforms;
  std::vector<float> turn_;
  std::vector<float> tilt_;
  bool mod = false;
  int level = 0;
  int number = 1;
  bool ended_ = false;
};

}  // namespace FlashCards
