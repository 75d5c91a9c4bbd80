// Fixed choreographies of a menu icon's parts: every frame, while a condition on the parts'
// heights holds, parts are sent toward heights measured from a reference point; a few icons turn
// a part steadily instead. Each icon picks its choreography by number.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace kivro {

/// The choreographies of the menu icons. World heights are compared strictly; a target is a
/// world height plus an offset, used as the part's new local y.
class AnimMenu : public engine::Behaviour<AnimMenu> {
 public:
  std::vector<engine::Ref<engine::Transform>> items;  // the moving parts
  engine::Ref<engine::Transform> centr;               // heights are measured from its world y
  engine::Vec3 jump{0.0f};
  int iconNumber = 0;
  void Start() override;

 private:
  bool one = false;
  static engine::Routine Run(engine::Ref<AnimMenu> self);
};

/// The same with the shapes menu's own table of choreographies.
class ShapesMenuItemAnim : public engine::Behaviour<ShapesMenuItemAnim> {
 public:
  std::vector<engine::Ref<engine::Transform>> items;
  engine::Ref<engine::Transform> centr;
  engine::Vec3 jump{0.0f};
  int iconNumber = 0;
  void Start() override;

 private:
  bool one = false;
  static engine::Routine Run(engine::Ref<ShapesMenuItemAnim> self);
};

}  // namespace kivro
