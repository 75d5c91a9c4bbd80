// The buildings: each level is a building site with slots for the building's parts and points
// where the loose parts lie; every part goes onto the slot of its number. A site done is switched
// off and the next one set up from scratch. The last site has three parts; when it begins the fox
// leaves, and when it is done the celebration comes on.
#pragma once

#include "engine/object.h"
#include "engine/render.h"
#include "framework/game_controller.h"
#include "framework/level_table.h"
#include "games/classic/heads/drug_object.h"
#include "shell/game_events.h"

namespace Game15 {

/// The level table, on the scene object tagged "Table": the parts' pictures site after site, two a
/// site and three for the last. Its `setSize` must be 2.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<engine::SpritePtr>> {};

/// A site (child k of `levelsTransfrom`) has c children: the first c / 2 each carry a slot as their
/// first child, named with the index of its part; the next ones up to the second-to-last are the
/// points where the parts lie; the last one is not read.
class SceneController
    : public engine::Behaviour<SceneController, kivro::Games::GameConrollerFull<engine::SpritePtr, Game6::DrugObject>>,
      public kivro::IGam {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<engine::Transform> levelsTransfrom;  // the sites, one a level
  engine::Ref<engine::Transform> fox;              // switched off when the last level begins

  kivro::Event::Token AddGameEnd(kivro::gameEvent handler) override {
    return GameConrollerFull::AddGameEnd(std::move(handler));
  }
  void RemoveGameEnd(kivro::Event::Token token) override { GameConrollerFull::RemoveGameEnd(token); }

  /// Parts of the running level not yet placed.
  int Number() const { return number; }
  /// Index of the next set.
  int Level() const { return level; }
  /// The slots of the running level as drop targets.
  const kivro::PlaceList& Places() const { return plaseObjects; }

  void Start() override;
  void ClearState();
  void NextSet();
  void ConditionThisAction(engine::Transform& target, engine::Transform& dragged) override;
  bool ConditionThis(engine::Transform& target, engine::Transform& dragged) override;

 private:
  void GetGameStart();
  void PlacesGet();
  void CangeSetSize();

  engine::Ref<engine::Transform> levelTransform;
};

}  // namespace Game15
