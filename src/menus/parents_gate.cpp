/*
 * Puts up one question form at a time and hands its single answer to whoever asked. Lock copies a
 * random form and queues the asker's handler, followed by one that empties the manager's slot; the
 * form's own Start wires its buttons to Answer. Answer runs the handlers in order and then
 * destroys the form.
 */
#include "menus/parents_gate.h"

#include "engine/widgets.h"
#include "engine/world.h"

namespace kivro {
namespace {

constexpr float GrowFrom = 0.5f;
constexpr float GrowStep = 0.05f;
constexpr float GrowWait = 0.01f;

}  // namespace

void ParentControl::Start() {
  engine::Ref<ParentControl> self(this);
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::Object& child = transform().GetChild(i).object();
    auto* button = child.Get<engine::Button>();
    if (button == nullptr) continue;
    const bool right = child.name == "1";
    button->AddListener([self, right] {
      if (ParentControl* form = self.Get()) form->Answer(right);
    });
  }
  StartRoutine(GrowIn(self));
}

engine::Routine ParentControl::GrowIn(engine::Ref<ParentControl> self) {
  float x = GrowFrom;
  while (ParentControl* form = self.Get()) {
    // The first visible scale is 0.55, and about ten steps bring the form to full size.
    x += GrowStep;
    form->transform().localScale = engine::Vec3(x, x, 0);
    if (x >= 1) co_return;
    co_await engine::wait::Seconds{GrowWait};
  }
}

void ParentControl::Answer(bool right) {
  if (answered_) return;  // a second press in the same frame
  answered_ = true;
  // The handlers run from a copy, so one that changes questAnswer can't disturb the loop.
  const auto handlers = questAnswer;
  for (const QuestAnswer& handler : handlers)
    if (handler) handler(right);
  world().Destroy(object());
}

void ParentControlManager::Awake() {
  if (parentControl && parentControl.Get() != this) {
    world().Destroy(object());
    return;
  }
  parentControl = *this;
}

void ParentControlManager::Lock(ParentControl::QuestAnswer questAnswer) {
  if (parentControlTransform || ParentsControllFormPrefab.empty()) return;
  // The upper bound must be exclusive for `pick` to be a valid index.
  const int pick = world().random.Range(0, static_cast<int>(ParentsControllFormPrefab.size()));
  const engine::Object* form = ParentsControllFormPrefab[static_cast<size_t>(pick)].Get();
  if (form == nullptr) return;
  engine::Object& copy = world().Instantiate(*form, engine::Vec3(0), engine::Quat(1, 0, 0, 0));
  copy.SetActive(true);
  parentControlTransform = copy;
  if (copy.transform().childCount() == 0) return;
  auto* control = copy.transform().GetChild(0).object().Get<ParentControl>();
  if (control == nullptr) return;
  control->questAnswer.push_back(std::move(questAnswer));
  engine::Ref<ParentControlManager> self(this);
  // Queued last, so the gate still counts as busy while the asker's handler runs, and a Lock made
  // from inside that handler is dropped.
  control->questAnswer.emplace_back([self](bool) {
    if (ParentControlManager* manager = self.Get()) manager->parentControlTransform = {};
  });
}

}  // namespace kivro
