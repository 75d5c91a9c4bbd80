// What many games repeat, in one place: the usual hint set-up, the grow-in of a round's items,
// the coin toss and the shuffles, and the end of a game.
#pragma once

#include <iterator>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/world.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "framework/services.h"

namespace kivro {

/// Idle seconds before the hand shows a step, in every game.
inline constexpr float HintIdleSeconds = 3;
/// An item farther than this from its place still needs its move.
inline constexpr float HintOpenDistance = 0.2f;

/// The hand demonstrates each item that `test` accepts on a place, while the item is still more
/// than 0.2 units from that place. `test` is the game's drop test, (place, item).
void UsualHintSetup(HowToPlayControl& hand, const std::vector<DraggablePtr>& items, const std::vector<PlacePtr>& places,
                    const DragebleObject::ConditionTo& test, RemoveType removeType = RemoveType::CompareConditionAll);

/// The same for items and places taken by their transforms: the hand demonstrates each item that
/// `test` (place, item) accepts on a place, while the two are more than `openDistance` units apart,
/// whether or not the item is still active.
void TransformHintSetup(HowToPlayControl& hand, const std::vector<engine::Ref<engine::Transform>>& items,
                        const std::vector<engine::Ref<engine::Transform>>& places,
                        const DragebleObject::ConditionTo& test,
                        RemoveType removeType = RemoveType::CompareConditionAll, float openDistance = HintOpenDistance);

/// The transforms of a game's draggables, for `TransformHintSetup`.
template <class Item>
std::vector<engine::Ref<engine::Transform>> TransformsOf(const std::vector<std::shared_ptr<Item>>& items) {
  std::vector<engine::Ref<engine::Transform>> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(item->transform);
  return out;
}

/// Grows a round's items in one after another, from scale zero to `finalScale`, with the appear sound.
void GrowIn(engine::Component& host, const std::vector<DraggablePtr>& items, engine::Vec3 finalScale, float speed = 5,
            float interval = 0.15f, float wait = 0, int audio = Effect::Appear);

/// The coin-toss shuffle: for each index i in turn a random 0 or 1 is drawn, and on `swapOn`
/// entries 0 and i change places.
template <class List>
void CoinTossSwaps(List& list, int swapOn) {
  auto& random = engine::World::Current().random;
  for (size_t i = 0; i < std::size(list); ++i)
    if (random.Range(0, 2) == swapOn) std::swap(list[0], list[i]);
}

/// The end of a game: the statistics hear of it and the celebration object comes on.
void EndGame(const engine::Ref<engine::Transform>& celebration);

}  // namespace kivro
