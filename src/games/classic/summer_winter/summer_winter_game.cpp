#include "games/classic/summer_winter/summer_winter_game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game8 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;
using kivro::Animation::SortingType;
using kivro::Animation::TransformRef;

constexpr int SetSize = 4;
constexpr int SummerThings = 2;  // the first two of a level
constexpr float RowSpacing = 3.8f;
constexpr float FirstRowY = -5.5f;
constexpr float HolderStartScale = 0.01f;
constexpr int ThingSortingOrder = 10;
constexpr int DropRadius = 8;
constexpr float GrowSpeed = 5;
constexpr float GrowInterval = 0.3f;
constexpr float GrowWait = 1;
constexpr float ShrinkSpeed = 5;
constexpr float FlySpeed = 10;
constexpr float EndDelaySeconds = 2;
constexpr float HintWait = 5;

}  // namespace

std::optional<std::vector<SpritePlace>> TableSprite::GetSet(int index) const {
  if (index < 0) return std::nullopt;
  const size_t first = static_cast<size_t>(index) * SetSize;
  if (sprites.size() < first + SetSize) return std::nullopt;
  return std::vector<SpritePlace>(sprites.begin() + static_cast<std::ptrdiff_t>(first),
                                  sprites.begin() + static_cast<std::ptrdiff_t>(first + SetSize));
}

DragObject::DragObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList placeObjects, int gridSize, bool summer, int num,
                       ConditionAction conditionAction, engine::SpritePtr chage, Ref<engine::Component> controller)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects),
                     static_cast<float>(gridSize), conditionAction, controller),
      summer(summer),
      num(num),
      chage(std::move(chage)) {
  // The base wraps the action so that it speaks the name first; a sorted thing
  // speaks none.
  this->conditionAction = std::move(conditionAction);
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tileSprite = table->Get<TableSprite>();
  for (const auto& t : placesTransfrom) placeObjects->push_back(std::make_shared<kivro::PlaceObject>(t));
  GetGameStart(level);
  Ref<SceneController> self(this);
  gameEnd.Add([self] {
    if (!self) return;
    engine::log::Debug("GameEnd");
    kivro::EndGame(self->PartyScreen);
  });
}

void SceneController::Update() {
  kivro::StepDraggables(drugObjects);
  // Copied: a placement or a grab never changes the list, but a drop action run by the step
  // above may.
  const std::vector<std::shared_ptr<DragObject>> things =
      drugObjects;  // NOLINT(performance-unnecessary-copy-initialization)
  for (const auto& d : things) {
    // A placement makes its thing inactive for good; this step sees it in the frame it happens.
    if (!d->active && !d->placed) Placed(*d);
    // A thing picked up while its holder still grows leaves it at once: under a growing holder
    // its way home would be stretched with the holder, far off the screen.
    if (d->isDraging && d->holder && d->holder->localScale.x < 1) LeaveHolder(*d);
  }
  BaseUpdate();
}

void SceneController::LeaveHolder(DragObject& record) {
  Transform* thing = record.transform.Get();
  if (thing == nullptr || thing->parent() == nullptr) return;
  thing->SetParent(nullptr, true);
  // A thing taken while its holder was still growing keeps its whole size.
  if (tilePrefab) thing->localScale = tilePrefab->localScale;
}

void SceneController::Placed(DragObject& record) {
  if (record.placed) return;
  record.placed = true;
  const Ref<Transform> tray = record.holder;
  if (!tray) return;
  engine::log::Debug("Cool");
  if (record.summer) engine::log::Debug("Cool");
  engine::log::Debug("ScaleMOve");
  LeaveHolder(record);
  Ref<SceneController> self(this);
  const bool winter = !record.summer;
  AnimationController().ScaleMove(*this, tray, engine::Vec3(0.0f), ShrinkSpeed, [self, tray, winter] {
    // Gone for good: a grow-in that had not yet begun must not bring an empty holder back.
    if (tray) engine::World::Current().Destroy(tray->object());
    if (self && winter) self->LevelEndCheck();
  });
}

void SceneController::GetGameStart(int index) {
  const auto set = tileSprite ? tileSprite->GetSet(index) : std::nullopt;
  if (!set || !tilePrefab || !backPrefab) {
    // The end is scheduled once, however many checks find the last level done.
    if (ending) return;
    ending = true;
    Ref<SceneController> self(this);
    AnimationController().WaitFor(
        *this,
        [self] {
          if (self && !self->gameEnd.empty()) self->gameEnd();
        },
        EndDelaySeconds);
    return;
  }
  tileNumbers = static_cast<int>(set->size());
  Ref<SceneController> self(this);
  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->ConditionThis(target, dragged);
  };
  const auto rightDrop = [self](Transform& target, Transform& dragged) {
    if (self) self->CondtitonThisAction(target, dragged);
  };
  for (size_t i = 0; i < set->size(); ++i) {
    const SpritePlace& entry = (*set)[i];
    const engine::Vec3 at{0, RowSpacing * static_cast<float>(i) + FirstRowY, 0};
    engine::Object& thing = world().Instantiate(tilePrefab->object(), at, engine::Quat(1, 0, 0, 0), nullptr);
    engine::Object& holder = world().Instantiate(backPrefab->object(), at, engine::Quat(1, 0, 0, 0), nullptr);
    thing.transform().SetParent(&holder.transform(), true);
    holder.transform().localScale = engine::Vec3(HolderStartScale);
    backTransfroms.emplace_back(&holder.transform());
    if (auto* r = thing.Get<engine::SpriteRenderer>()) {
      r->sortingOrder = ThingSortingOrder;
      r->sprite = entry.sprite;
    }
    drugObjects.push_back(std::make_shared<DragObject>(Ref<Transform>(&thing.transform()), thing.transform().position(),
                                                       test, placeObjects, DropRadius, i < SummerThings, entry.num,
                                                       rightDrop, entry.chage, Ref<engine::Component>(this)));
    drugObjects.back()->holder = Ref<Transform>(&holder.transform());
  }
  AnimationController().ArrayScaleAnimation(backTransfroms, SortingType::byY, *this, engine::Vec3(1.0f), GrowSpeed,
                                            false, GrowInterval, GrowWait, kivro::Effect::Appear);
  level += 1;
  StartHint();
}

void SceneController::StartHint() {
  std::vector<Ref<Transform>> things;
  for (const auto& d : drugObjects) things.push_back(d->transform);
  Ref<SceneController> self(this);
  HowToPlayInit(
      things, placesTransfrom,
      [self](Transform& target, Transform& item) { return self && self->Sorted(target, item); }, HintWait);
}

DragObject* SceneController::FindObject(const Transform& t) const {
  for (const auto& d : drugObjects)
    if (d->transform.Get() == &t) return d.get();
  return drugObjects.empty() ? nullptr : drugObjects.front().get();
}

bool SceneController::Sorted(const Transform& target, const Transform& item) const {
  const DragObject* record = FindObject(item);
  if (record == nullptr) return false;
  const std::string& side = target.object().name;
  return (side == "Summer" && record->summer) || (side == "Winter" && !record->summer);
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) const {
  // Asked at the first drag and again at a release, so it changes nothing:
  // what a sorted thing does happens at its placement and its arrival.
  return Sorted(target, dragged);
}

void SceneController::CondtitonThisAction(Transform& target, Transform& dragged) {
  // Runs once a thing, when it has arrived on its side: the count, the sound
  // and the flight on to its spot or animal.
  std::shared_ptr<DragObject> record;
  for (const auto& d : drugObjects)
    if (d->transform.Get() == &dragged) record = d;
  if (!record) return;
  engine::log::Debug("{}", target.object().name);
  // Placed in the step that placed it, or here when the placement ran the action at once.
  Placed(*record);
  const AnimationController toolbox;
  Ref<SceneController> self(this);
  const Ref<Transform> item(&dragged);
  bool flies = false;
  if (record->num >= 0 && static_cast<size_t>(record->num) < Plases.size()) {
    flies = true;
    const Ref<Transform> spot = Plases[static_cast<size_t>(record->num)];
    toolbox.MoveTo(*this, item, spot, FlySpeed, [self, spot, item] {
      if (!self) return;
      const float seconds = static_cast<float>(self->world().random.Range(0, 2));
      AnimationController().WaitFor(
          *self,
          [self, spot, item] {
            if (!self) return;
            self->TuggleAnimation(spot, item);
            if (item)
              if (auto* r = item->object().Get<engine::SpriteRenderer>())
                r->sortingOrder = std::abs(static_cast<int>(std::lround(item->position().y)));
          },
          seconds);
      self->LevelEndCheck();
    });
  }
  if (record->chage) {
    const size_t side = record->summer ? 0 : 1;
    if (side < animals.size() && animals[side]) {
      flies = true;
      const engine::Ref<engine::SpriteRenderer> animal = animals[side];
      const engine::SpritePtr picture = record->chage;
      toolbox.MoveTo(*this, item, Ref<Transform>(&animal->transform()), FlySpeed, [self, animal, picture, item] {
        if (animal) animal->sprite = picture;
        if (item) engine::World::Current().Destroy(item->object());
        if (self) self->LevelEndCheck();
      });
    }
  }
  tileNumbers -= 1;
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
  std::erase(drugObjects, record);
  StartHint();
  // A thing that flies nowhere ends its level at once when it is the last.
  if (!flies) LevelEndCheck();
}

void SceneController::LevelEndCheck() {
  if (tileNumbers <= 0) LevelChange();
}

void SceneController::LevelChange() {
  CleanState();
  GetGameStart(level);
}

void SceneController::TuggleAnimation(Ref<Transform> spot, Ref<Transform> item) {
  if (!spot) return;
  auto* animation = spot->object().Get<engine::Animator>();
  if (animation == nullptr) return;
  if (auto* r = spot->object().Get<engine::SpriteRenderer>()) {
    r->sortingOrder = std::abs(static_cast<int>(std::lround(spot->position().y)));
    r->SetEnabled(true);
  }
  animation->SetEnabled(true);
  if (item) world().Destroy(item->object());
}

void SceneController::CleanState() {
  drugObjects.clear();
  for (const auto& h : backTransfroms)
    if (h) world().Destroy(h->object());
  backTransfroms.clear();
}

}  // namespace Game8
