// The draggable of the heads game, which the later classic games reuse: a plain draggable whose
// right drop either speaks no name or, with a grid size, speaks the item's name first.
#pragma once

#include "framework/draggable.h"

namespace Game6 {

class DrugObject : public kivro::DragebleObject {
 public:
  /// A right drop runs `conditionAction` alone; no name is spoken.
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList placeObjects, engine::Ref<engine::Component> controller, ConditionAction conditionAction);
  /// A right drop speaks the item's name, then runs `conditionAction`; `gridSize` is the drop radius.
  DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
             kivro::PlaceList placeObjects, engine::Ref<engine::Component> controller, ConditionAction conditionAction,
             int gridSize);
};

}  // namespace Game6
