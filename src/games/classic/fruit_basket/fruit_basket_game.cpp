/*
 * Lays out one set of fruits at a time and swaps a basket's picture when a fruit of its colour id
 * is dropped there. GetGameStart creates the fruits and hands each draggable ConditionThis as test
 * and ConditionAction as result. The action counts numberTile down; at zero it calls nextLevel,
 * which clears the old fruits and builds the next set before the action returns. The baskets and
 * their shared place list are made once in Start and serve every level. With no set left,
 * GetGameStart raises gameEnd, which leads to OnGameEnd.
 */
#include "games/classic/fruit_basket/fruit_basket_game.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"
#include "shell/statistics.h"

namespace Game9 {
namespace {

using engine::Ref;
using engine::Transform;

constexpr int FruitOrder = 1;
constexpr float GrowSpeed = 5;
constexpr float GrowInterval = 0.3f;
constexpr float GrowWait = 0.1f;

}  // namespace

// Inside the initializer list the inner toChange and validId are the parameters, which hide the
// fields of the same name. The whole-number gridSize is converted to the float that the base
// takes.
DragObject::DragObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList placeObjects, int gridSize, ConditionAction conditionAction,
                       Ref<engine::Component> controller, engine::SpritePtr toChange, int validId)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects),
                     static_cast<float>(gridSize), std::move(conditionAction), controller),
      toChange(std::move(toChange)),
      validId(validId) {
  spellNameFindType = kivro::SpellNameFindType::byTransformName;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  Ref<SceneController> self(this);
  nextLevel = [self] {
    if (self) self->NextLevel();
  };
  if (engine::Object* table = world().FindWithTag("Table")) tableSprite = table->Get<TableSprite>();
  // Must come before GetGameStart, whose fruits all receive this same shared list. It is filled
  // only here, as the baskets stay in the scene from level to level.
  for (const auto& basket : plaseObjectsTransform)
    plaseObjects->push_back(std::make_shared<kivro::PlaceObject>(basket));
  GetGameStart();
  gameEnd.Add([self] {
    if (self) self->OnGameEnd();
  });
}

void SceneController::Update() {
  kivro::StepDraggables(dragObjects);
  BaseUpdate();
}

void SceneController::GetGameStart() {
  const auto set = tableSprite ? tableSprite->GetSet(level) : std::nullopt;
  if (!set || set->empty() || !drugObjectPrefab) {
    // The end counts as reached only if somebody listens; after that `ended` keeps a further call
    // from raising the event twice.
    if (!ended && !gameEnd.empty()) {
      ended = true;
      gameEnd();
    }
    return;
  }
  numberTile = static_cast<int>(set->size());
  // Comes before the loop, which puts entry k at positions[k], so the order of the points at that
  // moment decides where each fruit starts.
  kivro::CoinTossSwaps(positions, 1);

  Ref<SceneController> self(this);
  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->ConditionThis(target, dragged);
  };
  const auto rightDrop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionAction(target, dragged);
  };
  std::vector<kivro::Animation::TransformRef> grown;
  // One fruit a start point; a set shorter than the points leaves the rest empty.
  for (size_t k = 0; k < positions.size() && k < set->size(); ++k) {
    const SetFile& entry = (*set)[k];
    engine::Object& fruit =
        world().Instantiate(drugObjectPrefab->object(), positions[k]->position(), engine::Quat(1, 0, 0, 0), nullptr);
    // The colour id serves twice: as the object's name here and as validId below, which the drop
    // test reads.
    fruit.name = std::to_string(entry.color);
    // The fruit starts tiny and ArrayScaleAnimation below brings it to GrownScale.
    fruit.transform().localScale = engine::Vec3(0.1f);
    if (auto* r = fruit.Get<engine::SpriteRenderer>()) {
      r->sprite = entry.sprite;
      r->sortingOrder = FruitOrder;
    }
    dragObjects.push_back(std::make_shared<DragObject>(Ref<Transform>(&fruit.transform()), fruit.transform().position(),
                                                       test, plaseObjects, GridSize, rightDrop,
                                                       Ref<engine::Component>(this), entry.toChange, entry.color));
    grown.emplace_back(&fruit.transform());
  }
  // Counts the fruits really laid out. A set of three on two points gives 2; the set's own size
  // would leave the countdown stuck at 1.
  numberTile = static_cast<int>(dragObjects.size());
  kivro::Animation::AnimationController().ArrayScaleAnimation(grown, kivro::Animation::SortingType::byX, *this,
                                                              engine::Vec3(GrownScale), GrowSpeed, false, GrowInterval,
                                                              GrowWait, kivro::Effect::Appear);
  // Stands before the return below, so the levels advance in a scene without a hint hand too.
  level += 1;

  if (!HowToPlay) return;
  kivro::TransformHintSetup(
      *HowToPlay, kivro::TransformsOf(dragObjects), plaseObjectsTransform,
      [self](Transform& basket, Transform& fruit) { return self && self->ConditionThis(basket, fruit); });
}

// Compares addresses, so two fruits of one colour stay distinct. A fruit from a cleared level is
// not found and gives null.
std::shared_ptr<DragObject> SceneController::FindObject(const Transform& transform) const {
  for (const auto& d : dragObjects)
    if (d->transform.Get() == &transform) return d;
  return nullptr;
}

// A fruit with validId 2 fits just the basket named "2", and several fruits of one colour may go
// to the same basket. An unknown transform fits nowhere.
bool SceneController::ConditionThis(Transform& target, Transform& dragged) const {
  const auto fruit = FindObject(dragged);
  return fruit && target.object().name == std::to_string(fruit->validId);
}

void SceneController::ConditionAction(Transform& target, Transform& dragged) {
  engine::log::Debug("===================");
  // Each fruit of the running level counts once, however often its placement is reported.
  const auto fruit = FindObject(dragged);
  if (!fruit || std::ranges::find(placed, &dragged) != placed.end()) return;
  // Noted before nextLevel can run, because ClearState empties the list; added afterwards, the old
  // address would be carried into the new level.
  placed.push_back(&dragged);
  if (auto* r = target.object().Get<engine::SpriteRenderer>()) r->sprite = fruit->toChange;
  // The fruit is only hidden here, since its draggable stays in the list until ClearState destroys
  // the object with the rest of the level.
  dragged.object().SetActive(false);
  numberTile -= 1;
  // Runs the whole level change at once and destroys the dragged object on the way, so everything
  // that needs `dragged` has to come before this line.
  if (numberTile <= 0 && nextLevel) nextLevel();
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

// Clearing comes first because GetGameStart appends to dragObjects and takes numberTile from its
// size: three fruits left over would turn a count of 3 into 6.
void SceneController::NextLevel() {
  ClearState();
  GetGameStart();
}

void SceneController::ClearState() {
  // A fruit's object may be gone already, hence the test. The objects are destroyed through the
  // list, so the list can be emptied only afterwards.
  for (const auto& d : dragObjects)
    if (d->transform) world().Destroy(d->transform->object());
  dragObjects.clear();
  placed.clear();
}

// Each part is optional: a scene without celebration, hint hand, effect player or statistics skips
// just that step.
void SceneController::OnGameEnd() {
  if (partyTransfrom) partyTransfrom->object().SetActive(true);
  if (HowToPlay) HowToPlay->object().SetActive(false);
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Win, false);
  engine::log::Debug("GameEnd");
  if (kivro::AnalyticsGameEmpty::instant) kivro::AnalyticsGameEmpty::instant->GameEnd();
}

}  // namespace Game9
