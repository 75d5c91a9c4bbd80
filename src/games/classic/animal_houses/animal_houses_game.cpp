/*
 * Plays the level table set by set. GetLevelStart reads the next set, makes a copy per picture and
 * wraps it in a draggable whose callbacks are ConditionThis, the drop test, and coditionAntion,
 * the placement. A placement takes the animal off drugObjects and, at once or on arrival, calls
 * CountHome. When setNumber reaches zero, CountHome schedules GameLoad, which clears the level's
 * lists and calls GetLevelStart again. Matching goes by object name: an animal shares its index
 * with its drop place and its picture's name with its exact place.
 */
#include "games/classic/animal_houses/animal_houses_game.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "framework/services.h"
#include "games/classic/animal_houses/skin.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game14 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float GrowSpeed = 5;  // 0.625 s
constexpr float AnimalStagger = 0.5f;
constexpr float ShadowStagger = 1;
constexpr float StartScale = 0.01f;
constexpr float DropRadius = 3;
/// An animal must leave its spawn point by this much before a house takes it.
constexpr float LeaveDistance = 2;
constexpr float HomeSpeed = 5;
constexpr float NextLevelPause = 0.7f;
constexpr float SkinDelay = 0.001f;
constexpr float HintInterval = 3;

/// The renderer that shows an animal: its own, or else the first one below it.
engine::Renderer* AnimalRenderer(const Transform& animal) {
  if (auto* own = animal.object().Get<engine::SpriteRenderer>()) return own;
  return animal.object().GetInChildren<engine::Renderer>(true);
}

/// The name of the picture an animal shows: its sprite, or its skin's main texture.
std::string PictureName(const Transform& animal) {
  // An own sprite renderer decides the answer even when it has no sprite: the name is then empty
  // and the skin is not consulted.
  if (auto* own = animal.object().Get<engine::SpriteRenderer>()) return own->sprite ? own->sprite->name : "";
  if (auto* skin = animal.object().GetInChildren<kivro::SkinRenderer>(true)) return skin->MainTextureName();
  return {};
}

}  // namespace

void SceneController::Start() {
  BaseStart();
  instance = this;
  // ConditionThis indexes entries 0 and 1 without a size check, so both must exist before an
  // animal can be dragged.
  drugObjectsTransforms.assign(2, {});
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprite>();
  GetLevelStart();
  if (partyTransform) partyScreenTransform = partyTransform;
}

void SceneController::Update() {
  kivro::StepDraggables(drugObjects);
  BaseUpdate();
}

void SceneController::GetLevelStart() {
  const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt;
  level += 1;
  // The background takes the last picture: a set of three makes two animals with background on and
  // three with it off. The empty test keeps the unsigned size from wrapping below zero.
  const size_t pictures = set ? set->size() - (background && !set->empty() ? 1 : 0) : 0;
  // One animal needs one spawn point, two or more need at least two. A level that cannot be laid
  // out ends the game just as a table that has run out does, and the ended flag keeps the ending
  // from being reported twice.
  if (!set || pictures == 0 || spawnPlaces.size() < std::min<size_t>(pictures, 2)) {
    if (ended) return;
    ended = true;
    engine::log::Debug("GameEnd");
    if (!gameEnd.empty()) gameEnd();
    kivro::ReportGameEnd();
    const Ref<Transform> party = partyTransform ? partyTransform : partyScreenTransform;
    if (party) party->object().SetActive(true);
    return;
  }
  setNumber = static_cast<int>(pictures);
  engine::log::Debug("{}", background ? "True" : "False");
  if (background && backGroundTransfrom)
    if (auto* r = backGroundTransfrom->object().Get<engine::SpriteRenderer>()) r->sprite = set->back();

  Ref<SceneController> self(this);
  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->ConditionThis(target, dragged);
  };
  const auto action = [self](Transform& target, Transform& dragged) {
    if (self) self->coditionAntion(target, dragged);
  };
  auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& p : placeTransforms) places->push_back(std::make_shared<kivro::PlaceObject>(p));

  const AnimationController toolbox;
  int slot = 0;
  for (size_t i = 0; i < pictures; ++i) {
    const int r = world().random.Range(0, 2);
    // The second animal takes the other point when it draws the first one's: if animal 0 drew 1
    // and animal 1 draws 1 as well, it gets 1 - 1 = 0. From the third animal on the draw stands,
    // so points can be shared.
    slot = (i == 1 && r == slot) ? 1 - r : r;
    const bool skinned = !skeletPrefabs.empty();
    // Animals beyond the last template reuse it: with two templates, animal 2 gets template 1.
    const Ref<Transform> prefab = skinned ? skeletPrefabs[std::min(i, skeletPrefabs.size() - 1)] : drugObjectProfab;
    if (!prefab) continue;
    const Ref<Transform> spawn = spawnPlaces[static_cast<size_t>(slot) % spawnPlaces.size()];
    engine::Object& copy = world().Instantiate(prefab->object(), spawn->position(), engine::Quat(1, 0, 0, 0), nullptr);
    // The index as a name is what ConditionThis and the hint compare with the drop place's name.
    copy.name = std::to_string(i);
    copy.transform().localScale = engine::Vec3(StartScale);
    const Ref<Transform> animal(&copy.transform());
    Ref<Transform> shadow;
    if (copy.transform().childCount() > 0) {
      shadow = &copy.transform().GetChild(0);
      // Once detached, the shadow no longer follows the dragged animal and can be scaled on its
      // own. It also makes the skinned piece the first child, which the skin step below relies on.
      shadow->SetParent(nullptr, true);
    }
    const float delay = static_cast<float>(i);
    // The handles are kept so that a placement can stop a grow-in early. Animal 1 starts after 0.5
    // seconds and its shadow after 1 second; animal 0 and its shadow start without delay.
    growIns.emplace_back(animal, toolbox.ScaleMove(*this, animal, engine::Vec3(1), GrowSpeed, {}, delay * AnimalStagger,
                                                   kivro::Effect::Appear));
    if (shadow)
      growIns.emplace_back(shadow, toolbox.ScaleMove(*this, shadow, engine::Vec3(1), GrowSpeed, {},
                                                     delay * ShadowStagger, kivro::Effect::Appear));

    const engine::SpritePtr& picture = (*set)[i];
    if (skinned && copy.transform().childCount() > 0) {
      auto* skin = copy.GetInChildren<kivro::SkinRenderer>(true);
      engine::log::Debug("Material change {}", skin && skin->sharedMaterial ? skin->sharedMaterial->name : "None");
      // Each copy gets a material of its own, because setting the picture on the template's shared
      // material would change every renderer that uses it.
      auto material = std::make_shared<kivro::SkinMaterial>();
      if (skin && skin->sharedMaterial) *material = *skin->sharedMaterial;
      material->mainTexture = picture;
      SetSkin* keeper = copy.GetInChildren<SetSkin>(true);
      if (keeper == nullptr) keeper = &copy.transform().GetChild(0).object().Add<SetSkin>();
      const Ref<SetSkin> kept(keeper);
      // Until Init runs, the copy keeps the template's material. The Ref turns the call into
      // nothing if the copy is destroyed during the wait.
      toolbox.WaitFor(
          *this,
          [kept, material] {
            if (kept) kept->Init(material);
          },
          SkinDelay);
    } else if (auto* sprite = copy.Get<engine::SpriteRenderer>()) {
      sprite->sprite = picture;
    }
    drugObjectsChilds.emplace_back(shadow, animal);
    drugObjectsTransfroms.push_back(animal);

    auto item = std::make_shared<Game6::DrugObject>(animal, copy.transform().position(), test, places,
                                                    Ref<engine::Component>(this), action, 1);
    item->gridSize = DropRadius;
    item->UpdateDrugRetectionInit();
    item->animated = true;
    item->noPlasing = true;
    drugObjects.push_back(item);
  }
  engine::log::Debug("{}", drugObjects.size());

  if (HowToPlay) {
    std::vector<std::shared_ptr<kivro::PlaceObject>> starts, ends;
    for (const auto& d : drugObjects) starts.push_back(std::make_shared<kivro::PlaceObject>(d->transform));
    for (const auto& p : placeTransforms) ends.push_back(std::make_shared<kivro::PlaceObject>(p));
    const std::function<bool(kivro::PlaceObject&, kivro::PlaceObject&)> condition = [](kivro::PlaceObject& start,
                                                                                       kivro::PlaceObject& end) {
      return start.Transform() && end.Transform() && end.Transform()->object().name == start.Transform()->object().name;
    };
    // DraggableOf searches the animals still to be placed, so the hint does not offer one that has
    // already been taken in.
    const std::function<bool(kivro::PlaceObject&, kivro::PlaceObject&)> open = [self](kivro::PlaceObject& start,
                                                                                      kivro::PlaceObject&) {
      return self && start.Transform() && self->DraggableOf(*start.Transform()) != nullptr;
    };
    HowToPlay->Setup(starts, ends, condition, open, kivro::RemoveType::CompareConditionAll, HintInterval,
                     kivro::ShowType::Moving, true);
  }
}

// Null means the animal is not, or no longer, waiting to be placed. The pointer stays owned by
// drugObjects and must not be kept past the erase in coditionAntion.
Game6::DrugObject* SceneController::DraggableOf(const Transform& animal) const {
  for (const auto& d : drugObjects)
    if (d->transform.Get() == &animal) return d.get();
  return nullptr;
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  std::shared_ptr<Game6::DrugObject> mine;
  for (const auto& d : drugObjects)
    if (d->transform.Get() == &dragged) mine = d;
  // Entry 0 keeps its animal for as long as that draggable lives, and another animal goes into
  // entry 1. Because the entries are weak, an animal taken in frees its entry by itself, and the
  // next one tested can take entry 0.
  const auto first = drugObjectsTransforms[0].lock();
  if (!first)
    drugObjectsTransforms[0] = mine;
  else if (first->transform.Get() != &dragged)
    drugObjectsTransforms[1] = mine;
  for (const auto& entry : drugObjectsTransforms) {
    const auto d = entry.lock();
    if (!d || d->transform.Get() != &dragged) continue;
    // Both conditions must hold, and the distance is strict: animal "1" over place "1" is refused
    // at exactly 2 units from its start and accepted at 2.1.
    return glm::distance(dragged.position(), d->startPosition) > LeaveDistance &&
           target.object().name == dragged.object().name;
  }
  return false;
}

void SceneController::coditionAntion(Transform& target, Transform& dragged) {
  // An animal counts once: a placement reported again after it left the list changes nothing.
  Game6::DrugObject* item = DraggableOf(dragged);
  if (item == nullptr) return;
  item->active = false;
  Ref<Transform> shadow;
  for (const auto& pair : drugObjectsChilds)
    if (pair.b.Get() == &dragged) shadow = pair.a;
  showAnsw->showAnsw = false;
  // A grow-in still running would undo the shrink and the settling scale below.
  for (const auto& [grown, routine] : growIns)
    if (grown.Get() == &dragged || (shadow && grown == shadow)) StopRoutine(routine);

  // The default goal is the parent of the drop place; an exact place replaces it below, and the
  // drop place itself serves when it has no parent.
  Ref<Transform> destination(target.parent());
  engine::log::Debug("{}", drugObjects.size());
  std::erase_if(drugObjects, [&](const auto& d) { return d.get() == item; });
  engine::log::Debug("{}", drugObjects.size());

  const Ref<Transform> animal(&dragged);
  Ref<Transform> exact;
  // Without an exact place the animal counts as home at the drop, so the pause before the next
  // level overlaps its flight. With one, the count waits for the arrival callback, which must call
  // CountHome or the level would never finish.
  if (exacPlases.empty()) {
    CountHome();
  } else {
    const std::string name = PictureName(dragged);
    engine::log::Debug("{}_____________-", name);
    for (const auto& p : exacPlases)
      if (p && p->object().name == name) {
        exact = p;
        break;
      }
    if (exact)
      destination = exact;
    else
      CountHome();
  }
  if (!destination) destination = Ref<Transform>(&target);

  const AnimationController toolbox;
  std::function<void()> arrival;
  if (exact) {
    Ref<SceneController> self(this);
    arrival = [self, animal, exact] {
      if (!self) return;
      if (animal) {
        if (auto* animator = animal->object().GetInChildren<engine::Animator>(true)) animator->SetTrigger("Active");
        if (auto* own = animal->object().Get<engine::SpriteRenderer>()) own->SetEnabled(false);
        const Transform* house = exact ? exact->parent() : nullptr;
        // When the house is showing, the exact place's own object takes over and the animal is
        // hidden; otherwise the animal itself stays where it arrived.
        if (house != nullptr && house->object().activeInHierarchy()) {
          exact->object().SetActive(true);
          animal->object().SetActive(false);
        }
      }
      self->CountHome();
    };
  }
  toolbox.MoveTo(*this, animal, destination, HomeSpeed, arrival);
  if (shadow) toolbox.ScaleMove(*this, shadow, engine::Vec3(0), HomeSpeed);
  toolbox.ScaleMove(*this, animal, destination->localScale, HomeSpeed);

  if (auto* house = destination->object().Get<engine::SpriteRenderer>()) {
    if (engine::Renderer* shown = AnimalRenderer(dragged)) {
      // Sharing the sorting order of the destination's sprite draws the animal at that sprite's
      // depth instead of its own.
      shown->sortingOrder = house->sortingOrder;
      if (house->flipY) shown->transform().localScale.x = -shown->transform().localScale.x;
    }
  }
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

void SceneController::CountHome() {
  setNumber -= 1;
  if (setNumber > 0) return;
  Ref<SceneController> self(this);
  AnimationController().WaitFor(
      *this,
      [self] {
        if (self) self->GameLoad();
      },
      NextLevelPause);
}

void SceneController::GameLoad() {
  // Clearing has to come first, since GetLevelStart appends to the same lists.
  ClearState();
  GetLevelStart();
}

void SceneController::ClearState() {
  for (const auto& pair : drugObjectsChilds) {
    if (pair.a) world().Destroy(pair.a->object());
    // Shadows are destroyed whatever the animal's kind, but an animal goes only if it has a sprite
    // renderer of its own; a skinned one without it stays in the scene.
    if (pair.b && pair.b->object().Get<engine::SpriteRenderer>() != nullptr) world().Destroy(pair.b->object());
  }
  drugObjectsChilds.clear();
  drugObjects.clear();
  growIns.clear();
}

}  // namespace Game14
