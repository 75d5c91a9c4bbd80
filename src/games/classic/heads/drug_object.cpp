#include "games/classic/heads/drug_object.h"

namespace Game6 {

DrugObject::DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList placeObjects, engine::Ref<engine::Component> controller,
                       ConditionAction conditionAction)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects), controller,
                     conditionAction) {
  // The base wraps the action so that it speaks the name first; this item keeps the bare action.
  this->conditionAction = std::move(conditionAction);
}

DrugObject::DrugObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList placeObjects, engine::Ref<engine::Component> controller,
                       ConditionAction conditionAction, int gridSize)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects),
                     static_cast<float>(gridSize), std::move(conditionAction), controller) {}

}  // namespace Game6
