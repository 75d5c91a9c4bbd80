// The scene controller of a shape, colour or size game whose rounds are draggables: it keeps the
// round's draggables and its drop count where tests and players read them, and, in a game of
// levels, the level, and steps the draggables once a frame.
#pragma once

#include <memory>
#include <vector>

#include "framework/controller_base.h"
#include "framework/draggable.h"

namespace kivro {

/// A game controller derives from it through `engine::Behaviour<Game, DragController<D>>`, `D`
/// being its draggable.
template <class D>
class DragController : public SceneControllerBase {
 public:
  const std::vector<std::shared_ptr<D>>& DrugObjects() const { return drugObjects; }
  int Number() const { return number; }

  /// Steps the round's draggables, then the base; a game with its own frame step overrides it.
  void Update() override {
    StepDraggables(drugObjects);
    BaseUpdate();
  }

 protected:
  std::vector<std::shared_ptr<D>> drugObjects;  // the round in play
  int number = 0;  // the round's drop count: the drops left, or in a game of stages the drops made
};

/// The same for a game played level after level.
template <class D>
class LevelDragController : public DragController<D> {
 public:
  int Level() const { return level; }

 protected:
  int level = 0;  // the level in play
};

}  // namespace kivro
