/*
 * Sets up one site at a time and moves on when its parts are placed. PlacesGet collects the site's
 * slots and spawn points, and GetGameStart turns the next set into draggable parts at those
 * points. ConditionThisAction counts placements down, and NextSet clears the site and repeats the
 * same steps for the next. The level index is raised once a set is laid out, so from then on the
 * running site is level - 1.
 */
#include "games/classic/buildings/buildings_game.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game15 {
namespace {

using engine::Ref;
using engine::Transform;

/// Parts left when the last level begins; every level before it has two.
constexpr int LastSetSize = 3;
constexpr int SetSize = 2;
constexpr int PartSortingOrder = 1;
constexpr float GrowSpeed = 5;  // 0.625 s
constexpr float GrowInterval = 0.2f;
constexpr float GrowWait = 0.1f;
constexpr float HintWait = 5;

}  // namespace

void SceneController::Start() {
  instance = this;
  BaseStart();
  // GetGameStart needs the spawn points collected here; without them it would end the game at
  // once.
  PlacesGet();
  GameConrollerFull::Start();
  GetGameStart();
}

void SceneController::PlacesGet() {
  // Past the last site nothing is collected, spawnPlaces stays empty, and GetGameStart then ends
  // the game.
  if (!levelsTransfrom || level >= static_cast<int>(levelsTransfrom->childCount())) return;
  Transform& site = levelsTransfrom->GetChild(static_cast<size_t>(level));
  site.object().SetActive(true);
  const size_t count = site.childCount();
  // In a site with five children, 5 / 2 = 2, so children 0 and 1 carry slots, 2 and 3 are spawn
  // points and 4 is skipped. Writing j + 1 < count also copes with a site that has no children.
  for (size_t j = 0; j + 1 < count; ++j) {
    Transform& child = site.GetChild(j);
    if (j < count / 2) {
      if (child.childCount() > 0) placeObjectsTransform.emplace_back(&child.GetChild(0));
    } else {
      spawnPlaces.emplace_back(&child);
    }
  }
  levelTransform = &site;
}

void SceneController::GetGameStart() {
  // A table of seven pictures leaves 7, 5 and 3 at levels 0, 1 and 2, so level 2 is recognised as
  // the last one.
  const int left = tableSprites ? static_cast<int>(tableSprites->sets.size()) - SetSize * level : 0;
  engine::log::Debug("{}", left);
  std::optional<std::vector<engine::SpritePtr>> set;
  if (tableSprites && left == LastSetSize) {
    CangeSetSize();
    // The step of two is passed explicitly because CangeSetSize has just raised the table's own
    // setSize to three.
    set = tableSprites->GetAllFrom(level, SetSize);
  } else if (tableSprites) {
    set = tableSprites->GetSet(level);
  }
  // A set with more parts than its site has points cannot be laid out; the game ends there.
  if (!set || set->empty() || !drugObjectPrefab || set->size() > spawnPlaces.size()) {
    GameEnd();
    return;
  }
  number = static_cast<int>(set->size());

  Ref<SceneController> self(this);
  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->ConditionThis(target, dragged);
  };
  const auto action = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionThisAction(target, dragged);
  };
  for (size_t i = 0; i < set->size(); ++i) {
    engine::Object& part =
        world().Instantiate(drugObjectPrefab->object(), spawnPlaces[i]->position(), engine::Quat(1, 0, 0, 0), nullptr);
    if (auto* r = part.Get<engine::SpriteRenderer>()) {
      r->sprite = (*set)[i];
      r->sortingOrder = PartSortingOrder;
    }
    // The part's index is its name, which ConditionThis compares with the slot's name.
    part.name = std::to_string(i);
    cloudObjects.push_back(std::make_shared<Game6::DrugObject>(Ref<Transform>(&part.transform()),
                                                               part.transform().position(), test, plaseObjects,
                                                               Ref<engine::Component>(this), action));
  }
  std::vector<Ref<Transform>> parts;
  for (const auto& c : cloudObjects) parts.push_back(c->transform);
  kivro::Animation::AnimationController().ArrayScaleAnimation(parts, kivro::Animation::SortingType::byX, *this,
                                                              engine::Vec3(1), GrowSpeed, false, GrowInterval, GrowWait,
                                                              kivro::Effect::Appear);
  level += 1;
  std::vector<Ref<Transform>> slots;
  for (const auto& p : *plaseObjects) slots.push_back(p->Transform());
  std::vector<Ref<Transform>> answers;
  for (const auto& c : cloudObjects) answers.push_back(c->transform);
  HowToPlayInit(answers, slots, test, HintWait);
}

void SceneController::CangeSetSize() {
  Ref<SceneController> self(this);
  // The handler is added when the last level begins, so a game that ends without reaching it does
  // not switch the celebration on from here. The caller has already checked tableSprites, which is
  // used below without a test.
  AddGameEnd([self] {
    if (self && self->partyTransfrom) self->partyTransfrom->object().SetActive(true);
  });
  if (fox) fox->object().SetActive(false);
  tableSprites->setSize = LastSetSize;
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::ConditionThisAction(Transform& target, Transform& dragged) {
  Ref<SceneController> self(this);
  kivro::Animation::AnimationController().ScaleMove(*this, Ref<Transform>(&dragged), target.localScale, GrowSpeed,
                                                    [self] {
                                                      if (self && self->number <= 0) self->NextSet();
                                                    });
  // The count drops before the scaling ends, so with two parts the second placement has made it 0
  // when its callback tests it and calls NextSet.
  number -= 1;
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

void SceneController::NextSet() {
  if (!levelTransform) return;
  // ClearState must run before PlacesGet, which appends to the lists and would otherwise mix the
  // old site's points with the new ones.
  ClearState();
  BaseStart();
  PlacesGet();
  GameConrollerFull::Start();
  GetGameStart();
}

void SceneController::ClearState() {
  // After the first site is laid out level is 1, so child 0 is the one switched off; the bounds
  // cover a level without a site.
  if (levelsTransfrom && level >= 1 && level - 1 < static_cast<int>(levelsTransfrom->childCount()))
    levelsTransfrom->GetChild(static_cast<size_t>(level - 1)).object().SetActive(false);
  placeObjectsTransform.clear();
  spawnPlaces.clear();
  for (const auto& c : cloudObjects)
    if (c->transform) world().Destroy(c->transform->object());
  cloudObjects.clear();
  plaseObjects->clear();
}

}  // namespace Game15
