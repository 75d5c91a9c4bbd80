/*
 * Two adapters turn a game's drop test into the pair and open predicates that
 * `HowToPlayControl::Setup` takes, and two smaller helpers start a round's scale animation and
 * close a game. The functions keep no state of their own; the lists and the hand come from the
 * caller.
 */
#include "framework/game_helpers.h"

#include "engine/world.h"

namespace kivro {

using engine::Ref;
using engine::Transform;

void UsualHintSetup(HowToPlayControl& hand, const std::vector<DraggablePtr>& items, const std::vector<PlacePtr>& places,
                    const DragebleObject::ConditionTo& test, RemoveType removeType) {
  // `test` takes the place first, so the arguments change order here. An empty `test` or a missing
  // transform yields no pair instead of a failed call.
  std::function<bool(DragebleObject&, IPlaceObject&)> pairs = [test](DragebleObject& item, IPlaceObject& place) {
    const Ref<Transform> i = item.Transform(), p = place.Transform();
    return test && i && p && test(*p, *i);
  };
  // An item 0.25 units from its place is still open, one at 0.2 or nearer is not. An item whose
  // `active` is false counts as closed at any distance.
  std::function<bool(DragebleObject&, IPlaceObject&)> open = [](DragebleObject& item, IPlaceObject& place) {
    const Ref<Transform> i = item.Transform(), p = place.Transform();
    return i && p && item.active && glm::distance(i->position(), p->position()) > HintOpenDistance;
  };
  hand.Setup(items, places, pairs, open, removeType, HintIdleSeconds, ShowType::Moving, true);
}

void TransformHintSetup(HowToPlayControl& hand, const std::vector<Ref<Transform>>& items,
                        const std::vector<Ref<Transform>>& places, const DragebleObject::ConditionTo& test,
                        RemoveType removeType, float openDistance) {
  // The bare transforms are wrapped in `PlaceObject`, which gives `Setup` objects with a
  // `Transform()` to ask, as in the function above.
  std::vector<std::shared_ptr<PlaceObject>> starts, ends;
  for (const auto& item : items) starts.push_back(std::make_shared<PlaceObject>(item));
  for (const auto& place : places) ends.push_back(std::make_shared<PlaceObject>(place));
  const std::function<bool(PlaceObject&, PlaceObject&)> pairs = [test](PlaceObject& item, PlaceObject& place) {
    return test && item.Transform() && place.Transform() && test(*place.Transform(), *item.Transform());
  };
  const std::function<bool(PlaceObject&, PlaceObject&)> open = [openDistance](PlaceObject& item, PlaceObject& place) {
    return item.Transform() && place.Transform() &&
           glm::distance(item.Transform()->position(), place.Transform()->position()) > openDistance;
  };
  hand.Setup(starts, ends, pairs, open, removeType, HintIdleSeconds, ShowType::Moving, true);
}

void GrowIn(engine::Component& host, const std::vector<DraggablePtr>& items, engine::Vec3 finalScale, float speed,
            float interval, float wait, int audio) {
  std::vector<Animation::TransformRef> transforms;
  for (const auto& item : items) {
    if (!item || !item->transform) continue;
    // Zeroed before the animation is started, so that no item stands at full size during `wait`.
    item->transform->localScale = engine::Vec3(0.0f);
    transforms.push_back(item->transform);
  }
  Animation::AnimationController().ArrayScaleAnimation(transforms, Animation::SortingType::none, host, finalScale,
                                                       speed, false, interval, wait, audio);
}

void EndGame(const Ref<Transform>& celebration) {
  ReportGameEnd();
  // Without a celebration object the end is still reported.
  if (celebration) celebration->object().SetActive(true);
}

}  // namespace kivro
