// Feeding the animals: three animals think of a food each (a cloud above the head) and a row of
// three foods lies ready; each food goes to the slot of the animal that thinks of it. After the
// third food of a set the next set is laid out, with the clouds in a new order; then the party.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "shell/game_events.h"

namespace Game4 {

/// The level table, on the scene object tagged "Table": the foods in consecutive sets of three.
class TableSprite : public engine::Behaviour<TableSprite> {
 public:
  std::vector<engine::SpritePtr> sprites;
  /// Sprites 3 × index to 3 × index + 2; none when the set is not all there.
  std::optional<std::vector<engine::SpritePtr>> GetSet(int index) const;
};

/// One food; its name is the name of its sprite, which names no "_".
class ParentObject : public kivro::DragebleObject {
 public:
  ParentObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, std::string name,
               ConditionTo conditionTo, kivro::PlaceList placeObjects, engine::Ref<engine::Component> controller,
               ConditionAction conditionAction);
  std::string name;
  /// Cleared when the food is matched with its animal. Its own flag: it hides the draggable's
  /// `active`, which stops the input, and which the draggable keeps to itself.
  bool active = true;
};

/// A transform and the routine that animates it.
struct AnimationCoroutineClass {
  AnimationCoroutineClass(engine::Ref<engine::Transform> transform, engine::RoutineHandle coroutine)
      : transform(std::move(transform)), coroutine(coroutine) {}
  engine::Ref<engine::Transform> transform;
  engine::RoutineHandle coroutine;
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>, public kivro::IGam {
 public:
  using gameEvent = std::function<void()>;
  static inline engine::Ref<SceneController> instance;

  float ofset = 0;                                             // x spacing of the foods
  float multiplayOfset = 0;                                    // shift of the food row to the left
  float y = 0;                                                 // height of the food row
  engine::Ref<engine::Transform> meelPrefab;                   // a food: a sprite renderer and a collider
  engine::Ref<engine::Transform> cloudPrefab;                  // a thought cloud; its first child shows the food
  std::vector<engine::Ref<engine::Transform>> headsTransfrom;  // where the clouds appear
  std::vector<engine::Ref<engine::Transform>> hidenObjects;    // the drop slots, slot i beside head i
  engine::Ref<engine::Transform> partyTransfrom;

  kivro::Event::Token AddGameEnd(kivro::gameEvent handler) override { return game_end.Add(std::move(handler)); }
  void RemoveGameEnd(kivro::Event::Token token) override { game_end.Remove(token); }

  const std::vector<std::shared_ptr<ParentObject>>& Foods() const { return parentObjects; }
  const std::vector<engine::Ref<engine::Transform>>& Clouds() const { return cloudsObjects; }
  int Level() const { return level; }
  int Matched() const { return numberGet; }

  void Start() override;
  void Update() override;

 private:
  void CreateMeel(const std::vector<engine::SpritePtr>& set);
  void CreateClouds(const std::vector<engine::SpritePtr>& set);
  /// Shuffles in place: each entry in turn swaps with a random one (perhaps itself).
  void RandomSort(std::vector<engine::SpritePtr>& sprites);
  bool ConditionThis(engine::Transform& target, engine::Transform& dragged) const;
  void ConditionThisAction(engine::Transform& target, engine::Transform& dragged);
  void Get_Set();
  void ClearTable();
  void GameEnd();
  ParentObject* FoodOf(const engine::Transform& t) const;

  engine::Ref<TableSprite> tableSprites;
  std::shared_ptr<ParentObject> drugObject;
  std::vector<std::shared_ptr<ParentObject>> parentObjects;
  std::vector<engine::Ref<engine::Transform>> cloudsObjects;
  int numberGet = 0;
  int level = 0;
  kivro::Event set_end;
  kivro::Event game_end;
};

/// The part of `name` after its first "_", up to the next "_"; empty when there is none.
std::string SecondPart(const std::string& name);

}  // namespace Game4
