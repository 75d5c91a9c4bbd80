// Screen-space widgets on a canvas: images, texts, buttons and input fields, and the delivery of
// pointer and keyboard events to them in the frame's first phase.
//
// Widget rectangles are in canvas pixels: a canvas scales its reference resolution to the screen.
// Widgets draw in tree order (later siblings on top) and canvases by sorting order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text.h"
#include "engine/world.h"

namespace engine {

class Widget;

/// Root of a widget tree, scaled from its reference size to the screen: a log-space blend of the
/// width and height ratios, by `matchWidthOrHeight` (0 width, 1 height).
class Canvas : public Behaviour<Canvas> {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 100;
  float scaleFactor() const;
  /// Screen size in pixels.
  static Vec2 ScreenSize();
  void Awake() override;
  /// Position of a widget in this canvas' drawing order (0 first), rebuilt once a frame.
  uint32_t DrawIndex(const Widget& widget);
  /// The canvas' widgets in drawing order.
  const std::vector<Ref<Widget>>& Widgets();

 private:
  /// Drawing order of this frame; a copied canvas starts without one.
  struct Order {
    Order() = default;
    Order(const Order&) {}
    Order& operator=(const Order&) { return *this; }
    uint64_t builtFrame = ~uint64_t{0};
    std::vector<Ref<Widget>> widgets;
    std::unordered_map<const Widget*, uint32_t> index;
  };
  void Rebuild();
  Order order_;
};

/// Placement of a widget inside its parent widget: anchors (0..1) plus offsets in canvas pixels.
/// The transform's local position adds to `anchoredPosition`, and its local scale scales the
/// rectangle and everything under it about the pivot, so tweens move and grow widgets.
class RectTransform : public Behaviour<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  /// Screen rectangle (min, max) in pixels.
  void ScreenRect(Vec2& min, Vec2& max) const;
  bool Contains(Vec2 screen) const;
  /// Stretches over the whole parent.
  void Fill();
};

/// Where an object's widgets sit on screen: the rectangle in pixels, and pixels per canvas pixel.
struct WidgetFrame {
  Vec2 min{0, 0}, max{0, 0};
  Vec2 scale{1, 1};
  Vec2 pivot{0.5f, 0.5f};  // of the rectangle, as a fraction
  Canvas* canvas = nullptr;
};
/// An object without a RectTransform fills its parent's rectangle.
WidgetFrame FrameOf(const Object& object);

/// Base of what draws on a canvas.
class Widget : public Renderer {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  /// `color` with the material, and the pressed or disabled tint of a button on the same object.
  Color DrawColor() const;
  Canvas* canvas() const;
  bool Contains(Vec2 screen) const;

 protected:
  DrawKey WidgetKey(Texture* texture);
};

class Image : public Behaviour<Image, Widget> {
 public:
  SpritePtr sprite;  // nullptr: a plain rectangle of `color`
  bool preserveAspect = false;
  /// Nine-slice borders in sprite pixels (left, bottom, right, top): the corners keep their size
  /// and the edges and middle stretch, so one rounded picture frames a panel of any size.
  Vec4 sliceBorder{0, 0, 0, 0};
  float sliceScale = 1;  // canvas pixels a sprite pixel, for the borders
  void Collect(DrawList& list) override;
};

/// Widget text. `layout.box` is taken from the rectangle; sizes are in canvas pixels.
class UiText : public Behaviour<UiText, Widget> {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // nullptr: the default font
  TextShadow shadow;
  TextOutline outline;
  TextLayoutSettings layout{.fontSize = 36, .minSize = 10, .maxSize = 72};
  void Collect(DrawList& list) override;
  /// The layout in canvas pixels, about the rectangle's centre.
  const TextLayout& Layout();
  /// The current glyphs; code may move them (curved text) until the text changes.
  std::vector<GlyphQuad>& glyphs();
  void ForceUpdate();
  Vec2 Measure() { return Layout().size; }
  uint64_t layoutVersion() const { return cache_.version(); }

 protected:
  Font& ActiveFont();
  TextLayoutSettings Settings(const WidgetFrame& frame) const;
  int SizeClass(const WidgetFrame& frame) const;
  TextCache cache_;
};

class UiRichText : public Behaviour<UiRichText, UiText> {
 public:
  UiRichText() { layout.rich = true; }
};

/// Calls its listeners when pressed and released over it. One pointer at a time holds it.
class Button : public Behaviour<Button> {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  Color pressedTint{0.85f, 0.85f, 0.85f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  /// Held by a pointer that is over it now.
  bool pressed() const { return held_.pressed && held_.over; }
  /// Calls the listeners, as a click does.
  void Click();
  void OnDisable() override;

 private:
  friend class WidgetEvents;
  /// Held state, which a copy of the button does not take over.
  struct Held {
    Held() = default;
    Held(const Held&) {}
    Held& operator=(const Held&) { return *this; }
    bool pressed = false;
    bool over = false;
  };
  Held held_;
};

enum class EditKey : uint8_t { Backspace = 1, Delete, Left, Right, Return, Home, End };
/// The editing key of a platform key name ("Backspace", "Return", "Keypad Enter" ...), if it is one.
std::optional<EditKey> EditKeyNamed(std::string_view name);

/// A text entry with a caret; takes UTF-8 typing from the platform. It draws its own text (or
/// the placeholder while empty) inside its rectangle less `padding`, and the caret while focused.
/// Put an Image on the same object, before it, for the background.
class InputField : public Behaviour<InputField, Widget> {
 public:
  std::string text;
  size_t characterLimit = 0;  // 0: none
  bool multiLine = false;
  std::string placeholder;
  std::shared_ptr<Font> font;  // nullptr: the default font
  TextLayoutSettings layout{.fontSize = 36, .align = TextAlign::Left};
  Color textColor = Color::Hex(0x3b2f5c);
  Color placeholderColor = Color::Hex(0x3b2f5c, 0.45f);
  Vec2 padding{16, 8};
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
  size_t caret = 0;  // in characters
  bool focused() const;
  void Focus();
  void Blur();
  void Collect(DrawList& list) override;
  void OnDisable() override;
  void OnDestroy() override;
  /// The focused field, if any.
  static InputField* Focused();
  /// From the platform: typed text and editing keys for the focused field, applied in the
  /// frame's first phase.
  static void Type(const std::string& utf8);
  static void Key(EditKey key);
  /// Applies typing now; the event delivery calls it.
  void Insert(const std::string& utf8);
  void Press(EditKey key);
  /// Puts the caret at the character boundary nearest to a screen point.
  void PlaceCaret(Vec2 screen);

 private:
  /// The field's layout and placement this frame; `shift` scrolls the text to keep the caret inside.
  struct View {
    WidgetFrame frame;
    TextLayoutSettings settings;
    Vec2 scale{1, 1}, centre{0, 0}, half{0, 0}, shift{0, 0};
    bool empty = true;
  };
  View Prepare();
  void Changed();
  TextCache cache_;
  double focusTime_ = 0;
};

/// Turns the platform's on-screen keyboard on while a field is focused.
class TextInputPort {
 public:
  virtual ~TextInputPort() = default;
  virtual void SetActive(bool active) = 0;
  static void Set(std::unique_ptr<TextInputPort> port);
  static TextInputPort* Get();
};

/// The widget that a screen point hits first, front to back (topmost canvas order), or nullptr.
Widget* RaycastWidgets(Vec2 screen);

/// Delivers pointer presses and releases to buttons and input fields, and typing to the focused
/// field, in the frame's first phase. A canvas adds it to its world when it wakes.
class WidgetEvents final : public WorldSystem {
 public:
  void InputStep(World& world) override;

  struct Typed {
    bool isKey = false;
    EditKey key = EditKey::Backspace;
    std::string text;
  };
  static std::vector<Typed>& Queue();

 private:
  struct Hold {
    Ref<Button> button;
  };
  std::unordered_map<int, Hold> holds_;
};

}  // namespace engine
