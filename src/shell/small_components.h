// Small scene components of the shell: an on-screen message panel, a component without
// behaviour that pooled copies are held by, a card-flip demonstration, a shaking test piece and
// two placeholders that scenes carry without behaviour.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Image;
class UiText;
}  // namespace engine

namespace kivro {

/// Shows a short notice for two seconds of real time.
class PanelLogging : public engine::Behaviour<PanelLogging> {
 public:
  static inline engine::Ref<PanelLogging> instace;

  /// How long a notice stays, in real seconds. Each notice hides the panel at its own time.
  static constexpr float ShowSeconds = 2;

  engine::Ref<engine::Image> panel;
  engine::Ref<engine::UiText> messegeText;

  void Log(const std::string& text);
  void LogWarning(const std::string& text);

  void Start() override;
};

/// No fields and no behaviour: gives pooled copies a component to be held by.
class EmptyMono final : public engine::Behaviour<EmptyMono> {};

/// Turns cards over one after another, showing each one's hidden face halfway.
class Test : public engine::Behaviour<Test> {
 public:
  std::vector<engine::Ref<engine::Object>> Objects;
  std::vector<engine::Ref<engine::Object>> Hiden_Objects;  // the face of each card, by index

  /// The flip of every card in list order; not started by anything in the system.
  engine::Routine FlipCard();
};

/// Starts a new rotation shake of `exo` every frame, on top of the running ones.
class NewBehaviourScript : public engine::Behaviour<NewBehaviourScript> {
 public:
  engine::Ref<engine::Transform> exo;
  void Update() override;
};

/// Carried by scenes; no behaviour.
class Tomenu final : public engine::Behaviour<Tomenu> {};
/// Carried by scenes; no behaviour.
class VideoPlayerController final : public engine::Behaviour<VideoPlayerController> {};

}  // namespace kivro
