/*
 * Builds the card sets and handles the drops on them, with mod choosing between the deck and the
 * rounds. The builders fill places and drugObjects, and the cards call back ConditionThis for a
 * test and ConditionThisAction for a right drop. That action counts number down, and at zero a
 * delayed GetGameStart builds the next set. A deck level without a set leads through ChangeMod to
 * the rounds, which go on with the same level counter until the boards run out. objectTransforms,
 * turn_ and tilt_ are parallel lists; the turning routines write the angles and Pose combines
 * them.
 */
#include "games/numbers_puzzles_cards/flash_cards/flash_cards_game.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace FlashCards {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;

constexpr float GrowSpeed = 3;
constexpr float PulseScale = 1.1f;
constexpr float PulseUpSpeed = 1;
constexpr float PulseDownSpeed = 0.6f;
constexpr float NextCardAfter = 0.8f;
constexpr float NextSetAfter = 2;
constexpr float SwitchAfter = 1;
constexpr float DeckPickRadius = 4;
/// A turn's half (back to edge-on, edge-on to face) advances this much a second, from 0 to 1.1.
constexpr float TurnRate = 3;
/// The tilt's easing rate grows by this much a second; the tilt routine ends when it reaches 1.1.
constexpr float TiltRate = 0.05f;
constexpr float CameraSpeed = 2;
constexpr float RoundCardScale = 0.89f;
constexpr float RoundCardLean = 35;
constexpr float GrowInterval = 0.1f;
constexpr float FadeOutSpeed = 20;
constexpr float FadeInSpeed = 10;
constexpr float FadeEpsilon = 0.1f;
constexpr int PositionSwaps = 10;

}  // namespace

DrugObject::DrugObject(Ref<engine::Transform> transform, Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList places, Ref<engine::Component> host, ConditionAction conditionAction)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(places), std::move(host),
                     std::move(conditionAction)) {
  spellNameFindType = kivro::SpellNameFindType::bySpriteName;
  gridSize = 3;
}

void SceneController::Start() {
  if (engine::Object* tagged = world().FindWithTag("CharecterReactionBad"))
    if (auto* reaction = tagged->Get<kivro::CharecterReactionBad>()) charecterReaction = Ref(reaction);
  BaseStart();
  GetGameStart();
}

void SceneController::Update() {
  BaseUpdate();
  kivro::StepDraggables(drugObjects);
}

void SceneController::GetGameStart() {
  if (mod)
    BuildRound();
  else
    BuildDeck();
}

// Wraps the current places in a new list that the cards of one build share. It is a snapshot:
// places must be filled before the call, and clearing places later leaves cards already made with
// their own list.
kivro::PlaceList SceneController::TargetList() const {
  auto list = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& p : places) list->push_back(std::make_shared<kivro::PlaceObject>(p));
  return list;
}

// Lays out the set at index level, or hands over to ChangeMod when there is none. The countdown
// starts from DeckCards and not from the set's size, so with nine cards number would stop at 1 and
// the next set would not come.
void SceneController::BuildDeck() {
  const auto tables = object().GetAll<TableSprites>();
  number = DeckCards;
  auto set = tables.empty() ? std::nullopt : tables[0]->GetSet(level);
  if (!set) {
    ChangeMod();
    return;
  }
  ChangeSort(*set);
  if (levelsTransfrom && level < levelsTransfrom->childCount()) {
    Transform& board = levelsTransfrom->GetChild(level);
    board.object().SetActive(true);
    for (int c = 0; c < board.childCount(); ++c)
      if (board.GetChild(c).name() != "Des") places.emplace_back(&board.GetChild(c));
  }
  kivro::CoinTossSwaps(*set, 0);

  const int count = static_cast<int>(set->size());
  const Vec3 at = spawnPlace ? spawnPlace->position() : transform().position();
  const Vec3 size = spawnPlace ? spawnPlace->localScale : Vec3(1.0f);
  const kivro::PlaceList targets = TargetList();
  Ref<SceneController> self(this);
  const auto test = [self](Transform& place, Transform& card) { return self && self->ConditionThis(place, card); };
  const auto drop = [self](Transform& place, Transform& card) {
    if (self) self->ConditionThisAction(place, card);
  };
  for (int j = 0; j < count; ++j) {
    engine::Object& o = world().Instantiate(cardPrefab->object(), at, engine::Quat(1, 0, 0, 0));
    auto* look = o.Get<engine::SpriteRenderer>();
    if (look != nullptr) {
      look->sprite = (*set)[static_cast<size_t>(j)];
      look->sortingOrder = cardPrefab->sortingOrder + count - j;
    }
    o.name = std::to_string(j);
    o.transform().localScale = Vec3(0.01f);
    const float tilt = static_cast<float>(world().random.Range(-15, 15));
    objectTransforms.emplace_back(&o.transform());
    turn_.push_back(0);
    tilt_.push_back(tilt);
    Pose(static_cast<int>(objectTransforms.size()) - 1);
    auto card = std::make_shared<DrugObject>(Ref<Transform>(&o.transform()), o.transform().position(), test, targets,
                                             Ref<engine::Component>(this), drop);
    card->sortPos = cardPrefab->sortingOrder + count - 1;
    // The cards are dragged in index order: ConditionThisAction switches the next one on after a
    // right drop.
    card->active = j == 0;
    card->phisicsDetection = false;
    card->UpdateDrugRetectionInit();
    AnimationController().ScaleMove(*this, Ref<Transform>(&o.transform()), size, GrowSpeed, {}, 0,
                                    j == count - 1 ? kivro::Effect::Appear : kivro::Effect::None);
    card->detectionsize = DeckPickRadius;
    drugObjects.push_back(card);
  }
  if (level <= 1) FlipCard(static_cast<int>(objectTransforms.size()) - count);
  SetupHint();
  ++level;
}

// Swaps the previous board and cards for those at index level, or turns on the celebration when no
// board is left. The old cards are hidden, not destroyed, so their entries stay in
// objectTransforms and the new cards go in behind them.
void SceneController::BuildRound() {
  if (engine::Camera* camera = engine::Camera::main())
    AnimationController().MoveTo(*this, Ref<Transform>(&camera->transform()), roundsView, CameraSpeed);
  places.clear();
  number = RoundCards;
  const auto tables = object().GetAll<TableSprites>();
  // Child 0 belongs to the deck, so with four children the last board has index 3 and level 4 ends
  // the game. The return comes before the cards are hidden, so the last round stays on the table.
  if (!levelsTransfrom || levelsTransfrom->childCount() - 1 < level) {
    ended_ = true;
    if (partyScreenTransform) {
      Vec3 p = partyScreenTransform->position();
      const Vec3 eye = engine::Camera::main() ? engine::Camera::main()->transform().position() : roundsView;
      partyScreenTransform->SetPosition({eye.x, eye.y, p.z});
      partyScreenTransform->object().SetActive(true);
    }
    return;
  }
  for (const auto& card : drugObjects)
    if (card->transform) card->transform->object().SetActive(false);
  drugObjects.clear();
  // The rounds' table starts at 0 while their boards start at child 1: level 1 pairs board 1 with
  // set 0.
  const auto set = tables.size() > 1 ? tables[1]->GetSet(level - 1) : std::nullopt;

  Transform& board = levelsTransfrom->GetChild(level);
  for (int c = 0; c < board.childCount(); ++c)
    if (board.GetChild(c).childCount() > 0) places.emplace_back(&board.GetChild(c).GetChild(0));
  // Copied because level goes up at the end of this call, while the fade's callback may run later.
  const int lvl = level;
  board.object().SetActive(true);
  Ref<engine::SpriteRenderer> fresh(board.object().Get<engine::SpriteRenderer>());
  if (fresh) fresh->color = engine::Color{1, 1, 1, 0};
  Ref<Transform> previous(lvl >= 1 ? &levelsTransfrom->GetChild(lvl - 1) : nullptr);
  Ref<engine::SpriteRenderer> old(previous ? previous->object().Get<engine::SpriteRenderer>() : nullptr);
  Ref<SceneController> self(this);
  // The two fades run in a row: when the old board's is done, its callback hides that board and
  // starts the fade of the new one, which until then is active but transparent.
  AnimationController().PropertyAnimation(
      *this, {},
      [old](float a) {
        if (old) old->color = engine::Color{1, 1, 1, a};
      },
      0, 1, FadeOutSpeed,
      [self, previous, fresh, lvl] {
        if (!self) return;
        if (previous && lvl != 0) previous->object().SetActive(false);
        AnimationController().PropertyAnimation(
            *self, {},
            [fresh](float a) {
              if (fresh) fresh->color = engine::Color{1, 1, 1, a};
            },
            1, 0, FadeInSpeed, {}, FadeEpsilon);
      },
      FadeEpsilon);
  if (backTransfrom) backTransfrom->object().SetActive(false);

  const kivro::PlaceList targets = TargetList();
  const auto test = [self](Transform& place, Transform& card) { return self && self->ConditionThis(place, card); };
  const auto drop = [self](Transform& place, Transform& card) {
    if (self) self->ConditionThisAction(place, card);
  };
  // Both branches of the choice below must be lvalues of one type; then cards binds to the set
  // itself or to this static empty list, with no copy and no temporary.
  static const std::remove_cvref_t<decltype(*set)> kNoCards{};
  const auto& cards = set ? *set : kNoCards;
  const size_t count = std::min(cards.size(), secondSpawnPlace.size());
  for (size_t i = 0; i < count; ++i) {
    const Vec3 at = secondSpawnPlace[i] ? secondSpawnPlace[i]->position() : transform().position();
    const Vec3 size = secondSpawnPlace[i] ? secondSpawnPlace[i]->localScale : Vec3(RoundCardScale);
    const float tilt = static_cast<float>(world().random.Range(0, 10));
    engine::Object& o = world().Instantiate(cardPrefab->object(), at, engine::EulerToQuat({RoundCardLean, 0, tilt}));
    if (auto* look = o.Get<engine::SpriteRenderer>()) look->sprite = cards[i];
    o.name = std::to_string(i);
    objectTransforms.emplace_back(&o.transform());
    turn_.push_back(0);
    tilt_.push_back(tilt);
    o.transform().localScale = Vec3(0.01f);
    auto card = std::make_shared<DrugObject>(Ref<Transform>(&o.transform()), o.transform().position(), test, targets,
                                             Ref<engine::Component>(this), drop);
    card->rotationSave = false;
    AnimationController().ScaleMove(*this, Ref<Transform>(&o.transform()), size, GrowSpeed, {},
                                    static_cast<float>(i) * GrowInterval, kivro::Effect::Appear);
    card->UpdateDrugRetectionInit();
    drugObjects.push_back(card);
  }
  if (!drugObjects.empty())
    for (int k = 0; k < PositionSwaps; ++k) {
      const auto m = static_cast<size_t>(world().random.Range(0, static_cast<int>(drugObjects.size())));
      AnimationController().MoveTransfromInsted(*drugObjects[0], *drugObjects[m]);
    }
  SetupHint();
  ++level;
}

void SceneController::SetupHint() {
  if (!HowToPlay) return;
  Ref<SceneController> self(this);
  kivro::TransformHintSetup(
      *HowToPlay, kivro::TransformsOf(drugObjects), places,
      [self](Transform& place, Transform& card) { return self && self->ConditionThis(place, card); },
      kivro::RemoveType::CompareCondition);
}

void SceneController::Pose(int i) {
  const auto k = static_cast<size_t>(i);
  if (k >= objectTransforms.size() || !objectTransforms[k]) return;
  Transform& card = *objectTransforms[k];
  // The tilt turns the card in its own plane first, then the turn about the vertical axis: a
  // face between edge-on and front always shows its right side.
  card.SetRotation(engine::EulerToQuat({0, turn_[k], 0}) * engine::EulerToQuat({0, 0, tilt_[k]}));
}

// Passes the transform along with the index, so that the routine can tell when the index no longer
// means this card, as after ChangeMod has emptied the lists.
void SceneController::FlipCard(int i) {
  if (i < 0 || static_cast<size_t>(i) >= objectTransforms.size()) return;
  StartRoutine(FlipRoutine(Ref<SceneController>(this), objectTransforms[static_cast<size_t>(i)], i));
}

void SceneController::Rotate(int i) {
  if (i < 0 || static_cast<size_t>(i) >= objectTransforms.size()) return;
  StartRoutine(RotateRoutine(Ref<SceneController>(this), objectTransforms[static_cast<size_t>(i)], i));
}

engine::Routine SceneController::FlipRoutine(Ref<SceneController> self, Ref<Transform> card, int i) {
  const auto k = static_cast<size_t>(i);
  const auto listed = [&] {
    return self && card && k < self->objectTransforms.size() && self->objectTransforms[k] == card;
  };
  for (float a = 0; a < 1.1f; a += TurnRate * engine::World::Current().time.deltaTime) {
    if (!listed()) co_return;
    // Halfway the angle is -225, and the clamp holds it at -270 while the counter runs on from 1
    // to 1.1.
    self->turn_[k] = -180 - 90 * std::clamp(a, 0.0f, 1.0f);
    self->Pose(i);
    co_await engine::wait::NextFrame{};
  }
  if (!listed()) co_return;
  // The picture changes while the card is edge-on and nothing of it can be seen. An index without
  // an object in hiden_obj keeps the sprite the card has.
  if (k < self->hiden_obj.size() && self->hiden_obj[k])
    if (auto* face = self->hiden_obj[k]->object().Get<engine::SpriteRenderer>())
      if (auto* look = card->object().Get<engine::SpriteRenderer>()) look->sprite = face->sprite;
  for (float b = 0; b < 1.1f; b += TurnRate * engine::World::Current().time.deltaTime) {
    if (!listed()) co_return;
    self->turn_[k] = -270 - 90 * std::clamp(b, 0.0f, 1.0f);
    self->Pose(i);
    co_await engine::wait::NextFrame{};
  }
}

engine::Routine SceneController::RotateRoutine(Ref<SceneController> self, Ref<Transform> card, int i) {
  const auto k = static_cast<size_t>(i);
  const auto listed = [&] {
    return self && card && k < self->objectTransforms.size() && self->objectTransforms[k] == card;
  };
  if (!listed()) co_return;
  // Turns the card half round first, so a tilt of 12 becomes -168 and one of -10 becomes -190,
  // which the remainder below brings to 170.
  self->tilt_[k] -= 180;
  // The rate t grows by 0.05 a second, so the routine lives 22 seconds, but the tilt is almost
  // gone much sooner: at 60 frames a second -168 is near -36 after one second and under half a
  // degree after two.
  for (float t = 0; t < 1.1f;) {
    // Tested again after each wait, and the reference to the tilt is taken anew as well, because
    // the lists may have been emptied or moved in memory by new cards meanwhile.
    if (!listed()) co_return;
    t += TiltRate * engine::World::Current().time.deltaTime;
    // Eases the tilt toward upright along the shorter way round.
    float& tilt = self->tilt_[k];
    tilt = std::remainder(tilt, 360.0f);
    tilt -= tilt * std::clamp(t, 0.0f, 1.0f);
    self->Pose(i);
    co_await engine::wait::NextFrame{};
  }
}

bool SceneController::ConditionThis(Transform& place, Transform& card) { return place.name() == card.name(); }

void SceneController::ConditionThisAction(Transform& place, Transform& card) {
  Ref<Transform> placed(&card);
  Ref<SceneController> host(this);
  // The card pulses and settles at the size of the picture on its place, also when it was dropped
  // there before it had grown in.
  const Vec3 size(place.lossyScale().x);
  AnimationController().ScaleMove(*this, placed, PulseScale * size, PulseUpSpeed, [host, placed, size] {
    if (host && placed) AnimationController().ScaleMove(*host, placed, size, PulseDownSpeed);
  });
  showAnsw->showAnsw = false;
  if (!mod) {
    // The index of the played card is DeckCards minus number, so it must be switched off before
    // the countdown: in the first deck number 10 means card 0, and after the decrement 9 means
    // card 1.
    const auto count = static_cast<int>(drugObjects.size());
    if (DeckCards - number >= 0 && DeckCards - number < count)
      drugObjects[static_cast<size_t>(DeckCards - number)]->active = false;
    --number;
    const int next = DeckCards - number;
    if (next >= 0 && next < count) {
      std::weak_ptr<DrugObject> weak = drugObjects[static_cast<size_t>(next)];
      AnimationController().WaitFor(
          *this,
          [weak] {
            if (auto c = weak.lock()) c->active = true;
          },
          NextCardAfter);
    }
    if (level <= 1) {
      // After the tenth card next is 10, past the end of the deck, and the bounds checks in Rotate
      // and FlipCard drop the calls.
      const int first = static_cast<int>(objectTransforms.size()) - count;
      Rotate(first + next);
      FlipCard(first + next);
    }
  } else {
    --number;
  }
  if (charecterReaction) charecterReaction->Good();
  // Only the move that completes the set schedules the next one, so two quick last moves never
  // build two sets.
  if (number == 0) {
    const Ref<SceneController>& self = host;
    // The value of level at the time of the last drop. If another set has been built before the
    // wait ends, level has moved on and the callback does nothing.
    const int built = level;
    AnimationController().WaitFor(
        *this,
        [self, built] {
          if (self && self->level == built && self->number <= 0) self->GetGameStart();
        },
        NextSetAfter);
  }
  kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

// Changes from deck to rounds after a pause. The transforms and both angle lists are emptied
// together to stay parallel, and mod is set before GetGameStart, which would otherwise look for
// the missing deck again and come back here. level is kept, so the rounds begin at the board after
// the last deck.
void SceneController::ChangeMod() {
  Ref<SceneController> self(this);
  AnimationController().WaitFor(
      *this,
      [self] {
        if (!self) return;
        for (const auto& t : self->objectTransforms)
          if (t) self->world().Destroy(t->object());
        self->objectTransforms.clear();
        self->turn_.clear();
        self->tilt_.clear();
        self->mod = true;
        self->drugObjects.clear();
        self->places.clear();
        self->GetGameStart();
      },
      SwitchAfter);
}

}  // namespace FlashCards
