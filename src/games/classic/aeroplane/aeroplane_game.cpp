/*
 * Runs the inherited shapes sets with its own treatment of a placed piece and its own ending.
 * Start hooks handlers into the party and win events: the party handler deals the next set through
 * GetSetand, the win handler runs GameParty. Placements lower numberSet, and a shrink that ends
 * with it at zero calls Party.
 */
#include "games/classic/aeroplane/aeroplane_game.h"

#include "engine/log.h"
#include "engine/world.h"
#include "framework/services.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game3 {
namespace {

using engine::Ref;
using engine::Transform;

constexpr float GrowSpeed = 3;
constexpr float ShrinkSpeed = 5;

}  // namespace

void SceneController::Start() {
  BaseStart();
  // The first controller stays; a later one destroys its own object before it registers a handler,
  // though BaseStart has already run by then.
  if (Game1::SceneController::instance && Game1::SceneController::instance.Get() != this) {
    world().Destroy(object());
    return;
  }
  Game1::SceneController::instance = this;
  tableSprites = nullptr;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<Game1::TableSprites>();
  yOfHiden = hight * 0.5f;
  GetSet();
  Ref<SceneController> self(this);
  AddParty([self] {
    if (self) self->GetSetand();
  });
  AddWin([self] {
    if (self) self->GameParty();
  });
  AddWin([] {
    if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Win, false);
  });
}

void SceneController::ConditionThisAcition(Transform& /*target*/, Transform& dragged) {
  showAnsw->showAnsw = false;
  Ref<SceneController> self(this);
  Ref<Transform> piece(&dragged);
  kivro::Animation::AnimationController().ScaleMove(*this, piece, engine::Vec3(1.0f), GrowSpeed, [self, piece] {
    if (!self) return;
    engine::log::Debug("{}", self->parentObjects.size());
    kivro::Animation::AnimationController().ScaleMove(*self, piece, engine::Vec3(0.0f), ShrinkSpeed, [self] {
      if (self && self->numberSet == 0) self->Party();
    });
  });
  // The count falls at once, before the animations above finish, so the third piece of a set has
  // made it 0 by the time its shrink ends.
  numberSet -= 1;
}

void SceneController::GetSetand() {
  // GetSet runs with the count at 3, and the second write puts 3 back whatever GetSet leaves
  // there.
  numberSet = 3;
  GetSet();
  numberSet = 3;
}

void SceneController::GameParty() {
  kivro::ReportGameEnd();
  parentObjects.clear();
  for (const auto& o : PartyTransforms)
    if (o) o->SetActive(true);
  if (Playn)
    kivro::Animation::AnimationController().MoveTo(*this, Playn, Playn->position() + engine::Vec3(FlyDistance, 0, 0),
                                                   FlySpeed, [] {});
}

}  // namespace Game3
