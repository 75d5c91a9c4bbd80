// Back navigation: a persistent service that puts a back button into every scene as it becomes
// active, wired to the scene's parent (a game's menu, a menu's parent menu). The button hides
// in the edition's main menu.
#pragma once

#include "engine/handle.h"
#include "engine/object.h"

namespace engine {
class RectTransform;
}

namespace kivro {

class BackButtonController : public engine::Behaviour<BackButtonController> {
 public:
  static inline engine::Ref<BackButtonController> instance;

  /// Stored flags for the menus: set on every press; "BackButton" also outside the main menu.
  static constexpr const char* MenuNextKey = "Menu_next";
  static constexpr const char* BackButtonKey = "BackButton";
  static constexpr const char* MenuPositionKey = "Menu_Pos";

  /// The button template: a template, or an inactive child kept with the service. Its first
  /// child carries the button.
  engine::Ref<engine::Object> prefab;
  engine::Ref<engine::RectTransform> rectTransform;

  /// Makes the button for the scene that has just become active (`i`) after scene `oldI`.
  void Init(int i, int oldI);
  /// Places and sizes the button for the screen's proportions.
  void RectSizeing();

  /// The anchored position and the size of the button on a screen of `width` × `height` pixels.
  static void ButtonPlacement(int width, int height, float& x, float& y, float& size);

  void Start() override;
  void Update() override { RectSizeing(); }
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

/// Marks the button's canvas in the template; no behaviour.
class BackButtonUI final : public engine::Behaviour<BackButtonUI> {};

}  // namespace kivro
