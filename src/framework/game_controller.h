// The generic controller of a game that is one level table, one list of draggables and one list
// of targets, with the two rules a derived game states.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/world.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/level_table.h"
#include "shell/game_events.h"

namespace kivro::Games {

/// A game's two rules, (target, dragged item).
class IGameController {
 public:
  virtual ~IGameController() = default;
  virtual void ConditionThisAction(engine::Transform& transform1, engine::Transform& transform2) = 0;
  virtual bool ConditionThis(engine::Transform& transform1, engine::Transform& transform2) = 0;
};

/// T is the record type of the game's level table; T1 names the game's draggable type. A derived
/// game overrides both rules and calls `Start` of this class from its own scene-start step, after
/// `BaseStart` and after filling `placeObjectsTransform`.
template <class T, class T1>
class GameConrollerFull : public SceneControllerBase, public IGameController {
 public:
  engine::Ref<engine::Transform> partyTransfrom;
  engine::Ref<Game9::TableSprite1<T>> tableSprites;
  std::vector<std::shared_ptr<DragebleObject>> cloudObjects;
  std::vector<engine::Ref<engine::Transform>> placeObjectsTransform;
  std::vector<engine::Ref<engine::Transform>> spawnPlaces;
  engine::Ref<engine::Transform> drugObjectPrefab;

  Event::Token AddGameEnd(gameEvent handler) { return gameEnd_.Add(std::move(handler)); }
  void RemoveGameEnd(Event::Token token) { gameEnd_.Remove(token); }

  void ConditionThisAction(engine::Transform&, engine::Transform&) override {
    throw std::logic_error("GameConrollerFull: the game must state its drop action");
  }
  bool ConditionThis(engine::Transform&, engine::Transform&) override {
    throw std::logic_error("GameConrollerFull: the game must state its drop test");
  }

  /// The start step: targets from `placeObjectsTransform`, the table from the object tagged "Table".
  void Start() override {
    plaseObjects = std::make_shared<std::vector<PlacePtr>>();
    for (const auto& t : placeObjectsTransform) plaseObjects->push_back(std::make_shared<PlaceObject>(t));
    tableSprites = nullptr;
    if (engine::Object* table = engine::World::Current().FindWithTag("Table"))
      tableSprites = table->Get<Game9::TableSprite1<T>>();
  }

  void Update() override {
    StepDraggables(cloudObjects);
    BaseUpdate();
  }

 protected:
  /// Raises the game-end event.
  void GameEnd() { gameEnd_(); }

  PlaceList plaseObjects = std::make_shared<std::vector<PlacePtr>>();
  int number = 0;
  int level = 0;

 private:
  Event gameEnd_;
};

}  // namespace kivro::Games
