/*
 * Runs the levels by counting drops: GameSet reads a level's record, GetShape makes its shapes and
 * gives each the drop test and the drop action, and ConditionActionThis lowers `number` until
 * GameSet is called again. Shapes and bins are matched by object name, which for a shape is its
 * kind. A level that the table can't supply leads to Party. Animation callbacks run after the call
 * that started them, so they hold references and test them before use.
 */
#include "games/colours_shapes_sizes/shape_sorting/shape_sorting_game.h"

#include <string>

#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Shapes::ShapesGame {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr int Kinds = 4;
constexpr float StartScale = 0.01f;
constexpr float GrowSpeedMin = 1;
constexpr float GrowSpeedMax = 2;
constexpr float GrowStagger = 0.1f;  // seconds per place index
constexpr float ShrinkSpeed = 2;
constexpr float PulseSpeed = 1;
constexpr float PulseFactor = 1.1f;

}  // namespace

bool SceneController::ConditionTo(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

// The rest scales are read before the first level is set up, so no pulse has changed them yet. A
// bin that is unset or has no child still gets an entry, which keeps `restScales` index for index
// with `places`, as Pulse needs.
void SceneController::Start() {
  BaseStart();
  instance = this;
  tableSprite = object().Get<TableSprite>();
  for (const auto& bin : places) {
    Transform* child = bin && bin->childCount() > 0 ? &bin->GetChild(0) : nullptr;
    restScales.push_back(child ? child->localScale : engine::Vec3(1.0f));
  }
  GameSet();
}

void SceneController::GameSet() {
  drugObjects.clear();
  const auto set = tableSprite ? tableSprite->GetSet(level) : std::nullopt;
  if (!set || set->empty()) {
    Party();
    return;
  }
  // Inside the class the plain name GameSet finds this method, so the record type is written with
  // its full name.
  const Shapes::ShapesGame::GameSet& record = set->front();
  // The first list's length stands for all four. With n = 3, `number` is 12 and the kinds take
  // places 0 to 2, 3 to 5, 6 to 8 and 9 to 11.
  const int n = static_cast<int>(record.shape1.size());
  number = Kinds * n;
  GetShape(record.shape1, 0, 1);
  GetShape(record.shape2, n, 2);
  GetShape(record.shape3, 2 * n, 3);
  GetShape(record.shape4, 3 * n, 4);
  if (HowToPlay) kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects), places, ConditionTo);
  ++level;
}

void SceneController::GetShape(const std::vector<engine::SpritePtr>& sprites, int start, int kind) {
  if (!prefabObj) return;
  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionTo(target, dragged); };
  const auto drop = [self](Transform& bin, Transform& shape) {
    if (self) self->ConditionActionThis(bin, shape);
  };
  auto bins = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& bin : places) bins->push_back(std::make_shared<kivro::PlaceObject>(bin));
  int p = start;
  for (const auto& sprite : sprites) {
    const size_t at = static_cast<size_t>(p);
    const engine::Vec3 position = at < spriteRenderers.size() && spriteRenderers[at]
                                      ? spriteRenderers[at]->transform().position()
                                      : engine::Vec3(0.0f);
    engine::Object& copy = world().Instantiate(prefabObj->object(), position, engine::Quat(1, 0, 0, 0));
    if (auto* r = copy.Get<engine::SpriteRenderer>()) r->sprite = sprite;
    auto item = std::make_shared<DrugObject>(Ref<Transform>(&copy.transform()), position, test, bins,
                                             Ref<engine::Component>(this), drop);
    drugObjects.push_back(item);
    // Shapes of one kind share a name, so ConditionTo lets any of them into that kind's bin.
    copy.name = std::to_string(kind);
    copy.transform().localScale = engine::Vec3(StartScale);
    // Each shape gets its own random speed, and its place sets the delay: place 5 waits 0.5
    // seconds.
    const float speed = world().random.Range(GrowSpeedMin, GrowSpeedMax);
    AnimationController().ScaleMove(*this, Ref<Transform>(&copy.transform()), engine::Vec3(1.0f), speed, {},
                                    static_cast<float>(p) * GrowStagger);
    ++p;
  }
}

void SceneController::ConditionActionThis(Transform& bin, Transform& shape) {
  showAnsw->showAnsw = false;
  Ref<engine::Object> gone(&shape.object());
  Ref<SceneController> self(this);
  // The shape is destroyed once it has shrunk. `number` falls at the drop itself, so after a
  // level's last drop the next level is set up while this shape is still shrinking.
  AnimationController().ScaleMove(*this, Ref<Transform>(&shape), engine::Vec3(0.0f), ShrinkSpeed, [self, gone] {
    if (self && gone) self->world().Destroy(*gone);
  });
  Pulse(bin);
  if (charecter) charecter->SetTrigger("heppy");
  --number;
  if (number == 0) GameSet();
  kivro::PlayEffect(kivro::Effect::Right);
}

void SceneController::Pulse(Transform& bin) {
  if (bin.childCount() == 0) return;
  // For a bin that isn't in `places` the search ends at the list's size, and the child's present
  // scale serves as its rest scale.
  size_t index = 0;
  while (index < places.size() && places[index].Get() != &bin) ++index;
  Transform& child = bin.GetChild(0);
  // Each pulse runs from the bin's rest scale, so a second drop during the first never leaves
  // the bin enlarged.
  const engine::Vec3 rest = index < restScales.size() ? restScales[index] : child.localScale;
  Ref<SceneController> self(this);
  Ref<Transform> pulsing(&child);
  Ref<Transform> at(&bin);
  // Two moves in a chain: a rest scale of 0.8 grows to 0.88 and then returns to 0.8. The effect is
  // made after the second move, at the bin's position at that time.
  AnimationController().ScaleMove(*this, pulsing, rest * PulseFactor, PulseSpeed, [self, pulsing, at, rest] {
    if (!self || !pulsing) return;
    AnimationController().ScaleMove(*self, pulsing, rest, PulseSpeed, [self, at] {
      if (self && at && self->party50)
        self->world().Instantiate(*self->party50, at->position(), engine::Quat(1, 0, 0, 0));
    });
  });
}

void SceneController::Party() {
  kivro::PlayEffect(kivro::Effect::Win);
  kivro::ReportGameEnd();
  if (partyScreenTransform) partyScreenTransform->object().SetActive(true);
}

}  // namespace Shapes::ShapesGame
