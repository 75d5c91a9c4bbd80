/*
 * Plays one vehicle at a time: GameSet names the slots and parts after their sprites and builds
 * the draggables, ConditionAction settles each drop, and party shows the finished vehicle and
 * drives it away, with GameSet called again on arrival. Object names carry the state of the match:
 * equal names fit, and Claim changes a name to take its object out of play. The parts of a level
 * share one `listPlace`, so a slot erased from it is gone for all of them. `number` counts the
 * drops left in the level and `levelsNumber` the vehicles left in the game.
 */
#include "games/colours_shapes_sizes/shape_vehicles/shape_vehicles_game.h"

#include <algorithm>
#include <string>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Shapes::Vehicles {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float HintInterval = 3;
constexpr float DriveDistance = 20;  // units to the left
constexpr float DriveSpeed = 5;      // units a second
constexpr int FinalOrder = 10;

engine::SpriteRenderer* Look(Transform& t) { return t.object().Get<engine::SpriteRenderer>(); }

// Gives an empty string when the object has no renderer or the renderer has no sprite.
std::string SpriteName(Transform& t) {
  auto* r = Look(t);
  return r && r->sprite ? r->sprite->name : std::string();
}

/// The first character once more in front: abc becomes aabc.
void Claim(Transform& t) {
  // An empty name has no first character to repeat and stays as it is.
  std::string& name = t.object().name;
  if (!name.empty()) name.insert(name.begin(), name.front());
}

}  // namespace

DrugObject::DrugObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList places, Ref<engine::Component> host, ConditionAction conditionAction)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(places), host,
                     std::move(conditionAction)) {
  scaleMove = true;
  multiSelect = true;
  onDrugDetection = true;
  detactionSave = false;
  // Claim alters object names during play, while the sprite's name stays the same.
  spellNameFindType = kivro::SpellNameFindType::bySpriteName;
}

void SceneController::Start() {
  instance = this;
  tableSprite = object().Get<TableSprite>();
  const auto first = tableSprite ? tableSprite->GetSet(0) : std::nullopt;
  // The count comes from the scene, two parents above the first record's `back`. If a link of that
  // chain is unset, `levelsNumber` stays 0 and party treats the first finished vehicle as the
  // last.
  if (first && !first->empty() && first->front().back && first->front().back->parent() &&
      first->front().back->parent()->parent())
    levelsNumber = first->front().back->parent()->parent()->childCount();
  GameSet();
  BaseStart();
}

void SceneController::GameSet() {
  drugObjects.clear();
  const auto set = tableSprite ? tableSprite->GetSet(level) : std::nullopt;
  if (!set || set->empty()) return;
  // The full name is needed because GameSet alone means this method here.
  const Shapes::Vehicles::GameSet& record = set->front();
  if (!record.places || !record.train) return;
  // One drop is expected for each slot, so `number` follows the slots and not the parts in
  // `train`.
  number = record.places->childCount();
  correntSet = record.places->parent();
  if (record.back && record.back->parent()) record.back->parent()->object().SetActive(true);

  // A new list: the last vehicle's parts keep theirs.
  listPlace = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (int i = 0; i < record.places->childCount(); ++i) {
    Transform& slot = record.places->GetChild(i);
    slot.object().name = SpriteName(slot);
    listPlace->push_back(std::make_shared<kivro::PlaceObject>(&slot));
  }
  Transform& train = *record.train;
  // The children of each part stay hidden while it is loose; ConditionAction shows them when the
  // part is dropped into its slot.
  for (int i = 0; i < train.childCount(); ++i)
    for (int c = 0; c < train.GetChild(i).childCount(); ++c) train.GetChild(i).GetChild(c).object().SetActive(false);

  Ref<SceneController> self(this);
  const auto test = [self](Transform& slot, Transform& part) { return self && self->ConditionTo(slot, part); };
  const auto drop = [self](Transform& slot, Transform& part) {
    if (self) self->ConditionAction(slot, part);
  };
  for (int i = 0; i < train.childCount(); ++i) {
    Transform& part = train.GetChild(i);
    part.object().name = SpriteName(part);
    drugObjects.push_back(std::make_shared<DrugObject>(Ref<Transform>(&part), part.position(), test, listPlace,
                                                       Ref<engine::Component>(this), drop));
  }

  if (HowToPlay) {
    // The hint gets place objects of its own, so erasing a slot from `listPlace` doesn't touch
    // them. Its test reads the names at the time of the call, and so it sees the changes that
    // Claim makes.
    std::vector<std::shared_ptr<kivro::PlaceObject>> starts, ends;
    for (const auto& d : drugObjects) starts.push_back(std::make_shared<kivro::PlaceObject>(d->transform));
    for (const auto& slot : *listPlace) ends.push_back(std::make_shared<kivro::PlaceObject>(slot->Transform()));
    const std::function<bool(kivro::PlaceObject&, kivro::PlaceObject&)> same = [](kivro::PlaceObject& a,
                                                                                  kivro::PlaceObject& b) {
      return a.Transform() && b.Transform() && a.Transform()->object().name == b.Transform()->object().name;
    };
    HowToPlay->Setup(starts, ends, same, same, kivro::RemoveType::CompareConditionAll, HintInterval,
                     kivro::ShowType::Moving, true);
  }
  // Reached when a level was set up; the early returns above leave `level` as it was.
  ++level;
}

// The test has a side effect. With slot and part both named abc, a held part turns the slot into
// aabc, so another part named abc no longer fits it. The result is still true, since the names
// were compared before the claim.
bool SceneController::ConditionTo(Transform& slot, Transform& part) {
  if (slot.object().name != part.object().name) return false;
  for (const auto& d : drugObjects)
    if (d->transform.Get() == &part && d->isDraging) {
      Claim(slot);
      break;
    }
  return true;
}

void SceneController::ConditionAction(Transform& slot, Transform& part) {
  // A slot carried by a loose part: the part dropped into it rides along from now on.
  if (Transform* carrier = slot.parent()) {
    // Loose means still in `drugObjects`. A carrier that has been placed was erased from that
    // list, and a part dropped into its slot keeps its own parent.
    const bool loose = std::any_of(drugObjects.begin(), drugObjects.end(),
                                   [carrier](const auto& d) { return d->transform.Get() == carrier; });
    if (loose) {
      part.SetParent(carrier, true);
      slot.object().SetActive(false);
    }
  }
  for (int c = 0; c < part.childCount(); ++c) part.GetChild(c).object().SetActive(true);

  const auto placed = std::find_if(drugObjects.begin(), drugObjects.end(),
                                   [&part](const auto& d) { return d->transform.Get() == &part; });
  if (placed != drugObjects.end()) {
    if (auto* r = Look(slot)) (*placed)->sortPos = r->sortingOrder;
    drugObjects.erase(placed);
  }
  // Takes the slot away from every part of this level, since they hold the same list.
  std::erase_if(*listPlace, [&slot](const kivro::PlacePtr& p) { return p && p->Transform().Get() == &slot; });
  if (auto* collider = part.object().Get<engine::Collider2D>()) world().Destroy(*collider);

  --number;
  if (number <= 0) party();
  // Both names change, so neither object matches an unclaimed part or slot that shows the same
  // picture. A slot already claimed in ConditionTo gets one more letter: abc, aabc, aaabc.
  Claim(slot);
  Claim(part);
  kivro::PlayEffect(kivro::Effect::Right);
}

void SceneController::party() {
  kivro::PlayEffect(kivro::Effect::Win);
  // With three levels the count goes 2, 1, 0, and the third vehicle is the last.
  --levelsNumber;
  if (!correntSet) return;
  Transform& vehicle = *correntSet;
  const bool last = levelsNumber <= 0;
  if (last) {
    kivro::ReportGameEnd();
    // Taken out of the vehicle before the drive, so that it doesn't leave with it.
    if (Transform* party = vehicle.Find("Party")) {
      party->object().SetActive(true);
      party->SetParent(nullptr, true);
    }
    if (blackText) blackText->object().SetActive(true);
    if (auto* r = Look(vehicle)) r->sortingOrder = FinalOrder;
  }
  // The separate tiles give way to the vehicle's own renderer, which shows it as one picture.
  if (Transform* tiles = vehicle.Find("Tiles")) tiles->object().SetActive(false);
  if (auto* r = Look(vehicle)) r->SetEnabled(true);
  // Detached, so it stays behind when the vehicle moves off. It is switched off on arrival, after
  // GameSet has set up the next level; after the last vehicle it is left on.
  Ref<Transform> fon(vehicle.Find("Fon"));
  if (fon) fon->SetParent(nullptr, true);
  if (Transform* anim = vehicle.Find("Anim"))
    for (int c = 0; c < anim->childCount(); ++c) anim->GetChild(c).object().SetActive(true);

  Ref<SceneController> self(this);
  // 20 units at 5 units a second take 4 seconds, and the next level is set up when they are over.
  AnimationController().MoveTo(*this, Ref<Transform>(&vehicle), vehicle.position() - engine::Vec3(DriveDistance, 0, 0),
                               DriveSpeed, [self, fon, last] {
                                 if (!self || last) return;
                                 self->GameSet();
                                 if (fon) fon->object().SetActive(false);
                               });
}

}  // namespace Shapes::Vehicles
