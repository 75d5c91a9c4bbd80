// Screen-space widgets on a canvas: images, texts, buttons and input fields.
// Widget rectangles are in canvas pixels (reference resolution scaled to the screen).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/text.h"

namespace engine {

/// Root of a widget tree, scaled from its reference size to the screen (matching width or height).
class Canvas : public Behaviour<Canvas> {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 100;
  float scaleFactor() const;
};

/// Placement of a widget inside its parent widget: anchors (0..1) plus offsets in canvas pixels.
class RectTransform : public Behaviour<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  /// Screen rectangle (min, max) in pixels.
  void ScreenRect(Vec2& min, Vec2& max) const;
  bool Contains(Vec2 screen) const;
};

class Widget : public Renderer {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

class Image : public Behaviour<Image, Widget> {
 public:
  SpritePtr sprite;
  bool preserveAspect = false;
  void Collect(DrawList& list) override;
};

class UiText : public Behaviour<UiText, Widget> {
 public:
  std::string text;
  std::shared_ptr<Font> font;
  TextLayoutSettings layout;
  void Collect(DrawList& list) override;
};

class UiRichText : public Behaviour<UiRichText, UiText> {
 public:
  UiRichText() { layout.rich = true; }
};

/// Calls its listeners when pressed and released over it.
class Button : public Behaviour<Button> {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  void Update() override;
  Color pressedTint{0.85f, 0.85f, 0.85f, 1};

 private:
  bool pressed_ = false;
};

/// A one-line text entry with a caret; takes UTF-8 typing from the platform.
class InputField : public Behaviour<InputField> {
 public:
  std::string text;
  size_t characterLimit = 0;  // 0: none
  bool multiLine = false;
  std::string placeholder;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
  bool focused() const { return focused_; }
  void Focus();
  void Blur();
  void Update() override;
  /// From the platform: typed text, backspace, delete and arrows.
  static void Type(const std::string& utf8);
  static void Key(int key);  // 1 backspace, 2 delete, 3 left, 4 right, 5 return
  size_t caret = 0;          // in characters

 private:
  bool focused_ = false;
};

/// The widget that a screen point hits first, front to back (topmost canvas order), or nullptr.
Widget* RaycastWidgets(Vec2 screen);

}  // namespace engine
