// The parents' gate: before the settings panel opens or a link leaves the app, one question for a
// grown-up, drawn at random from the scene's forms, takes one answer and reports it to the asker.
#pragma once

#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace kivro {

/// One gate form, on the first child of a form template. Its child named "1" is the right
/// button; every other child with a button is a wrong one; the rest is decoration.
class ParentControl : public engine::Behaviour<ParentControl> {
 public:
  using QuestAnswer = std::function<void(bool right)>;
  /// Called in order with the answer, once.
  std::vector<QuestAnswer> questAnswer;

  void Start() override;
  /// Reports the answer and closes the form.
  void Answer(bool right);

 private:
  static engine::Routine GrowIn(engine::Ref<ParentControl> self);
  bool answered_ = false;
};

/// The scene's gate, which shows one form at a time.
class ParentControlManager : public engine::Behaviour<ParentControlManager> {
 public:
  static inline engine::Ref<ParentControlManager> parentControl;
  std::vector<engine::Ref<engine::Object>> ParentsControllFormPrefab;  // the form templates
  engine::Ref<engine::Object> parentControlTransform;                  // the form shown now

  void Awake() override;
  /// Shows a form and calls `questAnswer` once with its answer. While a form is shown the
  /// request is dropped and its handler never runs.
  void Lock(ParentControl::QuestAnswer questAnswer);
  bool busy() const { return static_cast<bool>(parentControlTransform); }
};

}  // namespace kivro
