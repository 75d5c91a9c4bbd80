/*
 * Switches an item between its own drawing and its place's pictures, and runs the camera's moves
 * and zooms. ShowLifted and ShowResting undo each other and find the pictures through the item's
 * current parent, so call them while the item is a child of its place. The camera functions look
 * up the main camera on each call and do nothing when there is none.
 */
#include "games/colours_shapes_sizes/drag_stages/drag_stages.h"

#include "engine/render.h"
#include "shell/animation_controller.h"
#include "shell/camera_aspect.h"

namespace Colors::DragStages {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

namespace {

constexpr float ZoomEpsilon = 0.01f;

Transform* CameraTransform() {
  engine::Camera* camera = engine::Camera::main();
  return camera != nullptr ? &camera->object().transform() : nullptr;
}

}  // namespace

Transform* Child(const Transform& t, const std::string& name) {
  for (int i = 0; i < t.childCount(); ++i)
    if (t.GetChild(i).object().name == name) return &t.GetChild(i);
  return nullptr;
}

std::vector<Transform*> Siblings(const Transform& item) {
  std::vector<Transform*> out;
  const Transform* parent = item.parent();
  if (parent == nullptr) return out;
  for (int i = 0; i < parent->childCount(); ++i)
    if (&parent->GetChild(i) != &item) out.push_back(&parent->GetChild(i));
  return out;
}

void SetSpriteShown(Transform& item, bool shown) {
  if (auto* r = item.object().Get<engine::SpriteRenderer>()) r->SetEnabled(shown);
  if (Transform* look = Child(item, "Look")) look->object().SetActive(shown);
}

void ShowLifted(Transform& item) {
  item.SetRotation(engine::Quat(1, 0, 0, 0));
  for (Transform* other : Siblings(item)) other->object().SetActive(false);
  SetSpriteShown(item, true);
}

void ShowResting(Transform& item) {
  // Without a parent no pictures stand for the item, so hiding its drawing would leave nothing to
  // see.
  if (item.parent() == nullptr) return;
  for (Transform* other : Siblings(item)) other->object().SetActive(true);
  SetSpriteShown(item, false);
}

// `then` is handed to the move, so without a main camera it does not run.
void MoveCamera(engine::Component& host, engine::Vec3 by, float speed, std::function<void()> then) {
  Transform* camera = CameraTransform();
  if (camera == nullptr) return;
  AnimationController().MoveTo(host, Ref<Transform>(camera), camera->position() + by, speed, std::move(then));
}

// Without `from`, the start is the height at the moment of the call, so a zoom begun halfway
// through another carries on from there. The reference is tested at each step because the camera
// may go while the routine runs.
void ZoomCamera(engine::Component& host, float to, float speed, std::optional<float> from) {
  Transform* camera = CameraTransform();
  if (camera == nullptr) return;
  Ref<kivro::CameraAspect> fit(camera->object().Get<kivro::CameraAspect>());
  if (!fit) return;
  AnimationController().PropertyAnimation(
      host, {},
      [fit](float v) {
        if (fit) fit->hightY = v;
      },
      to, from.value_or(fit->hightY), speed, {}, ZoomEpsilon);
}

}  // namespace Colors::DragStages
