/*
 * Turns a member's kind and `objectId` into a plan, a short list of legs, and repeats that plan
 * for as long as its routine runs. Each leg picks one value from the record, starts one tween on
 * the bone and waits the record's time. StartAll gives every record in the list its own routine,
 * which reads the record through the host; IEAnimation runs the same plan on a copy of a record.
 * The plan is chosen when the routine is created, so a later change of `objectId` does not affect
 * routines already running.
 */
#include "menus/bone_swings.h"

#include "engine/tween.h"
#include "engine/world.h"

namespace kivro {
namespace {

using engine::Transform;
using engine::Vec3;

// The three swings must stay consecutive and in x, y, z order, because Start subtracts SwingX to
// get the axis index.
enum class Move { SwingX, SwingY, SwingZ, StretchY, Flat, WorldX, WorldY };
enum class Value { Min, Max, HalfMin, HalfMax };

struct Leg {
  Move move;
  Value value;
};

/// The legs of one cycle; empty when the routine ends at once.
using Plan = std::vector<Leg>;

Plan Swing(Move axis) { return {{axis, Value::Min}, {axis, Value::Max}}; }

float Pick(const AnimParameter& r, Value v) {
  switch (v) {
    case Value::Min:
      return r.minAngle;
    case Value::Max:
      return r.maxAngle;
    case Value::HalfMin:
      return r.minAngle * 0.5f;
    case Value::HalfMax:
      return r.maxAngle * 0.5f;
  }
  return 0;
}

/// Starts the tween of one leg (nothing when the bone is unset).
void Start(const AnimParameter& r, Leg leg) {
  Transform* bone = r.bone.Get();
  // The caller still waits the leg's time, so a bone set later joins in at the next leg.
  if (bone == nullptr) return;
  const float v = Pick(r, leg.value);
  switch (leg.move) {
    case Move::SwingX:
    case Move::SwingY:
    case Move::SwingZ: {
      // Starts from the current angles, so only the chosen axis gets a new target.
      Vec3 e = bone->eulerAngles();
      e[static_cast<int>(leg.move) - static_cast<int>(Move::SwingX)] = v;
      engine::tween::Rotate(*bone, e, r.time);
      break;
    }
    case Move::StretchY: {
      Vec3 s = bone->localScale;
      s.y = v;
      engine::tween::Scale(*bone, s, r.time);
      break;
    }
    case Move::Flat:
      engine::tween::Scale(*bone, {v, v, bone->localScale.z}, r.time);
      break;
    case Move::WorldX:
    case Move::WorldY: {
      Vec3 p = bone->position();
      p[leg.move == Move::WorldX ? 0 : 1] = v;
      engine::tween::Move(*bone, p, r.time);
      break;
    }
  }
}

/// Record `index` of the host's list, read afresh at every leg.
template <class Host>
engine::Routine LegsAt(engine::Ref<Host> self, size_t index, Plan plan) {
  // An empty plan has to end here: the endless loop below would otherwise spin without ever
  // reaching a wait.
  if (plan.empty()) co_return;
  while (true) {
    for (const Leg leg : plan) {
      Host* host = self.Get();
      if (host == nullptr || index >= host->animParameters.size()) co_return;
      // This reference is good only until the wait below, during which the list may change; the
      // next leg looks the record up again.
      const AnimParameter& r = host->animParameters[index];
      Start(r, leg);
      co_await engine::wait::Seconds{r.time};
    }
  }
}

/// A record of its own.
engine::Routine Legs(AnimParameter record, Plan plan) {
  // Same guard as in LegsAt. No host is checked here, so the loop does not end by itself.
  if (plan.empty()) co_return;
  while (true) {
    for (const Leg leg : plan) {
      Start(record, leg);
      co_await engine::wait::Seconds{record.time};
    }
  }
}

Plan CoalaPlan(int id) { return id == 0 ? Swing(Move::SwingY) : id == 1 ? Swing(Move::SwingX) : Plan{}; }
Plan AquaTreesPlan(int id) { return id == 0 ? Swing(Move::SwingZ) : id == 1 ? Swing(Move::SwingX) : Plan{}; }
Plan FoxPlan(int id) {
  if (id == 0) return Swing(Move::SwingZ);
  // Begins with the maximum, unlike the swings, which begin with the minimum.
  if (id == 1) return {{Move::StretchY, Value::Max}, {Move::StretchY, Value::Min}};
  return {};
}
Plan RabbitPlan(int id) {
  switch (id) {
    case 0:
    case 1:
    case 2:
      return Swing(Move::SwingZ);
    case 3:
      return {{Move::Flat, Value::Min}, {Move::Flat, Value::Max}};
    case 4:
      return {{Move::WorldX, Value::Min}, {Move::WorldX, Value::Max}};
    case 5:
      // Four legs, so a cycle lasts four times `time`. With -4 and 6 the bone goes to x -4, x 6, y
      // -2 and y 3.
      return {{Move::WorldX, Value::Min},
              {Move::WorldX, Value::Max},
              {Move::WorldY, Value::HalfMin},
              {Move::WorldY, Value::HalfMax}};
    default:
      return {};
  }
}

template <class Host>
void StartAll(Host& host, const Plan& plan) {
  // Covers the records present at the start; one added later gets no routine. Each routine takes
  // its own copy of the plan.
  for (size_t i = 0; i < host.animParameters.size(); ++i) host.StartRoutine(LegsAt(engine::Ref<Host>(host), i, plan));
}

}  // namespace

void CoalaAnim::Start() { StartAll(*this, CoalaPlan(objectId)); }
engine::Routine CoalaAnim::IEAnimation(AnimParameter r) { return Legs(std::move(r), CoalaPlan(objectId)); }

void AquaTreesAnim::Start() { StartAll(*this, AquaTreesPlan(objectId)); }
engine::Routine AquaTreesAnim::IEAnimation(AnimParameter r) { return Legs(std::move(r), AquaTreesPlan(objectId)); }

void ShapsFoxAnim::Start() { StartAll(*this, FoxPlan(objectId)); }
engine::Routine ShapsFoxAnim::IEAnimation(AnimParameter r) { return Legs(std::move(r), FoxPlan(objectId)); }

void BirdAnim::Start() { StartAll(*this, Swing(Move::SwingZ)); }
engine::Routine BirdAnim::IEAnimation(AnimParameter r) { return Legs(std::move(r), Swing(Move::SwingZ)); }

void BirdAnisssm::Start() {
  for (size_t i = 0; i < animParameters.size(); ++i) {
    StartRoutine(LegsAt(engine::Ref<BirdAnisssm>(*this), i, Swing(Move::SwingZ)));
    // Inside the loop on purpose of the count: three records mean three spawners and three birds a
    // second.
    StartRoutine(SpawnBirds());
  }
}
engine::Routine BirdAnisssm::IEAnimation(AnimParameter r) { return Legs(std::move(r), Swing(Move::SwingZ)); }
engine::Routine BirdAnisssm::SpawnBirds() { return Spawner(*this); }

engine::Routine BirdAnisssm::Spawner(engine::Ref<BirdAnisssm> self) {
  while (BirdAnisssm* host = self.Get()) {
    // Looked up every second, so an empty list or unset template only skips that round.
    if (!host->birds.empty())
      if (Transform* bird = host->birds.front().Get()) {
        engine::World& world = host->world();
        engine::Object& copy =
            world.Instantiate(bird->object(), host->transform().position(), engine::Quat{1, 0, 0, 0});
        // With one release a second, about ten copies per spawner exist at a time.
        world.Destroy(copy, 10);
      }
    co_await engine::wait::Seconds{1};
  }
}

void RabbitAnim50::Start() { StartAll(*this, RabbitPlan(objectId)); }
engine::Routine RabbitAnim50::IEAnimation(AnimParameter r) { return Legs(std::move(r), RabbitPlan(objectId)); }

}  // namespace kivro
