/*
 * Builds one round of the shop at a time and moves on once two customers are served. Start fetches
 * the table and calls GameSet, which dresses the customers, spawns the treats and wraps them as
 * draggables. Update steps those draggables, and an accepted drop comes back through
 * ConditionAction. The second serve calls GameSet again after a wait, and a table with no set left
 * leads to Party instead. Object names tie a treat to its customer, and a customer's enabled
 * renderer means that it is still waiting.
 */
#include "games/colours_shapes_sizes/ice_cream_shop/ice_cream_shop_game.h"

#include <functional>
#include <string>

#include "engine/physics.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Colors::IceCream1 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

}  // namespace

DrugObjects::DrugObjects(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                         kivro::PlaceList places, Ref<engine::Component> host, ConditionAction conditionAction)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(places), std::move(host),
                     std::move(conditionAction)) {
  moveTo = true;
  gridSize = SceneController::GridSize;
  // GameSet renames the treats "0" and "1" for the drop test, so the spoken name has to come from
  // the sprite and not from the object.
  spellNameFindType = kivro::SpellNameFindType::bySpriteName;
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::Start() {
  if (firstScene) firstScene->object().SetActive(false);
  BaseStart();
  tableSprite = object().Get<TableSprite>();
  GameSet();
}

void SceneController::Update() {
  kivro::StepDraggables(drugObjects);
  BaseUpdate();
}

void SceneController::GameSet() {
  levelSet = 0;
  // The old draggables go before the table is asked, so the list is empty during the celebration
  // too.
  drugObjects.clear();
  const auto set = tableSprite ? tableSprite->GetSet(level) : std::nullopt;
  if (!set || set->empty()) {
    kivro::ReportGameEnd();
    Party();
    return;
  }
  correntSet = set->front();

  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionThis(target, dragged); };
  const auto drop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionAction(target, dragged);
  };
  const AnimationController animation;
  auto& random = world().random;
  int firstPlace = -1;
  for (size_t i = 0; i < charecters.size(); ++i) {
    // Slot i needs a treat at i and a holding picture at i + 2, so two customers take two treats
    // and four character pictures. A slot that lacks something is passed over before its customer
    // is touched.
    if (!charecters[i] || !itemPrefab || i >= correntSet.icecream.size() || i + 2 >= correntSet.charecters.size() ||
        icecream.size() < 2)
      continue;
    int place = random.Range(0, 2);
    if (i == 0) firstPlace = place;
    // Keeps the two treats apart: draws of 1 and 1 end as places 1 and 0. If slot 0 was skipped
    // above, firstPlace is still -1 and the second draw stands.
    if (i == 1 && place == firstPlace) place = 1 - place;
    if (!icecream[static_cast<size_t>(place)]) continue;

    engine::SpriteRenderer& customer = *charecters[i];
    // Serving the previous pair switched this renderer off, and ConditionAction ignores a customer
    // whose renderer is off, so it has to be on again for the new round.
    customer.SetEnabled(true);
    customer.sprite = correntSet.charecters[i];

    engine::Object& item =
        world().Instantiate(itemPrefab->object(), icecream[static_cast<size_t>(place)]->transform().position(),
                            engine::Quat(1, 0, 0, 0), nullptr);
    Ref<Transform> t(&item.transform());
    t->localScale = engine::Vec3(StartScale);
    animation.ScaleMove(*this, t, engine::Vec3(1.0f), GrowSpeed, {}, static_cast<float>(i) * GrowStagger,
                        kivro::Effect::Appear);
    const engine::SpritePtr& treat = correntSet.icecream[i];
    if (auto* r = item.Get<engine::SpriteRenderer>()) r->sprite = treat;
    // A treat picture of 2 by 1 units gets a 2.4 by 1.2 collider; with no picture the prefab's own
    // box size stays.
    if (auto* box = item.Get<engine::BoxCollider2D>(); box != nullptr && treat)
      box->size = treat->size * ColliderMargin;

    // Customer i and treat i get the same name, which is what ConditionThis compares; renaming
    // only one of them would make the treat undroppable.
    const std::string name = std::to_string(i);
    customer.object().name = name;
    item.name = name;
    Transform& holder = customer.transform();
    if (holder.childCount() > 0) {
      engine::Object& holding = holder.GetChild(0).object();
      if (auto* r = holding.Get<engine::SpriteRenderer>()) r->sprite = correntSet.charecters[i + 2];
      holding.SetActive(false);
    }
    // The treat is offered its own customer as the only place, not both customers.
    auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
    places->push_back(std::make_shared<kivro::PlaceObject>(Ref<Transform>(&holder)));
    drugObjects.push_back(
        std::make_shared<DrugObjects>(t, t->position(), test, places, Ref<engine::Component>(this), drop));
  }

  if (HowToPlay) {
    std::vector<Ref<Transform>> customers;
    for (size_t i = 0; i < charecters.size() && i < 2; ++i)
      if (charecters[i]) customers.emplace_back(&charecters[i]->transform());
    kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects), customers, &SceneController::ConditionThis);
  }
  // Raised only after a round was set up; the early return at the end of the table leaves it
  // alone.
  level += 1;
}

void SceneController::ConditionAction(Transform& customer, Transform& item) {
  auto* waiting = customer.object().Get<engine::SpriteRenderer>();
  // A customer is served once: a second report while it already holds its treat changes nothing.
  if (waiting != nullptr && !waiting->enabled()) return;
  if (customer.childCount() > 0) {
    engine::Object& holding = customer.GetChild(0).object();
    if (auto* r = holding.Get<engine::SpriteRenderer>()) r->sortingOrder = HoldingOrder;
    holding.SetActive(true);
  }
  // Besides hiding the waiting picture, this sets the mark that the check at the top reads on a
  // second report.
  if (waiting != nullptr) waiting->SetEnabled(false);
  world().Destroy(item.object());
  levelSet += 1;
  // The rebuild is delayed so that the served pair stays on show. The callback runs later, so it
  // holds a Ref and tests it in case the controller is gone by then.
  if (levelSet > 1) {
    Ref<SceneController> self(this);
    AnimationController().WaitFor(
        *this,
        [self] {
          if (self) self->GameSet();
        },
        NextLevelWait);
  }
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
  showAnsw->showAnsw = false;
}

void SceneController::Party() {
  if (partying) return;
  partying = true;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Win, false);
  if (party) party->object().SetActive(true);
}

}  // namespace Colors::IceCream1
