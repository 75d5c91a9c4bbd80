/*
 * Moves the park's rolling train, its leaning drivers and the swinging carousel seats. A train
 * part pushes its own body on physics steps until StopTrain makes the whole train static, while a
 * driver reads the tilt of his parent car and eases `target` towards one of three poses. A seat
 * loops a swing routine from startAnimation on; stopAnimation lets it run a little longer, then
 * swaps it for one tween back to rest. Both seat routines move the item through Tween.
 */
#include "games/colours_shapes_sizes/park/park_parts.h"

#include "engine/tween.h"
#include "engine/world.h"
#include "shell/animation_controller.h"

namespace Colors::Park {
namespace {

using engine::Vec3;
using kivro::MenuItemAnimType;

/// The item's world Euler angles with the one of `type` replaced by `angle`.
Vec3 WithAngle(const engine::Transform& t, MenuItemAnimType type, float angle) {
  Vec3 e = t.eulerAngles();
  if (type == MenuItemAnimType::RotX) e.x = angle;
  if (type == MenuItemAnimType::RotY) e.y = angle;
  if (type == MenuItemAnimType::RotZ) e.z = angle;
  return e;
}

bool Swings(MenuItemAnimType type) {
  return type == MenuItemAnimType::LocalMoveY || type == MenuItemAnimType::RotX || type == MenuItemAnimType::RotY ||
         type == MenuItemAnimType::RotZ;
}

/// One half-swing of `params` towards the first or the second value.
void Tween(const kivro::AnimParams& params, bool first) {
  engine::Transform& t = *params.item;
  if (params.type == MenuItemAnimType::LocalMoveY) {
    Vec3 to = t.localPosition;
    to.y = first ? params.firstCoordinate : params.secondCoordinate;
    engine::tween::LocalMove(t, to, params.time);
    return;
  }
  engine::tween::Rotate(t, WithAngle(t, params.type, first ? params.minAngle : params.maxAngle), params.time,
                        engine::RotateMode::Euler);
}

}  // namespace

void TrainPark::Start() { rigidbody = engine::Ref<engine::Rigidbody2D>(object().Get<engine::Rigidbody2D>()); }

void TrainPark::FixedUpdate() {
  if (rigidbody && rigidbody->bodyType == engine::BodyType::Dynamic) rigidbody->AddForce({Push, 0});
}

// FixedUpdate pushes a body only while it is Dynamic, so changing the type here ends the push
// along with the motion.
void TrainPark::StopTrain() {
  for (const auto& body : rigidbodys)
    if (body) body->bodyType = engine::BodyType::Static;
}

void TrainDriverAnimation::Update() {
  if (!target) return;
  const engine::Vec3* goal = &point.centre;
  if (!finish) {
    const engine::Transform* car = transform().parent();
    // This is the z part of the car's world quaternion, the sine of half the angle and not
    // degrees: for a turn about z alone, 0.1 is about 11.5 degrees. A tilt from level to just
    // under that keeps the centre pose.
    const float z = car != nullptr ? car->rotation().z : 0;
    if (z > 0.1f)
      goal = &point.forward;
    else if (z < 0)
      goal = &point.back;
    else if (z == 0.1f)
      return;
  }
  const float factor = glm::clamp(speed * world().time.deltaTime, 0.0f, 1.0f);
  target->localRotation = glm::slerp(target->localRotation, engine::EulerToQuat(*goal), factor);
  // Exactly the pose's value, as the pose asks; an easing that never gets there keeps going.
  if (finish && target->localRotation.z == engine::EulerToQuat(point.centre).z) world().Destroy(*this);
}

void CarouselAnimation::startAnimation() { co = StartRoutine(IEAnimation(animParams)); }

void CarouselAnimation::stopAnimation() {
  engine::Ref<CarouselAnimation> self(this);
  kivro::Animation::AnimationController().WaitFor(
      *this,
      [self] {
        if (!self) return;
        self->StopRoutine(self->co);
        self->StartRoutine(self->goToDefaultState(self->animParams, self->defaultValue));
      },
      StopDelay);
}

engine::Routine CarouselAnimation::IEAnimation(kivro::AnimParams params) {
  if (!params.item || !Swings(params.type)) co_return;
  for (bool first = true; params.item; first = !first) {
    Tween(params, first);
    co_await engine::wait::Seconds{params.time};
  }
}

engine::Routine CarouselAnimation::goToDefaultState(kivro::AnimParams params, float rest) {
  if (!params.item || !Swings(params.type)) co_return;
  // With `first` set, Tween reads firstCoordinate for a move and minAngle for a turn, so both take
  // the rest value and the swing type decides which one counts.
  params.firstCoordinate = rest;
  params.minAngle = rest;
  Tween(params, true);
  co_await engine::wait::Seconds{params.time};
}

}  // namespace Colors::Park
