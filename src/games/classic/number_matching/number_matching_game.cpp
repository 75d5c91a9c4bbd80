/*
 * Builds a level from the table in GetGameStart, counts its placements down in ConditionActionThis
 * and, at zero, lets LoadGame destroy the pictures and call GetGameStart again. This happens
 * inside the drop callback, with no farewell in between. Matching rests on object names: the index
 * given to a picture at creation has to equal the name of its place in the scene. A missing or
 * unusable set ends the game through gameEnd.
 */
#include "games/classic/number_matching/number_matching_game.h"

#include <string>

#include "engine/physics.h"
#include "engine/world.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game12 {
namespace {

using engine::Ref;
using engine::Transform;

constexpr float StartScale = 0.01f;
constexpr int DropRadius = 1;
constexpr float HintWait = 5;
constexpr float GrowSpeed = 5;  // 0.625 s
constexpr float GrowInterval = 0.3f;
constexpr float GrowWait = 0.1f;

}  // namespace

engine::SpritePtr TableSprite::GetBackground(int index) const {
  // An index outside the list gives null, which GetGameStart then assigns, leaving the renderer
  // without a picture.
  if (index < 0 || static_cast<size_t>(index) >= backgrounds.size()) return nullptr;
  return backgrounds[static_cast<size_t>(index)];
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprite>();
  GetGameStart();
  Ref<SceneController> self(this);
  gameEnd.Add([self] {
    if (self) self->GameEnd();
  });
}

void SceneController::Update() {
  kivro::StepDraggables(drugObjects);
  BaseUpdate();
}

void SceneController::GetGameStart() {
  const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt;
  // A set longer than the scene's fixed points cannot be laid out: the game ends there.
  if (!set || set->empty() || !parentPrefab || set->size() > parentPosition.size()) {
    gameEnd();
    return;
  }
  if (background) background->sprite = tableSprites->GetBackground(level);
  setNumber = static_cast<int>(set->size());

  Ref<SceneController> self(this);
  const auto action = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionActionThis(target, dragged);
  };
  // All pictures of the level share this list, which holds every place of the scene. With three
  // pictures, a place named 3 is offered too but matches none of them.
  auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& p : hidenObjects) places->push_back(std::make_shared<kivro::PlaceObject>(p));

  const kivro::Animation::AnimationController toolbox;
  for (size_t i = 0; i < set->size(); ++i) {
    engine::Object& picture =
        world().Instantiate(parentPrefab->object(), parentPosition[i]->position(), engine::Quat(1, 0, 0, 0), nullptr);
    if (auto* r = picture.Get<engine::SpriteRenderer>()) r->sprite = (*set)[i];
    if (auto* box = picture.Get<engine::BoxCollider2D>()) {
      // The pick-up area stays off until PickDelay has passed. The callback holds a reference and
      // tests it, because the picture may be gone by then.
      box->SetEnabled(false);
      box->size = PickSize;
      const Ref<engine::BoxCollider2D> held(box);
      toolbox.WaitFor(
          *this,
          [held] {
            if (held) held->SetEnabled(true);
          },
          PickDelay);
    }
    picture.name = std::to_string(i);
    picture.transform().localScale = engine::Vec3(StartScale);
    // Passing DropRadius selects the constructor that speaks the picture's name before running the
    // action.
    drugObjects.push_back(std::make_shared<Game6::DrugObject>(Ref<Transform>(&picture.transform()),
                                                              picture.transform().position(), ConditionThis, places,
                                                              Ref<engine::Component>(this), action, DropRadius));
  }

  std::vector<Ref<Transform>> pictures;
  for (const auto& d : drugObjects) pictures.push_back(d->transform);
  HowToPlayInit(pictures, hidenObjects, ConditionThis, HintWait);
  toolbox.ArrayScaleAnimation(pictures, kivro::Animation::SortingType::byY, *this, engine::Vec3(1), GrowSpeed, false,
                              GrowInterval, GrowWait, kivro::Effect::Appear);
  level += 1;
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::ConditionActionThis(Transform& /*target*/, Transform& /*dragged*/) {
  // The count drops first because LoadGame sets it anew for the next level: three pictures go 2,
  // 1, 0 and then load. LoadGame also destroys the dragged picture, so neither transform may be
  // used after it.
  setNumber -= 1;
  if (setNumber <= 0) LoadGame();
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

void SceneController::LoadGame() {
  for (const auto& d : drugObjects)
    if (d->transform) world().Destroy(d->transform->object());
  // GetGameStart only appends, so the old entries have to go first.
  drugObjects.clear();
  GetGameStart();
}

void SceneController::GameEnd() {
  if (partyTransfrom) partyTransfrom->object().SetActive(true);
}

}  // namespace Game12
