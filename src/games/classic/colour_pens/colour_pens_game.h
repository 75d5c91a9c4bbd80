// The colour pens: a picture without colours and a pen for each of its parts; a pen dragged onto
// the part that wants its colour paints it in, wobbles and goes. A level is one picture; after the
// last one the game background gives way to the celebration.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/level_table.h"
#include "games/classic/game_end/game_end.h"
#include "shell/game_events.h"

namespace Game10 {

/// One pen of a level.
struct ColorIteam {
  engine::SpritePtr sprite;       // the pen itself
  int color = 0;                  // the id of the part it colours
  engine::SpritePtr colorSprite;  // the mark it leaves where it started
  engine::SpritePtr drowColored;  // the coloured picture of its part
};

/// The level table, on the scene object tagged "Table": a set is one picture's pens.
class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<ColorIteam>> {
 public:
  /// The uncoloured picture of each level.
  std::vector<engine::SpritePtr> backgrounds;
  engine::SpritePtr GetBackground(int index) const;
};

/// A pen: placed while still held once it has been scribbled over its own part long enough.
class ParentObject : public kivro::DragebleObject {
 public:
  ParentObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
               kivro::PlaceList placeObjects, int gridSize, ConditionAction conditionAction,
               engine::Ref<engine::Component> controller, int color);
  int color = 0;

  /// Screen pixels a held pen travels over its own part before it is placed.
  static constexpr float ScribbleDistance = 500;
  /// Sorting order of a pen that rests on its part.
  static constexpr int RestingOrder = 15;
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase>,
                        public kivro::GameEndEvent {
 public:
  static inline engine::Ref<SceneController> instance;

  /// The pens' starting points: pen i of a level starts at entry i.
  std::vector<engine::Ref<engine::Transform>> parentPlases;
  /// The coloured parts of the picture, named "<word>_<colour id>"; the parent of entry 0 is the picture.
  std::vector<engine::Ref<engine::Transform>> hidenObjects;
  /// The level's pens, in creation order.
  std::vector<std::shared_ptr<ParentObject>> parentObjects;
  /// The level's colour marks, in creation order.
  std::vector<engine::Ref<engine::Transform>> colorTransform;
  /// A pen: a sprite renderer and a collider, and a first child with a sprite renderer for its mark.
  engine::Ref<engine::Transform> parentPrefab;
  engine::Ref<TableSprite> tableSprite;
  engine::Ref<engine::Transform> partyTransfrom;        // the celebration
  engine::Ref<engine::Transform> partyBackgroundScale;  // the celebration's background, fitted at the end
  engine::Ref<engine::Transform> backgroundScale;       // the game's background, switched off at the end

  /// Pens of the running level not yet placed.
  int SetNumber() const { return setNumber; }
  /// Index of the next set of the table.
  int Level() const { return level; }

  void Start() override;
  void Update() override;

 private:
  void GetLevelStart();
  void LoadGame();
  void ClearState();
  bool ConditionThis(engine::Transform& target, engine::Transform& dragged) const;
  void ConditionAction(engine::Transform& target, engine::Transform& dragged);
  void OnGameEnd();
  /// The part whose name carries `color` as its second "_"-separated part, or none.
  engine::Transform* PartOf(int color) const;

  int setNumber = 0;
  int level = 0;
};

/// The second "_"-separated part of a name ("roof_3" gives "3"); empty when there is none.
std::string ColourIdOf(const std::string& name);

}  // namespace Game10
