/*
 * Runs a chain of levels with one numeral each, where a right drop starts the next. GetLevelStart
 * takes the set of the current level, makes the numeral and hands ConditionThis and coditionAntion
 * to its draggable, which Update steps. coditionAntion dresses the seat and calls GetLevelStart
 * again, until the table has no set left and the game ends. The two share toChange and
 * drugObjectBack, which describe only the newest numeral, so the old values must be used before
 * the next level begins.
 */
#include "games/classic/clock/clock_game.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game13 {
namespace {

using engine::Ref;
using engine::Transform;

constexpr float StartScale = 0.1f;
constexpr float GrowSpeed = 5;  // 0.625 s
constexpr int DropRadius = 1;
constexpr float HintWait = 5;
constexpr int PlacedSortingOrder = 1;

}  // namespace

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprite>();
  GetLevelStart();
}

void SceneController::Update() {
  kivro::StepDraggables(drugObjects);
  BaseUpdate();
}

void SceneController::GetLevelStart() {
  // Here level is still the zero-based index of the set; it is raised before the numeral is named,
  // so set 0 gives the numeral "1".
  const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt;
  if (!set || set->empty() || spawnPlaces.empty() || !drugObjectProfab) {
    gameEnd();
    if (partyTransform) partyTransform->object().SetActive(true);
    return;
  }
  level += 1;
  const int spawn = world().random.Range(0, static_cast<int>(spawnPlaces.size()));
  engine::Object& numeral =
      world().Instantiate(drugObjectProfab->object(), spawnPlaces[static_cast<size_t>(spawn)]->position(),
                          engine::Quat(1, 0, 0, 0), nullptr);
  numeral.name = std::to_string(level);
  drugObjectBack = numeral.transform().childCount() > 0 ? Ref<Transform>(&numeral.transform().GetChild(0)) : nullptr;
  numeral.transform().localScale = engine::Vec3(StartScale);
  const clockNumbers& record = set->front();
  if (auto* r = numeral.Get<engine::SpriteRenderer>()) r->sprite = record.sprite;
  toChange = record.clock;

  auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& p : placeTransforms) places->push_back(std::make_shared<kivro::PlaceObject>(p));
  Ref<SceneController> self(this);
  const auto action = [self](Transform& target, Transform& dragged) {
    if (self) self->coditionAntion(target, dragged);
  };
  drugObjects.push_back(std::make_shared<Game6::DrugObject>(Ref<Transform>(&numeral.transform()),
                                                            numeral.transform().position(), ConditionThis, places,
                                                            Ref<engine::Component>(this), action, DropRadius));

  // The plate stays at the spawn point once the numeral has grown; until then it goes where the numeral goes.
  const Ref<Transform> plate = drugObjectBack;
  // The callback keeps its own copy of the plate, since drugObjectBack may already belong to the
  // next numeral by the time the growth from 0.1 to 1 ends.
  kivro::Animation::AnimationController().ScaleMove(
      *this, Ref<Transform>(&numeral.transform()), engine::Vec3(1), GrowSpeed,
      [plate] {
        if (plate) plate->SetParent(nullptr, true);
      },
      0, kivro::Effect::Appear);
  engine::log::Debug("{}", drugObjects.size());

  std::vector<Ref<Transform>> numerals;
  for (const auto& d : drugObjects) numerals.push_back(d->transform);
  HowToPlayInit(numerals, placeTransforms, ConditionThis, HintWait);
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  engine::log::Debug("{}", target.object().name);
  return target.object().name == dragged.object().name;
}

// Uses toChange and drugObjectBack before GetLevelStart overwrites both. Were the next level
// started first, this seat would get the next numeral's picture and the new plate would shrink
// away instead of the old one.
void SceneController::coditionAntion(Transform& target, Transform& dragged) {
  const kivro::Animation::AnimationController toolbox;
  const Ref<engine::SpriteRenderer> seat(target.parent() ? target.parent()->object().Get<engine::SpriteRenderer>()
                                                         : nullptr);
  const engine::SpritePtr picture = toChange;
  if (auto* r = dragged.object().Get<engine::SpriteRenderer>()) r->sortingOrder = PlacedSortingOrder;
  // The numeral takes on the scale of its seat, and the renderer and picture are captured by value
  // because toChange has moved on when the callback runs.
  toolbox.ScaleMove(*this, Ref<Transform>(&dragged), target.localScale, GrowSpeed, [seat, picture] {
    if (seat) seat->sprite = picture;
  });
  if (drugObjectBack) toolbox.ScaleMove(*this, drugObjectBack, engine::Vec3(0), GrowSpeed);
  GetLevelStart();
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

}  // namespace Game13
