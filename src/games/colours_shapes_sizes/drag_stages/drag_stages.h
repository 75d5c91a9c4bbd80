// What the park and the sea adventure share: a wide scene played as stages of drags, in which
// draggable i of a stage belongs on place i, both named i while the stage lasts. An item resting in
// a place is shown by that place's pictures of it, and an item held is shown by its own drawing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "framework/draggable.h"

namespace Colors::DragStages {

using List = std::vector<engine::Ref<engine::Transform>>;

/// The first child of `t` named `name`, or nullptr.
engine::Transform* Child(const engine::Transform& t, const std::string& name);
/// Every child of `item`'s parent other than `item` itself; none without a parent.
std::vector<engine::Transform*> Siblings(const engine::Transform& item);
/// Shows or hides an item's own drawing: its sprite renderer and, for a cut-out character, the
/// pieces under its child "Look". The pictures that stand for it in a place are not touched.
void SetSpriteShown(engine::Transform& item, bool shown);
/// An item lifted out of its place shows itself, upright, and the place's pictures of it go.
void ShowLifted(engine::Transform& item);
/// An item back in its place (it has a parent) is shown by the place's pictures again.
void ShowResting(engine::Transform& item);
/// Moves the main camera by `by` at `speed` units a second, a routine on `host`, then runs `then`.
void MoveCamera(engine::Component& host, engine::Vec3 by, float speed, std::function<void()> then);
/// Changes the main camera's fitted height to `to` at `speed` units a second, a routine on `host`,
/// from `from` or else from the height it has now.
void ZoomCamera(engine::Component& host, float to, float speed, std::optional<float> from = std::nullopt);

/// The draggables of one stage: item i and place i are named i, and each item is wrapped as a `D`
/// with its world position as start, the controller's `C::ConditionTo` as drop test, one new list
/// of all places, the controller as host, its `action` as drop action and `extra`; its return step
/// is the controller's `returnStep` with i. Missing items are passed over.
template <class D, class C, class... Extra>
std::vector<std::shared_ptr<D>> MakeStage(const List& items, const List& places, engine::Ref<C> controller,
                                          void (C::*action)(engine::Transform&, engine::Transform&),
                                          void (C::*returnStep)(size_t), const Extra&... extra) {
  auto placeList = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& p : places)
    if (p) placeList->push_back(std::make_shared<kivro::PlaceObject>(p));
  const kivro::DragebleObject::ConditionTo test = &C::ConditionTo;
  const kivro::DragebleObject::ConditionAction drop = [controller, action](engine::Transform& target,
                                                                           engine::Transform& dragged) {
    if (controller) (controller.Get()->*action)(target, dragged);
  };
  std::vector<std::shared_ptr<D>> stage;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    items[i]->object().name = std::to_string(i);
    if (i < places.size() && places[i]) places[i]->object().name = std::to_string(i);
    auto item = std::make_shared<D>(items[i], items[i]->position(), test, placeList,
                                    engine::Ref<engine::Component>(controller.Get()), drop, extra...);
    item->moveBackAction = [controller, returnStep, i] {
      if (controller) (controller.Get()->*returnStep)(i);
    };
    stage.push_back(std::move(item));
  }
  return stage;
}

/// The hint hand's starts (the draggables' items) and ends (the places) for one stage.
template <class D>
std::pair<std::vector<std::shared_ptr<kivro::PlaceObject>>, std::vector<std::shared_ptr<kivro::PlaceObject>>> HintSteps(
    const std::vector<std::shared_ptr<D>>& draggables, const List& places) {
  std::vector<std::shared_ptr<kivro::PlaceObject>> starts, ends;
  for (const auto& d : draggables) starts.push_back(std::make_shared<kivro::PlaceObject>(d->transform));
  for (const auto& p : places)
    if (p) ends.push_back(std::make_shared<kivro::PlaceObject>(p));
  return {std::move(starts), std::move(ends)};
}

}  // namespace Colors::DragStages
