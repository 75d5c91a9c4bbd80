/*
 * Runs the pool levels from the table, one GameSet call per level. GameSet places the forms,
 * spawns the items, shuffles them and hands each one the same list of characters as targets. A
 * right drop reaches CondtionActionthis, which changes the character's picture and counts `number`
 * down; the last drop schedules the next GameSet after the level's wait. When the table has no set
 * for `level`, GameSet calls Party instead. Matching rests on object names, which GameSet writes
 * as the numbers 0 and 1.
 */
#include "games/colours_shapes_sizes/pool/pool_game.h"

#include <algorithm>
#include <string>

#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace BigSmall::Pool {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float StartScale = 0.01f;
constexpr float ItemGrowth = 1.2f;
constexpr float BiggerItem = 1.25f;
constexpr float ItemSpeed = 2;  // 0.25 s
constexpr float FormMargin = 1.1f;
constexpr float SmallerForm = 1.2f;
constexpr float BiggerForm = 1.3f;
constexpr float FormSpeed = 2.5f;  // about 0.31 s
constexpr float Stagger = 0.3f;

float LargerSide(const engine::SpritePtr& sprite) { return sprite ? std::max(sprite->size.x, sprite->size.y) : 0; }

}  // namespace

bool SceneController::Condtionthis(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::Start() {
  instance = this;
  // GameSet reads the table through this reference, and without it would go straight to Party, so
  // the lookup has to come first.
  tableSprites = object().Get<TableSprites>();
  GameSet();
  BaseStart();
}

void SceneController::MoveCharacter(size_t index) {
  if (!gameSets.action || index >= charecters.size() || !charecters[index]) return;
  if (Transform* place = gameSets.action->Find(std::to_string(index)))
    charecters[index]->transform().SetPosition(place->position());
}

void SceneController::GameSet() {
  // Both forms are scaled against the width of form 0's sprite. Without that sprite a width of 1
  // is used, which keeps the division below defined.
  auto* formRenderer = !objForms.empty() && objForms[0] ? objForms[0]->object().Get<engine::SpriteRenderer>() : nullptr;
  const float width = formRenderer && formRenderer->sprite ? formRenderer->sprite->size.x : 1.0f;
  const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt;
  if (!set || set->empty()) {
    Party();
    return;
  }
  drugObjects.clear();
  gameSets = set->front();
  // Two right drops finish a level: the count goes from 2 to 1 to 0, and at 0 CondtionActionthis
  // schedules the next GameSet.
  number = 2;

  Transform* forms = gameSets.action ? gameSets.action->Find("Forms") : nullptr;
  for (size_t f = 0; f < objForms.size() && f < 2; ++f) {
    if (!objForms[f]) continue;
    if (Transform* place = forms ? forms->Find(std::to_string(f)) : nullptr)
      objForms[f]->SetPosition(place->position());
    else if (f < iteams.size() && iteams[f])
      // The shuffle of the last level may have left this form under the other item's spawn point.
      objForms[f]->SetPosition(iteams[f]->transform().position());
  }

  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return Condtionthis(target, dragged); };
  const auto drop = [self](Transform& target, Transform& dragged) {
    if (self) self->CondtionActionthis(target, dragged);
  };
  auto targets = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& c : charecters)
    if (c) targets->push_back(std::make_shared<kivro::PlaceObject>(Ref<Transform>(&c->transform())));

  for (size_t i = 0; i < gameSets.iteams.size() && objectPrefab; ++i) {
    if (gameSets.onStart) MoveCharacter(i);
    const bool spawned = i < iteams.size() && iteams[i];
    const engine::Vec3 position = spawned ? iteams[i]->transform().position() : engine::Vec3(0.0f);
    engine::Object& copy = world().Instantiate(objectPrefab->object(), position, engine::Quat(1, 0, 0, 0));
    copy.transform().localScale = engine::Vec3(StartScale);
    const float delay = Stagger * static_cast<float>(i);
    // Item 0 starts growing at once and ends at scale 1.2; item 1 starts 0.3 s later and ends at
    // 1.2 * 1.25 = 1.5.
    AnimationController().ScaleMove(*this, Ref<Transform>(&copy.transform()),
                                    engine::Vec3(ItemGrowth * (i == 0 ? 1.0f : BiggerItem)), ItemSpeed, {}, delay,
                                    kivro::Effect::Appear);
    if (i < objForms.size() && objForms[i]) {
      objForms[i]->localScale = engine::Vec3(StartScale);
      // The form follows the larger side of its item's sprite, with a margin. For an item side of
      // 2 and a form width of 4, h is 1.1 * 2 / 4 = 0.55, so form 0 grows to 0.55 * 1.2 * 1.2 =
      // 0.792; with the same sizes form 1 would reach 0.55 * 1.3 * 1.2 = 0.858.
      const float h = FormMargin * LargerSide(gameSets.iteams[i]) / width;
      AnimationController().ScaleMove(*this, objForms[i], engine::Vec3(h * (i == 0 ? SmallerForm : BiggerForm) * 1.2f),
                                      FormSpeed, {}, delay, kivro::Effect::None);
      // The form hangs on its item just for the shuffle below, so that both change place together.
      // The loop after the shuffle frees the forms again; otherwise they would follow their items
      // when dragged.
      objForms[i]->SetParent(&copy.transform(), true);
    }
    if (auto* r = copy.Get<engine::SpriteRenderer>()) r->sprite = gameSets.iteams[i];
    // Item i and character i get the same name. Condtionthis compares the names and
    // CondtionActionthis parses them back into indices with std::stoi, which throws on text
    // without a leading number, so they must stay numeric.
    copy.name = std::to_string(i);
    if (i < charecters.size() && charecters[i]) {
      charecters[i]->object().name = std::to_string(i);
      if (!gameSets.StartCharecters.empty() && i < gameSets.StartCharecters.size())
        charecters[i]->sprite = gameSets.StartCharecters[i];
    }
    drugObjects.push_back(std::make_shared<DrugObject>(Ref<Transform>(&copy.transform()), position, test, targets,
                                                       Ref<engine::Component>(this), drop));
  }
  AnimationController().RundomSort(drugObjects, 0);
  for (const auto& form : objForms)
    if (form) form->SetParent(nullptr, true);

  if (HowToPlay) {
    std::vector<Ref<Transform>> characters;
    for (const auto& c : charecters)
      if (c) characters.emplace_back(&c->transform());
    kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects), characters, Condtionthis);
  }
  // Raised only after a level has been built, so the next call to GameSet asks the table for the
  // one that follows.
  ++level;
}

void SceneController::CondtionActionthis(Transform& target, Transform& dragged) {
  ++rightMoves;  // a right drop is this game's right move
  // Copied before the item is destroyed, because MoveCharacter needs the number further down.
  const std::string name = dragged.object().name;
  world().Destroy(dragged.object());
  const size_t c = static_cast<size_t>(std::stoi(target.object().name));
  if (auto* r = target.object().Get<engine::SpriteRenderer>(); r && c < gameSets.Charecters.size())
    r->sprite = gameSets.Charecters[c];
  --number;
  // With onStart set, GameSet has already moved the characters. The item's number can stand for
  // the character's here because the drop test demanded equal names.
  if (gameSets.action && !gameSets.onStart) MoveCharacter(static_cast<size_t>(std::stoi(name)));
  if (number <= 0) {
    // The controller may be gone when the wait ends, so the callback holds a Ref and tests it
    // before starting the level.
    Ref<SceneController> self(this);
    AnimationController().WaitFor(
        *this,
        [self] {
          if (self) self->GameSet();
        },
        gameSets.wait);
  }
  kivro::PlayEffect(kivro::Effect::Right);
  Vibr();
}

void SceneController::Vibr() { Vibrate(); }

void SceneController::Party() {
  kivro::PlayEffect(kivro::Effect::Win);
  kivro::ReportGameEnd();
  for (const auto& c : charecters)
    if (c) c->object().SetActive(false);
  if (partyScreenTransform) partyScreenTransform->object().SetActive(true);
}

}  // namespace BigSmall::Pool
