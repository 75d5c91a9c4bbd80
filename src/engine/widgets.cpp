/*
 * Resolves widget rectangles on screen, turns images, texts and input fields into quads, and
 * routes touches and typing to buttons and fields. Drawing, hit tests and caret placement all take
 * their rectangle from FrameOf, so they agree on where a widget is. Each canvas keeps a
 * depth-first order for the frame: drawing uses it as a sort serial, and RaycastWidgets walks it
 * backwards to find the front widget. WidgetEvents::InputStep handles touches before queued
 * typing, so text typed in the frame of a tap reaches the field that the tap focused. The focused
 * field, the typing queue and the input port are single statics, shared by the whole process.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {

// The one record of focus: focused() compares against it, so two fields can't hold focus together.
Ref<InputField>& FocusedField() {
  static Ref<InputField> field;
  return field;
}

std::unique_ptr<TextInputPort>& TextInputSlot() {
  static std::unique_ptr<TextInputPort> port;
  return port;
}

constexpr double kCaretBlinkSeconds = 0.5;  // on, then off: one blink a second
constexpr float kCaretWidth = 3;            // canvas pixels

// `uv` holds the min corner in x, y and the max corner in z, w, matching `min` and `max`.
void PlainQuad(DrawList& list, const DrawKey& key, Vec2 min, Vec2 max, Vec4 uv, Color c) {
  const DrawVertex v[4] = {{{min.x, min.y, 0}, {uv.x, uv.y}, c},
                           {{max.x, min.y, 0}, {uv.z, uv.y}, c},
                           {{max.x, max.y, 0}, {uv.z, uv.w}, c},
                           {{min.x, max.y, 0}, {uv.x, uv.w}, c}};
  list.Quad(key, v);
}

// The root counts as part of its own subtree, so a hit on a button's own image is a hit on the
// button.
bool InSubtree(const Object& o, const Object& root) {
  for (const Object* p = &o; p != nullptr; p = p->parentObject())
    if (p == &root) return true;
  return false;
}

/// The first component of type T on the hit object or above it, within its canvas.
template <class T>
T* Above(const Widget* hit) {
  if (hit == nullptr) return nullptr;
  // A tap on a label finds the button above it. A disabled component is passed over and the search
  // goes on upwards. The canvas object itself is still searched before the walk stops there.
  for (Object* o = &hit->object(); o != nullptr; o = o->parentObject()) {
    if (T* t = o->Get<T>(); t != nullptr && t->isActiveAndEnabled()) return t;
    if (o->Get<Canvas>() != nullptr) break;
  }
  return nullptr;
}

}  // namespace

// Canvas.

Vec2 Canvas::ScreenSize() { return World::Exists() ? World::Current().input.screenSize : Vec2(1280, 720); }

float Canvas::scaleFactor() const {
  const Vec2 screen = ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending in log space treats halving and doubling alike. For a 1920×1080 reference on a
  // 960×1080 screen, w = -1 and h = 0; at a match of 0.5 the exponent is -0.5 and the factor about
  // 0.71.
  const float w = std::log2(screen.x / referenceResolution.x), h = std::log2(screen.y / referenceResolution.y);
  return std::exp2(w + (h - w) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

void Canvas::Awake() {
  // One system serves all canvases of a world; a second one would deliver touches twice.
  if (world().GetSystem<WidgetEvents>() == nullptr) world().AddSystem<WidgetEvents>();
}

void Canvas::Rebuild() {
  order_.widgets.clear();
  order_.index.clear();
  // Depth first; a nested canvas draws its own tree.
  auto visit = [this](auto& self, Object& o) -> void {
    if (!o.activeInHierarchy()) return;
    // The starting object is exempt from this test, as it carries this canvas itself.
    if (&o != &object() && o.Get<Canvas>() != nullptr) return;
    for (Widget* w : o.GetAll<Widget>()) {
      // The index is the position in `widgets`. A parent is numbered before its children, which
      // puts the children on top.
      order_.index[w] = static_cast<uint32_t>(order_.widgets.size());
      order_.widgets.emplace_back(w);
    }
    for (const auto& child : o.children()) self(self, *child);
  };
  visit(visit, object());
  order_.builtFrame = World::Current().time.frameCount;
}

uint32_t Canvas::DrawIndex(const Widget& widget) {
  // A widget activated after this frame's order was built is missing from the index, and forces a
  // rebuild. If it is still missing, because its object is inactive for instance, it gets 0.
  if (order_.builtFrame != World::Current().time.frameCount || !order_.index.contains(&widget)) Rebuild();
  auto it = order_.index.find(&widget);
  return it == order_.index.end() ? 0 : it->second;
}

// The reference is to the live list, which the next rebuild clears and refills.
const std::vector<Ref<Widget>>& Canvas::Widgets() {
  if (order_.builtFrame != World::Current().time.frameCount) Rebuild();
  return order_.widgets;
}

// Rectangles.

WidgetFrame FrameOf(const Object& object) {
  // A canvas ends the walk up the tree. A RectTransform on the canvas object is not read, and a
  // nested canvas covers the whole screen like any other.
  if (Canvas* canvas = object.Get<Canvas>()) {
    const float s = canvas->scaleFactor();
    return {{0, 0}, Canvas::ScreenSize(), {s, s}, {0.5f, 0.5f}, canvas};
  }
  WidgetFrame parent;
  if (const Object* p = object.parentObject()) {
    parent = FrameOf(*p);
  } else {
    // With no canvas above, the frame has a null `canvas`, and the Collect methods then draw
    // nothing.
    parent = {{0, 0}, Canvas::ScreenSize(), {1, 1}, {0.5f, 0.5f}, nullptr};
  }
  const RectTransform* rt = object.Get<RectTransform>();
  // Without a RectTransform the parent's frame passes through whole, pivot included, and this
  // object's local position and scale have no effect.
  if (rt == nullptr) return parent;
  const Vec2 span = parent.max - parent.min;
  const Vec2 aMin = parent.min + span * rt->anchorMin, aMax = parent.min + span * rt->anchorMax;
  const Vec3 localScale = object.transform().localScale;
  // The absolute value keeps the size positive under a mirrored scale, so that min stays below
  // max.
  const Vec2 own{std::abs(localScale.x), std::abs(localScale.y)};
  const Vec2 local{object.transform().localPosition};
  // Equal anchors leave only `sizeDelta`; spread anchors add the stretch. Example: parent 0..960
  // at scale 0.5, anchors and pivot 0.5, sizeDelta 200, no offset. The size is 100, the pivot lies
  // at 480 and the rectangle is 430..530. A local scale of 2 makes it 380..580, about the same
  // pivot.
  const Vec2 size = ((aMax - aMin) + rt->sizeDelta * parent.scale) * own;
  // The offsets use the parent's scale without `own`, so growing a widget doesn't move its pivot.
  const Vec2 pivotAt = aMin + (aMax - aMin) * rt->pivot + (rt->anchoredPosition + local) * parent.scale;
  WidgetFrame f;
  f.min = pivotAt - size * rt->pivot;
  f.max = f.min + size;
  // Children inherit the local scale through this, so their sizes, offsets and text grow along.
  f.scale = parent.scale * own;
  f.pivot = rt->pivot;
  f.canvas = parent.canvas;
  return f;
}

void RectTransform::ScreenRect(Vec2& min, Vec2& max) const {
  const WidgetFrame f = FrameOf(object());
  min = f.min;
  max = f.max;
}

bool RectTransform::Contains(Vec2 screen) const {
  Vec2 min, max;
  ScreenRect(min, max);
  return screen.x >= min.x && screen.x <= max.x && screen.y >= min.y && screen.y <= max.y;
}

// The pivot and the transform's local position and scale are kept, and still shift or scale the
// filled rectangle.
void RectTransform::Fill() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

// Widgets.

Canvas* Widget::canvas() const { return object().GetInParent<Canvas>(); }

bool Widget::Contains(Vec2 screen) const {
  const WidgetFrame f = FrameOf(object());
  return screen.x >= f.min.x && screen.x <= f.max.x && screen.y >= f.min.y && screen.y <= f.max.y;
}

Color Widget::DrawColor() const {
  Color c = color;
  if (material) c = Multiply(c, material->color);
  // The disabled tint wins over the pressed one. A label on a child object of the button is not
  // tinted by it.
  if (const Button* b = object().Get<Button>()) {
    if (!b->interactable)
      c = Multiply(c, b->disabledTint);
    else if (b->pressed())
      c = Multiply(c, b->pressedTint);
  }
  return c;
}

DrawKey Widget::WidgetKey(Texture* texture) {
  DrawKey key = BaseKey(texture);
  key.screenSpace = true;
  key.depth = 0;
  if (Canvas* c = canvas()) {
    key.sortingOrder = c->sortingOrder;
    // The canvas slot in the upper 32 bits keeps the widgets of one canvas together when sorting
    // orders are equal. Slot 3 with index 5 gives 12884901893. RaycastWidgets breaks ties by the
    // same slot, so the two must change together.
    key.serial = (static_cast<uint64_t>(c->HandleId().slot) << 32) | c->DrawIndex(*this);
  }
  return key;
}

void Image::Collect(DrawList& list) {
  const WidgetFrame f = FrameOf(object());
  if (f.canvas == nullptr) return;
  Vec2 min = f.min, max = f.max;
  // Shrinks one side to the sprite's aspect and keeps the pivot point in place. A square sprite in
  // a 200×100 rectangle has 2 > 1, so its width becomes 100; at pivot 0.5 it spans 50..150. Hit
  // tests still use the full rectangle.
  if (sprite && preserveAspect && sprite->size.x > 0 && sprite->size.y > 0) {
    const Vec2 size = max - min;
    const float aspect = sprite->size.x / sprite->size.y;
    Vec2 fit = size;
    if (size.x / std::max(size.y, 1e-6f) > aspect)
      fit.x = size.y * aspect;
    else
      fit.y = size.x / aspect;
    const Vec2 pivotAt = min + size * f.pivot;
    min = pivotAt - fit * f.pivot;
    max = min + fit;
  }
  const DrawKey key = WidgetKey(sprite ? sprite->texture.get() : nullptr);
  const Color c = DrawColor();
  const Vec4 uv = sprite ? sprite->uv : Vec4(0, 0, 1, 1);
  const Vec4& b = sliceBorder;
  if (!sprite || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) {
    PlainQuad(list, key, min, max, uv, c);
    return;
  }
  // Cut lines in screen pixels and in uv, the borders shrunk alike where the rectangle is smaller.
  const Vec2 pixels = glm::max(sprite->size * sprite->pixelsPerUnit, Vec2(1));
  const Vec2 size = max - min;
  Vec2 lo = Vec2(b.x, b.y) * sliceScale * f.scale, hi = Vec2(b.z, b.w) * sliceScale * f.scale;
  for (int axis = 0; axis < 2; ++axis) {
    // The sum is taken before either border changes, so both shrink by one ratio. Borders of 30
    // and 10 on a width of 20 become 15 and 5, and the middle vanishes.
    const float total = lo[axis] + hi[axis];
    if (total > size[axis] && total > 0) {
      lo[axis] *= size[axis] / total;
      hi[axis] *= size[axis] / total;
    }
  }
  const float xs[4] = {min.x, min.x + lo.x, max.x - hi.x, max.x};
  const float ys[4] = {min.y, min.y + lo.y, max.y - hi.y, max.y};
  // The uv cuts use the unshrunk borders, so a squeezed corner still shows its whole picture. A
  // left border of 16 on a 64 pixel sprite with uv 0..0.5 cuts at 0.125.
  const float us[4] = {uv.x, uv.x + (uv.z - uv.x) * b.x / pixels.x, uv.z - (uv.z - uv.x) * b.z / pixels.x, uv.z};
  const float vs[4] = {uv.y, uv.y + (uv.w - uv.y) * b.y / pixels.y, uv.w - (uv.w - uv.y) * b.w / pixels.y, uv.w};
  // Columns and rows without extent are skipped, which leaves at most nine quads, all under one
  // key.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        PlainQuad(list, key, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, c);
}

// Widget text.

Font& UiText::ActiveFont() {
  // The default is stored in `font`, so the returned reference has an owner.
  if (!font) font = Font::Default();
  return *font;
}

TextLayoutSettings UiText::Settings(const WidgetFrame& frame) const {
  TextLayoutSettings s = layout;
  // The floor avoids a division by zero when a widget is scaled down to nothing. A frame 300
  // screen pixels wide at scale 0.5 gives a box of 600.
  const Vec2 scale = glm::max(frame.scale, Vec2(1e-6f));
  s.box = (frame.max - frame.min) / scale;
  return s;
}

int UiText::SizeClass(const WidgetFrame& frame) const {
  // Once a layout exists, its resolved font size picks the class, so auto-sized text gets glyphs
  // for the size it settled on. Before that the largest allowed size stands in. A size of 36 at
  // scale 0.5 asks for the class of 18.
  const float em =
      cache_.version() > 0 ? cache_.layout().fontSize : (layout.autoSize ? layout.maxSize : layout.fontSize);
  return Font::SizeClassFor(em * frame.scale.y);
}

const TextLayout& UiText::Layout() {
  const WidgetFrame f = FrameOf(object());
  cache_.Update(ActiveFont(), text, Settings(f), SizeClass(f));
  return cache_.layout();
}

void UiText::ForceUpdate() {
  cache_.Invalidate();
  Layout();
}

// Lays out first, then hands out the cache's own glyphs, so a caller's edits are what Collect
// draws.
std::vector<GlyphQuad>& UiText::glyphs() {
  Layout();
  return cache_.layout().glyphs;
}

void UiText::Collect(DrawList& list) {
  const WidgetFrame f = FrameOf(object());
  if (f.canvas == nullptr) return;
  Font& fnt = ActiveFont();
  cache_.Update(fnt, text, Settings(f), SizeClass(f));
  const TextLayout& laid = cache_.layout();
  // Read after the cache update, as the layout's size class says which atlas its glyphs belong to.
  TexturePtr atlas = fnt.atlas(laid.sizeClass);
  const Vec2 centre = (f.min + f.max) * 0.5f, scale = f.scale;
  EmitText(
      list, WidgetKey(atlas.get()), laid, DrawColor(), shadow,
      [centre, scale](Vec2 p) { return Vec3(centre + p * scale, 0); }, outline);
}

// Buttons.

void Button::Click() {
  const auto listeners = onClick;  // a listener may change the list
  for (const auto& f : listeners)
    if (f) World::Guard(this, f);
}

// InputStep ignores a release when `pressed` is false, so a button disabled under a finger doesn't
// click, even if it is enabled again before the finger lifts.
void Button::OnDisable() { held_.pressed = held_.over = false; }

// Input fields.

bool InputField::focused() const { return FocusedField().Get() == this; }

InputField* InputField::Focused() { return FocusedField().Get(); }

void InputField::Focus() {
  if (focused()) return;
  // The other field must blur first: its Blur turns the port off, and the call below turns it on
  // again. The reverse order would leave the keyboard off.
  if (InputField* other = Focused()) other->Blur();
  FocusedField() = Ref<InputField>(this);
  focusTime_ = World::Exists() ? World::Current().time.unscaledTime : 0;
  // Counted in characters, as `caret` is, not in bytes.
  caret = Utf8Length(text);
  if (TextInputPort* port = TextInputPort::Get()) port->SetActive(true);
}

void InputField::Blur() {
  if (!focused()) return;
  // Focus is given up before onEndEdit runs, so a listener that calls Blur again returns at once
  // instead of recursing.
  FocusedField() = Ref<InputField>();
  if (TextInputPort* port = TextInputPort::Get()) port->SetActive(false);
  if (onEndEdit) World::Guard(this, [this] { onEndEdit(text); });
}

void InputField::OnDisable() { Blur(); }
// Gives up focus without calling onEndEdit, unlike Blur.
void InputField::OnDestroy() {
  if (focused()) {
    FocusedField() = Ref<InputField>();
    if (TextInputPort* port = TextInputPort::Get()) port->SetActive(false);
  }
}

std::optional<EditKey> EditKeyNamed(std::string_view name) {
  if (name == "Backspace") return EditKey::Backspace;
  if (name == "Delete") return EditKey::Delete;
  if (name == "Left") return EditKey::Left;
  if (name == "Right") return EditKey::Right;
  if (name == "Return" || name == "Keypad Enter") return EditKey::Return;
  if (name == "Home") return EditKey::Home;
  if (name == "End") return EditKey::End;
  return std::nullopt;
}

// Typing with no field focused goes nowhere, and is not kept for later.
void InputField::Type(const std::string& utf8) {
  // The key here is filler: with `isKey` false, InputStep reads only the text.
  if (Focused() != nullptr) WidgetEvents::Queue().push_back({false, EditKey::Backspace, utf8});
}
void InputField::Key(EditKey key) {
  if (Focused() != nullptr) WidgetEvents::Queue().push_back({true, key, {}});
}

void InputField::Changed() {
  focusTime_ = World::Exists() ? World::Current().time.unscaledTime : 0;  // the caret shows while typing
  if (onValueChanged) World::Guard(this, [this] { onValueChanged(text); });
}

void InputField::Insert(const std::string& utf8) {
  std::u32string chars = DecodeUtf8(text);
  // `text` and `caret` are public and may have been set apart from each other, so the caret is
  // brought back into range before use.
  caret = std::min(caret, chars.size());
  bool changed = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == U'\r') c = U'\n';
    // A newline is dropped in a single-line field. Other control characters, tab included, are
    // dropped in both kinds.
    if (c == U'\n' ? !multiLine : (c < 0x20 || c == 0x7f)) continue;
    // The limit counts characters and keeps what fits. With a limit of 5, typing "xyz" into "abcd"
    // at caret 2 gives "abxcd" and caret 3.
    if (characterLimit > 0 && chars.size() >= characterLimit) break;
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(caret), c);
    ++caret;
    changed = true;
  }
  if (!changed) return;
  text = EncodeUtf8(chars);
  Changed();
}

void InputField::Press(EditKey key) {
  std::u32string chars = DecodeUtf8(text);
  caret = std::min(caret, chars.size());
  focusTime_ = World::Exists() ? World::Current().time.unscaledTime : 0;
  // Edits break out to the common end, which stores the text and reports the change. Caret moves
  // return, so onValueChanged stays silent.
  switch (key) {
    case EditKey::Backspace:
      if (caret == 0) return;
      // The caret steps back first and then names the character to remove: "abc" at caret 2
      // becomes "ac" at caret 1.
      chars.erase(--caret, 1);
      break;
    case EditKey::Delete:
      if (caret >= chars.size()) return;
      chars.erase(caret, 1);
      break;
    case EditKey::Left:
      if (caret > 0) --caret;
      return;
    case EditKey::Right:
      if (caret < chars.size()) ++caret;
      return;
    case EditKey::Home:
      caret = 0;
      return;
    case EditKey::End:
      caret = chars.size();
      return;
    case EditKey::Return:
      // Insert stores the text and reports it by itself. Breaking out instead of returning would
      // write the old `chars` over the new line.
      if (multiLine)
        Insert("\n");
      else
        Blur();
      return;
  }
  text = EncodeUtf8(chars);
  Changed();
}

// Collect and PlaceCaret both start here, so a tap is read through the same box and scroll as the
// text is drawn with. It also sets `font` and fills the cache, which both use afterwards.
InputField::View InputField::Prepare() {
  View v;
  v.frame = FrameOf(object());
  if (!font) font = Font::Default();
  v.empty = text.empty();
  v.scale = glm::max(v.frame.scale, Vec2(1e-6f));
  v.settings = layout;
  v.settings.rich = false;
  v.settings.wrap = multiLine;
  v.settings.verticalAlign = multiLine ? TextVerticalAlign::Top : TextVerticalAlign::Middle;
  // The padding comes off both sides, in canvas pixels: a width of 400 at scale 0.5 is 800, less 2
  // × 16 leaves 768. The floor of 1 keeps the box positive in tiny fields.
  v.settings.box = glm::max((v.frame.max - v.frame.min) / v.scale - 2.0f * padding, Vec2(1, 1));
  const float em = layout.autoSize ? layout.maxSize : layout.fontSize;
  cache_.Update(*font, v.empty ? placeholder : text, v.settings, Font::SizeClassFor(em * v.scale.y));
  v.centre = (v.frame.min + v.frame.max) * 0.5f;
  v.half = v.settings.box * 0.5f;
  // The text scrolls so that the caret stays inside: sideways on one line, up on several.
  const TextLayout& laid = cache_.layout();
  // Positions count from the box centre. With a half width of 100, a caret at x 130 gives a shift
  // of 30 and is drawn at the right edge, while one at 80 gives none. On several lines, a caret at
  // y -70 with a half height of 50 shifts by -20.
  if (!v.empty && !laid.carets.empty()) {
    const CaretStop& stop = laid.carets[std::min(caret, laid.carets.size() - 1)];
    if (multiLine)
      v.shift.y = std::min(0.0f, stop.position.y + v.half.y);
    else
      v.shift.x = std::max(0.0f, stop.position.x - v.half.x);
  }
  return v;
}

void InputField::Collect(DrawList& list) {
  const View v = Prepare();
  if (v.frame.canvas == nullptr) return;
  const TextLayout& laid = cache_.layout();
  TexturePtr atlas = font->atlas(laid.sizeClass);
  const Color tint = Multiply(v.empty ? placeholderColor : textColor, DrawColor());
  // Glyphs outside the box are left out.
  EmitGlyphs(
      list, WidgetKey(atlas.get()), laid.glyphs, [tint](const GlyphQuad& g) { return GlyphColor(g, tint); },
      [&v](Vec2 p) { return Vec3(v.centre + (p - v.shift) * v.scale, 0); },
      [&v](const Vec2(&corners)[4]) {
        for (const Vec2& corner : corners) {
          const Vec2 c = corner - v.shift;
          // One corner beyond the margin drops the whole glyph; nothing is cut at the edge. The
          // margins of 2 and 4 canvas pixels let glyphs overhang slightly.
          if (c.x < -v.half.x - 2 || c.x > v.half.x + 2 || c.y < -v.half.y - 4 || c.y > v.half.y + 4) return false;
        }
        return true;
      });

  if (!focused() || !World::Exists()) return;
  const double since = World::Current().time.unscaledTime - focusTime_;
  // Shown in the first half of each period: 0.2 s after a reset it is drawn, at 0.7 s it is not,
  // at 1.2 s it is again. Focus, typing, editing keys and taps reset the time, so the caret shows
  // at once.
  if (std::fmod(since, 2 * kCaretBlinkSeconds) >= kCaretBlinkSeconds) return;
  CaretStop stop;
  if (v.empty) {
    // The caret of an empty field stands where its first character would.
    stop = LayoutText(*font, "", v.settings, textColor, laid.sizeClass).carets.front();
  } else {
    stop = laid.carets[std::min(caret, laid.carets.size() - 1)];
  }
  const Vec2 lo = Vec2(stop.position.x - kCaretWidth / 2, stop.position.y) - v.shift;
  const Vec2 hi = lo + Vec2(kCaretWidth, stop.height);
  PlainQuad(list, WidgetKey(nullptr), v.centre + lo * v.frame.scale, v.centre + hi * v.frame.scale, {0, 0, 1, 1},
            Multiply(textColor, DrawColor()));
}

void InputField::PlaceCaret(Vec2 screen) {
  if (text.empty()) {
    caret = 0;
    return;
  }
  const View v = Prepare();
  // Undoes the mapping in Collect. With centre 400, scale 0.5 and shift 30, a tap at 410 gives 20
  // + 30 = 50.
  const Vec2 p = (screen - v.centre) / v.scale + v.shift;
  const auto& carets = cache_.layout().carets;
  // The nearest stop on the line under the point, or on the nearest line.
  size_t best = caret;
  float bestLine = 1e30f, bestX = 1e30f;
  for (size_t i = 0; i < carets.size(); ++i) {
    const CaretStop& c = carets[i];
    const float line = p.y < c.position.y              ? c.position.y - p.y
                       : p.y > c.position.y + c.height ? p.y - c.position.y - c.height
                                                       : 0.0f;
    const float x = std::abs(p.x - c.position.x);
    if (line < bestLine - 1e-3f || (std::abs(line - bestLine) <= 1e-3f && x < bestX)) {
      best = i;
      bestLine = line;
      bestX = x;
    }
  }
  caret = best;
  focusTime_ = World::Exists() ? World::Current().time.unscaledTime : 0;
}

// The slot owns the port; setting another destroys the one before.
void TextInputPort::Set(std::unique_ptr<TextInputPort> port) { TextInputSlot() = std::move(port); }
TextInputPort* TextInputPort::Get() { return TextInputSlot().get(); }

// Raycast and events.

Widget* RaycastWidgets(Vec2 screen) {
  if (!World::Exists()) return nullptr;
  std::vector<Canvas*> canvases;
  for (Canvas* c : World::Current().FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled()) canvases.push_back(c);
  // Front first: higher sorting order, and among equals the one drawn later.
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->HandleId().slot > b->HandleId().slot;
  });
  for (Canvas* c : canvases) {
    const auto& widgets = c->Widgets();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
      // The order may be older than changes made this frame, so each entry is checked again for
      // being alive and active. The first raycast target hit wins, even one without a button, and
      // so blocks what lies behind it.
      Widget* w = it->Get();
      if (w != nullptr && w->raycastTarget && w->isActiveAndEnabled() && w->Contains(screen)) return w;
    }
  }
  return nullptr;
}

std::vector<WidgetEvents::Typed>& WidgetEvents::Queue() {
  static std::vector<Typed> queue;
  return queue;
}

void WidgetEvents::InputStep(World& world) {
  const auto& touches = world.input.touches();
  auto overButton = [](Vec2 at, const Button& b) {
    const Widget* hit = RaycastWidgets(at);
    return hit != nullptr && InSubtree(hit->object(), b.object());
  };
  // Releases first, so that a finger id that ends and begins again in one frame is both.
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
    auto it = holds_.find(t.fingerId);
    if (it == holds_.end()) continue;
    // Copied out because erasing the entry destroys the one in the map.
    Ref<Button> ref = it->second.button;
    holds_.erase(it);
    Button* b = ref.Get();
    if (b == nullptr || !b->held_.pressed) continue;
    // Cleared before Click, so listeners already see the button as released.
    b->held_.pressed = b->held_.over = false;
    // The release point is tested afresh, as `over` dates from the last move handled. A cancelled
    // touch doesn't click.
    if (t.phase == TouchPhase::Ended && b->interactable && b->isActiveAndEnabled() && overButton(t.position, *b))
      b->Click();
  }
  // A hold whose pointer vanished without a release ends without a click.
  std::erase_if(holds_, [&](const auto& entry) {
    const bool live = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) {
      return t.fingerId == entry.first && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    if (!live)
      if (Button* b = entry.second.button.Get()) b->held_.pressed = b->held_.over = false;
    return !live;
  });
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) {
      if (holds_.contains(t.fingerId)) continue;
      Widget* hit = RaycastWidgets(t.position);
      Hold hold;
      InputField* field = Above<InputField>(hit);
      if (field != nullptr) {
        field->Focus();
        field->PlaceCaret(t.position);
      } else if (InputField* other = InputField::Focused())
        other->Blur();
      // A button already held refuses a second finger, whose hold then stays empty and does
      // nothing on release.
      if (Button* b = Above<Button>(hit); b != nullptr && b->interactable && !b->held_.pressed) {
        b->held_.pressed = b->held_.over = true;
        hold.button = b;
      }
      holds_[t.fingerId] = hold;
    } else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      auto it = holds_.find(t.fingerId);
      if (it == holds_.end()) continue;
      // Sliding off drops only `over`; `pressed` stays, so sliding back shows the button pressed
      // again.
      if (Button* b = it->second.button.Get()) b->held_.over = overButton(t.position, *b);
    }
  }
  // Typing goes to the focused field.
  std::vector<Typed> typed;
  // Taking the whole queue first means that typing queued by a callback waits for the next step
  // and doesn't disturb this loop.
  typed.swap(Queue());
  for (const Typed& e : typed) {
    // Looked up for each entry, as one may end the focus: after Return in a single-line field, the
    // remaining entries are dropped unless a listener focuses a field.
    InputField* field = InputField::Focused();
    if (field == nullptr || !field->isActiveAndEnabled()) continue;
    World::Guard(field, [&] {
      if (e.isKey)
        field->Press(e.key);
      else
        field->Insert(e.text);
    });
  }
}

}  // namespace engine
