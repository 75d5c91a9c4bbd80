// The numeral-picture game: pictures of counted groups stand on the sea floor, each over a place;
// the child puts each numeral card on the place under the picture of its count. The places and
// pictures stay from level to level and take the new level's names.
#pragma once

#include <vector>

#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

namespace Underwater::Game4 {

/// A numeral and the picture it belongs to.
struct NumberSprite {
  engine::SpritePtr number;
  engine::SpritePtr sprite;
};
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<NumberSprite>> {};

/// Its spoken name is its picture's, the numeral.
class DragObject : public PlainCard {
 public:
  template <class... Args>
  explicit DragObject(Args&&... args) : PlainCard(std::forward<Args>(args)...) {
    spellNameFindType = kivro::SpellNameFindType::bySpriteName;
  }
};

class SceneController : public engine::Behaviour<SceneController, NumberDragFlow> {
 public:
  SceneController();
  /// The picture displays, one per record of a set.
  std::vector<engine::Ref<engine::SpriteRenderer>> spritesTransform;

  static constexpr float LevelPause = 1;

 protected:
  std::optional<std::vector<NumberCard>> GetSet(int index) override;
  kivro::DraggablePtr MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) override;
  void OnCardsMade(const std::vector<NumberCard>& set) override;
  /// The card stays where it landed; the level ends a pause after its last card.
  void ConditionThisAction(engine::Transform& place, engine::Transform& card) override;
};

}  // namespace Underwater::Game4
