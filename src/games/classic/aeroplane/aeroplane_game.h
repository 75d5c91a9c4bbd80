// The aeroplane game: the shapes game's sets of three, played onto the aeroplane's windows; each
// placed piece grows and vanishes, and after the last set the aeroplane flies off to the party.
#pragma once

#include <vector>

#include "engine/object.h"
#include "games/classic/shapes/shapes_game.h"
#include "shell/game_events.h"

namespace Game3 {

class SceneController : public engine::Behaviour<SceneController, Game1::SceneController>, public kivro::IGam {
 public:
  std::vector<engine::Ref<engine::Object>> PartyTransforms;  // switched on at the end, in order
  engine::Ref<engine::Transform> Playn;                      // the aeroplane that flies off

  kivro::Event::Token AddGameEnd(kivro::gameEvent handler) override { return AddWin(std::move(handler)); }
  void RemoveGameEnd(kivro::Event::Token token) override { RemoveWin(token); }

  /// How far and how fast the aeroplane flies off, in units and units a second.
  static constexpr float FlyDistance = 25;
  static constexpr float FlySpeed = 5;

  void Start() override;

 protected:
  void ConditionThisAcition(engine::Transform& target, engine::Transform& dragged) override;

 private:
  void GetSetand();
  void GameParty();
};

}  // namespace Game3
