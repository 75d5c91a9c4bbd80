#include "menus/choreographies.h"

#include <span>

#include "engine/tween.h"
#include "engine/world.h"

namespace kivro {
namespace {

using engine::Transform;

/// Where a row's targets are measured from.
enum class Base {
  Centre,       // the world y of `centr`, plus the offset
  Own,          // the world y of the component's own object, plus the offset
  MinusCentre,  // the offset minus the world y of `centr`
};

/// What must hold in a frame for a row's tweens to start.
enum class Test {
  Always,
  Above,       // item `item` higher than `low`
  Between,     // item `item` higher than `low` and lower than `high`
  EachAbove,   // for each of items 0 to `item`, one more start of the whole set when it is above `low`
  Separately,  // each tween has its own test: its item higher than its `limit`
  Turn,        // item 0 turns about its own z axis; no tween
};

struct Shot {
  int item;
  float offset;
  float duration;
  float limit = 0;  // for Test::Separately only
};

struct Row {
  int icon;
  Test test;
  Base base;
  int item;
  float low, high;
  std::vector<Shot> shots;
};

/// Degrees a second of a turning row.
constexpr float kTurnSpeed = 15;

const std::vector<Row>& AnimMenuRows() {
  static const std::vector<Row> rows = {
      {0, Test::Above, Base::Centre, 0, 3, 0, {{0, 0, 0.5f}}},
      {1, Test::Between, Base::Centre, 0, 0, 1.5f, {{0, 0, 0.5f}}},
      {2, Test::Turn, Base::Centre, 0, 0, 0, {}},
      {3, Test::Between, Base::Centre, 0, 0, 1.5f, {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}}},
      {4, Test::Above, Base::Centre, 0, 1, 0, {{0, -1, 0.2f}, {1, -2, 0.8f}, {2, -3, 1.4f}, {3, 0, 2}}},
      {6,
       Test::EachAbove,
       Base::Centre,
       4,
       3,
       0,
       {{0, -1.2f, 1}, {1, -0.9f, 1}, {2, -0.6f, 1}, {3, -0.3f, 1}, {4, 0, 1}}},
      {9, Test::EachAbove, Base::Centre, 3, 2, 0, {{0, -0.3f, 1}, {1, -0.5f, 1}, {2, -0.1f, 1}, {3, -0.7f, 1}}},
      {13, Test::Above, Base::Centre, 0, 3, 0, {{0, -0.3f, 1}}},
      {17,
       Test::Always,
       Base::MinusCentre,
       0,
       0,
       0,
       {{0, -0.3f, 0.6f}, {1, -0.4f, 0.4f}, {2, -0.1f, 0.2f}, {3, -0.2f, 0}}},
      {29,
       Test::Always,
       Base::MinusCentre,
       0,
       0,
       0,
       {{0, -0.3f, 1}, {1, -0.4f, 0.8f}, {2, -0.1f, 0.6f}, {3, -0.2f, 0.4f}, {4, -0.1f, 0.2f}, {5, -0.3f, 0}}},
      {42, Test::Above, Base::Centre, 0, -0.8f, 0, {{0, -3, 2}, {1, -2.5f, 2}, {2, -2, 2}}},
      {48, Test::Above, Base::Centre, 0, -1.2f, 0, {{0, -3, 2}, {1, -3.5f, 2}, {2, -2, 2}, {3, -2, 2}}},
      {75, Test::Above, Base::Centre, 0, -2.3f, 0, {{0, -3, 1}, {1, -2.5f, 1}, {2, -2, 1}, {3, -1.5f, 1}, {4, -1, 1}}},
      {78, Test::Above, Base::Centre, 0, 0, 0, {{0, 1, 1}, {1, 0, 1}}},
  };
  return rows;
}

const std::vector<Row>& ShapesRows() {
  static const std::vector<Row> rows = {
      {0, Test::Above, Base::Own, 0, -4, 0, {{0, -1, 0.5f}, {1, 0.5f, 1}, {2, -0.5f, 2}, {3, -0.5f, 3}}},
      {1, Test::Separately, Base::Centre, 0, 0, 0, {{0, 1, 1, -4.5f}, {1, 3.5f, 2, -4}, {2, 1.5f, 3, -5}}},
      {3, Test::Above, Base::Own, 2, -3.6f, 0, {{0, -1, 2}, {1, 1.5f, 1.5f}, {2, -0.5f, 1}}},
      {4, Test::Above, Base::Centre, 0, -1, 0, {{0, 0, 0.8f}, {1, 0, 0.4f}}},
      {12, Test::Turn, Base::Centre, 0, 0, 0, {}},
      {25,
       Test::Between,
       Base::Centre,
       0,
       -3,
       -2,
       {{0, 1.8f, 2},
        {1, 2.2f, 2.4f},
        {2, 2.6f, 2.8f},
        {3, 3.0f, 3.2f},
        {4, 3.4f, 3.6f},
        {5, 3.8f, 4},
        {6, 4.2f, 4.4f},
        {7, 4.6f, 4.8f}}},
  };
  return rows;
}

/// Item `k`, or nullptr when the list is shorter or the element unset.
Transform* Part(std::span<const engine::Ref<Transform>> items, int k) {
  return k < static_cast<int>(items.size()) ? items[static_cast<size_t>(k)].Get() : nullptr;
}

bool Above(Transform* t, float y) { return t != nullptr && t->position().y > y; }

/// Sends a part's local y (and only its y) to `y` over `duration` seconds.
void SendY(Transform& part, float y, float duration) {
  engine::Ref<Transform> ref(part);
  engine::tween::Value(
      part.localPosition.y, y, duration,
      [ref](float v) {
        if (Transform* t = ref.Get()) t->localPosition.y = v;
      },
      &part);
}

/// One frame of the choreography `icon` from `table`.
void Frame(const std::vector<Row>& table, int icon, std::span<const engine::Ref<Transform>> items, Transform* centre,
           Transform& own, float dt) {
  const Row* row = nullptr;
  for (const Row& r : table)
    if (r.icon == icon) row = &r;
  if (row == nullptr) return;
  if (row->test == Test::Turn) {
    if (Transform* t = Part(items, 0))
      t->localRotation = t->localRotation * engine::EulerToQuat({0, 0, kTurnSpeed * dt});
    return;
  }
  // A row measured from `centr` needs it; the scene data sets it for every such icon.
  if (row->base != Base::Own && centre == nullptr) return;
  const float reference = row->base == Base::Own ? own.position().y : centre->position().y;
  const auto target = [&](const Shot& s) {
    return row->base == Base::MinusCentre ? s.offset - reference : reference + s.offset;
  };
  const auto startAll = [&] {
    for (const Shot& s : row->shots)
      if (Transform* t = Part(items, s.item)) SendY(*t, target(s), s.duration);
  };
  Transform* first = Part(items, row->item);
  switch (row->test) {
    case Test::Always:
      startAll();
      break;
    case Test::Above:
      if (Above(first, row->low)) startAll();
      break;
    case Test::Between:
      if (Above(first, row->low) && first->position().y < row->high) startAll();
      break;
    case Test::EachAbove:
      for (int k = 0; k <= row->item; ++k)
        if (Above(Part(items, k), row->low)) startAll();
      break;
    case Test::Separately:
      for (const Shot& s : row->shots)
        if (Transform* t = Part(items, s.item); Above(t, s.limit)) SendY(*t, target(s), s.duration);
      break;
    case Test::Turn:
      break;
  }
}

}  // namespace

void AnimMenu::Start() {
  one = false;
  StartRoutine(Run(*this));
}

engine::Routine AnimMenu::Run(engine::Ref<AnimMenu> self) {
  while (AnimMenu* m = self.Get()) {
    Frame(AnimMenuRows(), m->iconNumber, m->items, m->centr.Get(), m->transform(), m->world().time.deltaTime);
    co_await engine::wait::NextFrame{};
  }
}

void ShapesMenuItemAnim::Start() {
  one = false;
  StartRoutine(Run(*this));
}

engine::Routine ShapesMenuItemAnim::Run(engine::Ref<ShapesMenuItemAnim> self) {
  while (ShapesMenuItemAnim* m = self.Get()) {
    Frame(ShapesRows(), m->iconNumber, m->items, m->centr.Get(), m->transform(), m->world().time.deltaTime);
    co_await engine::wait::NextFrame{};
  }
}

}  // namespace kivro
