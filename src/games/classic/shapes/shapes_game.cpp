/*
 * Plays the level table three entries at a time, building hollows and draggable shapes for a set
 * and moving on when all three are placed. GetLevelLoad picks the indices and BuildSet creates the
 * objects; a right drop runs ConditionThisAcition, which lowers numberSet and grows the shape, and
 * SetGrown shrinks the finished set and raises party. GameManager answers party with GetSet, which
 * clears the old objects before building again. When no full set is left, BuildSet raises win
 * after a delay and GameManager shows the party screen.
 */
#include "games/classic/shapes/shapes_game.h"

#include <cctype>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"
#include "shell/audio_manager.h"

namespace Game1 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr int SetSize = 3;
constexpr float GrowSpeed = 3;
constexpr float ShrinkSpeed = 5;
constexpr float GrowInterval = 0.5f;
constexpr float WinDelaySeconds = 1;
constexpr float HintDelaySeconds = 1.5f;
constexpr int ShapeSortingOrder = 2;

/// The character after the first "." of a sprite name, or 0.
char ShapeDigit(const std::string& name) {
  // Only the first dot counts: "a.2.3" gives '2', and a name that ends in its first dot gives 0.
  const size_t dot = name.find('.');
  return dot == std::string::npos || dot + 1 >= name.size() ? '\0' : name[dot + 1];
}

}  // namespace

// The digits do not follow the enum values: '2' is cricle, whose value is 2, but '3' is triangle,
// whose value is 1. Do not replace the switch with arithmetic on the digit.
ObjectType TypeOfSpriteName(const std::string& name) {
  switch (ShapeDigit(name)) {
    case '2':
      return ObjectType::cricle;
    case '3':
      return ObjectType::triangle;
    default:
      return ObjectType::squere;
  }
}

int ShapeNumberOfSpriteName(const std::string& name) {
  const char d = ShapeDigit(name);
  // '1' gives 0 and '3' gives 2, while '0', a letter or no character gives 0. The cast is needed
  // because isdigit is undefined for negative char values.
  return std::isdigit(static_cast<unsigned char>(d)) && d != '0' ? d - '1' : 0;
}

// BuildSet reads only tableSprites, so a change to sprites takes effect after this has run. A null
// sprite keeps its entry as a square, which leaves the indices of the later entries unchanged.
void TableSprites::SetSprites() {
  tableSprites.assign(sprites.size(), {});
  for (size_t i = 0; i < sprites.size(); ++i) {
    tableSprites[i].sprite = sprites[i];
    tableSprites[i].objectType = sprites[i] ? TypeOfSpriteName(sprites[i]->name) : ObjectType::squere;
  }
}

// The base gets a drop radius of 1, which BuildSet then replaces with the controller's gridSize.
ParentObject::ParentObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ObjectType objectType,
                           int number, ConditionTo conditionTo, kivro::PlaceList placeObjects,
                           Ref<engine::Component> controller, ConditionAction conditionAction)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects), 1,
                     std::move(conditionAction), controller),
      objectType(objectType),
      number(number) {
  this->transform = transform;
  this->startPosition = startPosition;
}

void SceneController::Start() {
  sameTarget = false;
  BaseStart();
  if (!instance) instance = this;
  tableSprites = nullptr;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprites>();
  yOfHiden = hight * 0.5f;
  // The first set is loaded directly, as there is nothing yet for GetSet to clear.
  GetLevelLoad({});
}

void SceneController::Update() {
  kivro::StepDraggables(parentObjects);
  BaseUpdate();
}

Transform* SceneController::TableTransform() const { return tableSprites ? &tableSprites->transform() : nullptr; }

void SceneController::GetSet(std::function<void()> action) {
  ClearReference();
  GetLevelLoad(std::move(action));
}

void SceneController::Party() {
  if (!party.empty()) party();
}

// Destroys the scene objects first, while the lists still lead to them. The lists must be empty
// before BuildSet, which appends to them; leftovers would join the shuffle and the matching.
void SceneController::ClearReference() {
  for (const auto& p : parentObjects)
    if (p->transform) world().Destroy(p->transform->object());
  for (const auto& h : hidenObjects)
    if (h->transform()) world().Destroy(h->transform()->object());
  parentObjectsReferens.clear();
  parentObjects.clear();
  hidenObjects.clear();
}

void SceneController::GetLevelLoad(std::function<void()> action) {
  // The last two indices are exchanged because the table runs square, circle, triangle while the
  // slots run square, triangle, circle. With setNumber 3 the set is {3, 5, 4}, and the next call
  // starts at 6.
  const LevelClass level({setNumber, setNumber + 2, setNumber + 1});
  BuildSet(level, std::move(action));
  setNumber += SetSize;
}

void SceneController::BuildSet(const LevelClass& level, std::function<void()> action) {
  const std::vector<int>& a = level.objectArray;
  const int length = tableSprites ? static_cast<int>(tableSprites->tableSprites.size()) : 0;
  // a[2] is the middle index of the set, so this asks whether the one after it exists. With six
  // entries {3, 5, 4} passes, as 4 < 5; with five it ends the game, so an incomplete set is not
  // played. A missing table has length 0 and ends here too, which is why tableSprites can be
  // dereferenced below.
  if (a[2] >= length - 1) {
    engine::log::Debug("Win");
    Ref<SceneController> self(this);
    AnimationController().WaitFor(
        *this,
        [self] {
          if (self) self->win();
        },
        WinDelaySeconds);
    return;
  }
  engine::log::Debug("{}_{}", length, a[2]);
  const auto& table = tableSprites->tableSprites;
  // A hollow's type comes from its slot, but a shape's type comes from its table entry. The two
  // agree only while each set of the table keeps the order square, circle, triangle.
  constexpr ObjectType slotTypes[SetSize] = {ObjectType::squere, ObjectType::triangle, ObjectType::cricle};
  for (int k = 0; k < SetSize; ++k) {
    const size_t slot = static_cast<size_t>(k);
    // A slot without a scene point puts its hollow at the origin.
    const engine::Vec3 at = slot < hidenObjectsTransforms.size() && hidenObjectsTransforms[slot]
                                ? hidenObjectsTransforms[slot]->position()
                                : engine::Vec3(0.0f);
    Transform& hollow = CreateHideObject(table[static_cast<size_t>(a[slot])], at, k);
    hidenObjects.push_back(std::make_shared<HidenObject>(slotTypes[k], Ref<Transform>(&hollow)));
  }
  Ref<SceneController> self(this);
  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->CondtitionThis(target, dragged);
  };
  const auto rightDrop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionThisAcition(target, dragged);
  };
  for (int k = 0; k < SetSize; ++k) {
    const TableSprite& entry = table[static_cast<size_t>(a[static_cast<size_t>(k)])];
    // The slots run to the right from ofsetMultiplay: with an offset of 2.5 they lie 0, 2.5 and 5
    // from it.
    const engine::Vec3 p{ofsetMultiplay + static_cast<float>(k) * offset, -0.5f * ParentsHight, 1};
    Transform& shape = CreateObject(entry, p, k);
    auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
    // Every hollow is a candidate for every shape; CondtitionThis decides which one fits.
    for (const auto& h : hidenObjects) places->push_back(std::make_shared<kivro::PlaceObject>(h->transform()));
    auto item = std::make_shared<ParentObject>(Ref<Transform>(&shape), p, entry.objectType, k, test, places,
                                               Ref<engine::Component>(this), rightDrop);
    item->gridSize = static_cast<float>(gridSize);
    parentObjects.push_back(item);
    parentObjectsReferens.push_back(item);
  }
  numberSet = SetSize;
  engine::log::Debug("{}", hidenObjects.size());
  RundomSort();
  AnimationController().RundomSort(parentObjects, 0);
  engine::log::Debug("{}", parentSize);
  std::vector<Ref<Transform>> grow;
  for (const auto& p : parentObjectsReferens) grow.push_back(p->transform);
  AnimationController().ArrayScaleAnimation(grow, kivro::Animation::SortingType::byX, *this, engine::Vec3(parentSize),
                                            GrowSpeed, false, GrowInterval, 0, kivro::Effect::Appear);
  if (action) action();
  // SetupHint reads the lists when the delay ends, so it works on whatever set is current then.
  AnimationController().WaitFor(
      *this,
      [self] {
        if (self) self->SetupHint();
      },
      HintDelaySeconds);
}

Transform& SceneController::CreateHideObject(const TableSprite& entry, engine::Vec3 position, int name) {
  engine::Object& o = world().Instantiate(*hideObjectPrefab, position, engine::Quat(1, 0, 0, 0), TableTransform());
  // The hollow is a mask cut from the same table picture as its shape, so the outlines agree.
  if (auto* mask = o.Get<engine::SpriteMask>()) mask->sprite = entry.sprite;
  o.name = "HidenSprite_" + std::to_string(name);
  return o.transform();
}

Transform& SceneController::CreateObject(const TableSprite& entry, engine::Vec3 position, int /*name*/) {
  engine::Object& o = world().Instantiate(*objectPrefab, position, engine::Quat(1, 0, 0, 0), TableTransform());
  if (auto* r = o.Get<engine::SpriteRenderer>()) {
    r->sortingOrder = ShapeSortingOrder;
    r->sprite = entry.sprite;
  }
  // Starts invisible at scale 0; the grow animation in BuildSet brings it up to parentSize.
  o.transform().localScale = engine::Vec3(0.0f);
  // The number comes from the picture's name and not from the slot: a digit of '3' gives
  // "Sprite_2".
  o.name = "Sprite_" + std::to_string(entry.sprite ? ShapeNumberOfSpriteName(entry.sprite->name) : 0);
  return o.transform();
}

void SceneController::RundomSort() {
  auto& random = world().random;
  const int count = static_cast<int>(parentObjects.size());
  AnimationController toolbox;
  for (int i = 0; i < count; ++i) {
    int j = random.Range(0, count);
    // A shape that draws itself takes the next one instead, and the last wraps to the first: of
    // three, i = 1 takes 2 and i = 2 takes 0. Each step therefore pairs two different shapes.
    if (j == i) j = i == count - 1 ? 0 : i + 1;
    if (j == i) continue;  // a single shape has no partner
    toolbox.MoveTransfromInsted(*parentObjects[static_cast<size_t>(i)], *parentObjects[static_cast<size_t>(j)]);
  }
}

// Both objects are looked up by address in the current lists, so a transform from a cleared set,
// or one that is no hollow or shape, gives false.
bool SceneController::CondtitionThis(Transform& target, Transform& dragged) const {
  const HidenObject* hollow = nullptr;
  for (const auto& h : hidenObjects)
    if (h->transform().Get() == &target) hollow = h.get();
  const ParentObject* shape = nullptr;
  for (const auto& p : parentObjects)
    if (p->transform.Get() == &dragged) shape = p.get();
  return hollow != nullptr && shape != nullptr && hollow->objectType == shape->objectType;
}

void SceneController::ConditionThisAcition(Transform& /*target*/, Transform& dragged) {
  showAnsw->showAnsw = false;
  Ref<SceneController> self(this);
  // SetGrown runs when the growth ends, and by then numberSet should count this drop. goodWork is
  // raised before the decrement, so its handlers still see the old count.
  AnimationController().ScaleMove(*this, Ref<Transform>(&dragged), engine::Vec3(1.0f), GrowSpeed, [self] {
    if (self) self->SetGrown();
  });
  goodWork();
  numberSet -= 1;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

void SceneController::SetGrown() {
  // Runs after every placed shape, but only an empty count goes on: after the first of three drops
  // numberSet is 2 and nothing shrinks.
  if (numberSet > 0) return;
  engine::log::Debug("{}", parentObjects.size());
  Ref<SceneController> self(this);
  AnimationController toolbox;
  for (size_t i = 0; i < parentObjects.size(); ++i) {
    kivro::Animation::Action done;
    // Only the first shape carries the callback, so one shrink of the set raises party once and
    // not three times.
    if (i == 0)
      done = [self] {
        if (self) self->Party();
      };
    toolbox.ScaleMove(*this, parentObjects[i]->transform, engine::Vec3(0.0f), ShrinkSpeed, done);
  }
}

void SceneController::SetupHint() {
  if (!howToPlay) return;
  std::vector<Ref<Transform>> silhouettes;
  for (const auto& h : hidenObjects) silhouettes.push_back(h->transform());
  Ref<SceneController> self(this);
  kivro::TransformHintSetup(
      *howToPlay, kivro::TransformsOf(parentObjects), silhouettes,
      [self](Transform& place, Transform& shape) { return self && self->CondtitionThis(place, shape); });
}

// A second manager destroys its own object and returns before subscribing, so subscribed_ stays
// false and its OnDestroy removes nothing.
void GameManager::Start() {
  if (instance && instance.Get() != this) {
    world().Destroy(object());
    return;
  }
  instance = this;
  if (!SceneManagerExtra) return;
  Ref<GameManager> self(this);
  SceneController& c = *SceneManagerExtra;
  // OnDestroy removes these by index, so the order wrong, goodWork, party, win must stay the same
  // in both places.
  tokens_ = {c.AddWrong([self] {
               if (self) self->WrongDetection();
             }),
             c.AddGoodWork([self] {
               if (self) self->ObjectIsDetected();
             }),
             c.AddParty([self] {
               if (self) self->ChageSet();
             }),
             c.AddWin([self] {
               if (self) self->Win();
             })};
  subscribed_ = true;
}

void GameManager::OnDestroy() {
  // With the controller gone there is no event left to unsubscribe from.
  if (!subscribed_ || !SceneManagerExtra) return;
  SceneController& c = *SceneManagerExtra;
  c.RemoveWrong(tokens_[0]);
  c.RemoveGoodWork(tokens_[1]);
  c.RemoveParty(tokens_[2]);
  c.RemoveWin(tokens_[3]);
  subscribed_ = false;
}

void GameManager::ObjectIsDetected() {
  engine::log::Debug("Cool");
  if (auto* c = SceneController::instance.Get(); c && c->charecter) c->charecter->SetTrigger("heppy");
}

void GameManager::WrongDetection() {
  engine::log::Debug("Oh no...");
  if (auto* c = SceneController::instance.Get(); c && c->charecter) c->charecter->SetTrigger("sad");
}

void GameManager::ChageSet() {
  // The count guards against a repeated party: shapes still growing at the last drop can each
  // reach SetGrown with the count at 0. Once the next set is built numberSet is 3 again, and a
  // late call changes nothing.
  if (auto* c = SceneController::instance.Get(); c && c->numberSet <= 0) c->GetSet();
}

void GameManager::Win() {
  auto* c = SceneController::instance.Get();
  if (c && c->partyScreenTransform) c->partyScreenTransform->object().SetActive(true);
  engine::log::Debug("Party");
}

}  // namespace Game1
