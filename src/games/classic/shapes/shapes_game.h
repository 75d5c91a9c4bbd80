// The shapes game: three hollows (a square, a triangle and a circle) and three shapes in a row;
// each shape goes into the hollow of its kind, set after set from the level table, then the party.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "shell/game_events.h"

namespace Game1 {

enum class ObjectType : int { squere = 0, triangle = 1, cricle = 2 };

/// The shape type that a sprite name gives: the first character after its first "." is "1"
/// square, "2" circle, "3" triangle, anything else square.
ObjectType TypeOfSpriteName(const std::string& name);
/// The number a shape is named and spoken by: that digit less one, 0 when there is none.
int ShapeNumberOfSpriteName(const std::string& name);

struct TableSprite {
  engine::SpritePtr sprite;
  ObjectType objectType = ObjectType::squere;
};

/// The level table, on the scene object tagged "Table": played in consecutive sets of three,
/// each set ordered square, circle, triangle.
class TableSprites : public engine::Behaviour<TableSprites> {
 public:
  std::vector<TableSprite> tableSprites;
  std::vector<engine::SpritePtr> sprites;  // the source list of SetSprites
  /// Rebuilds `tableSprites` from `sprites`, each typed by its name.
  void SetSprites();
};

struct LevelClass {
  explicit LevelClass(std::vector<int> objectArray) : objectArray(std::move(objectArray)) {}
  std::vector<int> objectArray;  // the table indices of one set
};

class IHasTransform {
 public:
  virtual ~IHasTransform() = default;
  virtual engine::Ref<engine::Transform> transform() const = 0;
  virtual void set_transform(engine::Ref<engine::Transform> t) = 0;
};

/// One hollow: the shape type it takes and its object.
class HidenObject : public IHasTransform, public kivro::IPlaceObject {
 public:
  HidenObject(ObjectType objectType, engine::Ref<engine::Transform> transform)
      : objectType(objectType), transform_(transform) {}
  ObjectType objectType;
  engine::Ref<engine::Transform> transform() const override { return transform_; }
  void set_transform(engine::Ref<engine::Transform> t) override { transform_ = t; }
  engine::Ref<engine::Transform> Transform() const override { return transform_; }
  void SetTransform(engine::Ref<engine::Transform> t) override { transform_ = t; }

 private:
  engine::Ref<engine::Transform> transform_;
};

/// One draggable shape.
class ParentObject : public kivro::DragebleObject {
 public:
  ParentObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ObjectType objectType, int number,
               ConditionTo conditionTo, kivro::PlaceList placeObjects, engine::Ref<engine::Component> controller,
               ConditionAction conditionAction);
  ObjectType objectType;
  int number;  // position in the creation order, 0 to 2
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase> {
 public:
  static inline engine::Ref<SceneController> instance;

  engine::Ref<engine::Animator> charecter;
  engine::Ref<kivro::HowToPlayControl> howToPlay;
  engine::Ref<TableSprites> tableSprites;
  engine::Ref<engine::Object> objectPrefab;      // a shape: sprite renderer and collider
  engine::Ref<engine::Object> hideObjectPrefab;  // a hollow: sprite mask
  int objectsNum = 3;
  float hight = 5;
  float ParentsHight = 5;  // the shapes' row lies at y = -ParentsHight / 2
  float offset = 2.5f;     // x distance between neighbouring shape slots
  std::vector<std::shared_ptr<HidenObject>> hidenObjects;
  std::vector<engine::Ref<engine::Transform>> hidenObjectsTransforms;  // the three hollow points
  std::vector<std::shared_ptr<ParentObject>> parentObjects;
  std::vector<std::shared_ptr<ParentObject>> parentObjectsReferens;
  bool isobjectDrag = false;
  std::shared_ptr<ParentObject> drugParentObject;
  float overlapSize = 1.1f;
  engine::Vec3 drugDelta{0.0f};
  int setNumber = 0;  // table index of the next set's first entry
  float yOfHiden = 0;
  float ofsetMultiplay = 0;  // x of the first shape slot
  int numberSet = 0;         // shapes of the current set still to place
  float parentSize = 1;      // scale the shapes grow to
  int gridSize = 3;          // drop radius of every shape

  kivro::Event::Token AddGoodWork(kivro::gameEvent h) { return goodWork.Add(std::move(h)); }
  void RemoveGoodWork(kivro::Event::Token t) { goodWork.Remove(t); }
  kivro::Event::Token AddWrong(kivro::gameEvent h) { return wrong.Add(std::move(h)); }
  void RemoveWrong(kivro::Event::Token t) { wrong.Remove(t); }
  kivro::Event::Token AddParty(kivro::gameEvent h) { return party.Add(std::move(h)); }
  void RemoveParty(kivro::Event::Token t) { party.Remove(t); }
  kivro::Event::Token AddWin(kivro::gameEvent h) { return win.Add(std::move(h)); }
  void RemoveWin(kivro::Event::Token t) { win.Remove(t); }

  /// Clears the current set and builds the next (or ends the game); `action` runs right after
  /// the new set's grow-in has started.
  void GetSet(std::function<void()> action = {});
  /// Raises `party` when it has subscribers.
  void Party();
  /// The drop test of every shape and of the hint: the hollow `target` takes the shape `dragged`
  /// when both belong to the current set and are of one kind.
  bool CondtitionThis(engine::Transform& target, engine::Transform& dragged) const;

  void Start() override;
  void Update() override;

 protected:
  engine::Transform& CreateHideObject(const TableSprite& entry, engine::Vec3 position, int name);
  engine::Transform& CreateObject(const TableSprite& entry, engine::Vec3 position, int name);
  /// The right-drop action of every shape.
  virtual void ConditionThisAcition(engine::Transform& target, engine::Transform& dragged);

 private:
  void GetLevelLoad(std::function<void()> action);
  void BuildSet(const LevelClass& level, std::function<void()> action);
  void ClearReference();
  void RundomSort();
  void SetupHint();
  void SetGrown();
  engine::Transform* TableTransform() const;

  kivro::Event goodWork, wrong, party, win;
};

/// Wires the controller's events to the character, the next set and the party screen.
class GameManager : public engine::Behaviour<GameManager> {
 public:
  static inline engine::Ref<GameManager> instance;
  engine::Ref<SceneController> SceneManagerExtra;  // the game controller whose events it wires

  void ObjectIsDetected();
  void WrongDetection();
  void ChageSet();
  void Win();
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<kivro::Event::Token> tokens_;
  bool subscribed_ = false;
};

}  // namespace Game1
