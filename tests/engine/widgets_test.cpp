// Widgets: canvas scaling, rectangles, raycast order, button clicks and input fields by pointer
// events and typing, and what texts put into the draw list.
#include "engine/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "text_fixture.h"

using namespace engine;

namespace {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::ResetErrorCount();
    world.input.screenSize = {1280, 720};
    Object& root = world.CreateObject("canvas");
    canvas = &root.Add<Canvas>();
    canvas->referenceResolution = {1280, 720};
    Font::Register("fonts/Nunito-Black", engine::testing::BoxFont());
  }
  void TearDown() override {
    Font::ClearCache();
    if (InputField* f = InputField::Focused()) f->Blur();
  }
  Object& Rect(const std::string& name, Vec2 centre, Vec2 size, Transform* parent = nullptr) {
    Object& o = world.CreateObject(name, parent ? parent : &canvas->transform());
    auto& rt = o.Add<RectTransform>();
    rt.anchoredPosition = parent ? centre : centre - Vec2(640, 360);
    rt.sizeDelta = size;
    return o;
  }
  Button& MakeButton(const std::string& name, Vec2 centre, Vec2 size, int* clicks) {
    Object& o = Rect(name, centre, size);
    o.Add<Image>();
    auto& b = o.Add<Button>();
    b.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Frame() { world.Frame(1.0 / 30); }
  void Tap(Vec2 at) {
    world.input.MouseDown(at);
    Frame();
    world.input.MouseUp(at);
    Frame();
  }
  World world;
  Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, CanvasScalesItsReferenceToTheScreen) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  canvas->referenceResolution = {1920, 1080};
  const std::vector<Case> cases = {
      {{1280, 720}, 0.5f, 2.0f / 3},    {{1920, 1440}, 0, 1}, {{1920, 1440}, 1, 1440.0f / 1080},
      {{3840, 1080}, 0.5f, 1.4142135f}, {{0, 0}, 0.5f, 1},
  };
  for (const auto& c : cases) {
    world.input.screenSize = c.screen;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " " << c.match;
  }
}

TEST_F(WidgetTest, RectanglesFollowAnchorsPivotScaleAndParents) {
  canvas->referenceResolution = {640, 360};  // two screen pixels a canvas pixel
  Object& panel = world.CreateObject("panel", &canvas->transform());
  auto& rt = panel.Add<RectTransform>();
  rt.Fill();
  rt.sizeDelta = {-40, -40};  // 20 canvas pixels in from each edge
  Vec2 min, max;
  rt.ScreenRect(min, max);
  EXPECT_EQ(min, Vec2(40, 40));
  EXPECT_EQ(max, Vec2(1240, 680));

  Object& corner = world.CreateObject("corner", &panel.transform());
  auto& c = corner.Add<RectTransform>();
  c.anchorMin = c.anchorMax = {1, 1};
  c.pivot = {1, 1};
  c.sizeDelta = {50, 30};
  c.anchoredPosition = {-10, -10};
  c.ScreenRect(min, max);
  EXPECT_EQ(max, Vec2(1220, 660));
  EXPECT_EQ(min, Vec2(1120, 600));

  // Scale about the pivot, handed down to children; the local position adds to the anchored one.
  corner.transform().localScale = {0.5f, 0.5f, 1};
  corner.transform().localPosition = {-5, 0, 0};
  c.ScreenRect(min, max);
  EXPECT_EQ(max, Vec2(1210, 660));
  EXPECT_EQ(min, Vec2(1160, 630));
  Object& inner = world.CreateObject("inner", &corner.transform());
  inner.Add<RectTransform>().sizeDelta = {20, 20};
  inner.Get<RectTransform>()->ScreenRect(min, max);
  EXPECT_EQ(max - min, Vec2(20, 20));
  EXPECT_TRUE(inner.Get<RectTransform>()->Contains((min + max) * 0.5f));
}

TEST_F(WidgetTest, ButtonClicksOnPressAndReleaseOverIt) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // press, moves, release
    int clicks;
  };
  const std::vector<Case> cases = {
      {"tap", {{640, 360}, {640, 360}}, 1},
      {"slide off", {{640, 360}, {900, 360}}, 0},
      {"slide on", {{900, 360}, {640, 360}}, 0},
      {"off and back", {{640, 360}, {900, 360}, {645, 365}}, 1},
  };
  int clicks = 0;
  MakeButton("b", {640, 360}, {200, 100}, &clicks);
  for (const auto& c : cases) {
    clicks = 0;
    world.input.MouseDown(c.path.front());
    Frame();
    for (size_t i = 1; i + 1 < c.path.size(); ++i) {
      world.input.MouseMove(c.path[i]);
      Frame();
    }
    world.input.MouseMove(c.path.back());
    world.input.MouseUp(c.path.back());
    Frame();
    Frame();
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST_F(WidgetTest, TheTopmostWidgetTakesThePointer) {
  int back = 0, front = 0, other = 0;
  MakeButton("back", {640, 360}, {200, 200}, &back);
  Button& top = MakeButton("front", {640, 360}, {100, 100}, &front);
  Object& label = world.CreateObject("label", &top.transform());
  label.Add<RectTransform>().Fill();
  label.Add<UiText>().text = "Go";  // the label takes the hit, and its button the click
  Tap({640, 360});
  Tap({560, 360});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 1);

  // A canvas of a higher order covers the first one; one that takes no pointer lets it through.
  Object& overlay = world.CreateObject("overlay");
  overlay.Add<Canvas>().referenceResolution = {1280, 720};
  overlay.Get<Canvas>()->sortingOrder = 200;
  Object& o = world.CreateObject("cover", &overlay.transform());
  o.Add<RectTransform>().sizeDelta = {1280, 720};
  auto& button = o.Add<Button>();
  button.AddListener([&other] { ++other; });
  Image& cover = o.Add<Image>();
  Tap({640, 360});
  EXPECT_EQ(other, 1);
  cover.raycastTarget = false;
  Tap({640, 360});
  EXPECT_EQ(front, 2);
  EXPECT_EQ(RaycastWidgets({640, 360}), label.Get<Widget>());
  top.object().SetActive(false);
  EXPECT_EQ(RaycastWidgets({640, 360})->object().name, "back");
  EXPECT_EQ(RaycastWidgets({5, 5}), nullptr);
}

TEST_F(WidgetTest, FingersCannotClickTwiceOrLoseTheButtonState) {
  int clicks = 0;
  Button& b = MakeButton("b", {640, 360}, {300, 300}, &clicks);
  // Two fingers on one button: one holds it, the other does not click it again.
  world.input.TouchDown(1, {600, 360});
  world.input.TouchDown(2, {680, 360});
  Frame();
  EXPECT_TRUE(b.pressed());
  world.input.TouchUp(2, {680, 360});
  Frame();
  world.input.TouchUp(1, {600, 360});
  Frame();
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.pressed());

  // Switched off while held: no click, and no stale press after it is back.
  world.input.TouchDown(3, {640, 360});
  Frame();
  b.SetEnabled(false);
  Frame();
  b.SetEnabled(true);
  world.input.TouchUp(3, {640, 360});
  Frame();
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.pressed());

  // Losing focus ends the touch without a click.
  world.input.TouchDown(4, {640, 360});
  Frame();
  world.input.FocusLost();
  Frame();
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(WidgetTest, ACopyOfAHeldButtonIsNotHeld) {
  int clicks = 0;
  Button& b = MakeButton("b", {640, 360}, {200, 200}, &clicks);
  world.input.MouseDown({640, 360});
  Frame();
  ASSERT_TRUE(b.pressed());
  Object& copy = world.Instantiate(b.object(), &canvas->transform());
  EXPECT_FALSE(copy.Get<Button>()->pressed());
  world.input.MouseUp({640, 360});
  Frame();
  EXPECT_EQ(clicks, 0);  // released over the copy, which lies on top: not over the held button
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);  // the copy presses and clicks like any button
}

TEST_F(WidgetTest, ListenersMayDestroyTheirButtonOrFail) {
  int clicks = 0;
  Button& b = MakeButton("b", {640, 360}, {200, 200}, &clicks);
  Ref<Object> self(b.object());
  b.AddListener([self] { World::Current().Destroy(*self); });
  b.AddListener([] { throw std::runtime_error("listener failed"); });
  b.AddListener([&clicks] { clicks += 10; });
  Tap({640, 360});
  EXPECT_EQ(clicks, 11);
  EXPECT_FALSE(self);
  EXPECT_EQ(log::ErrorCount(), 1u);
  Tap({640, 360});
  EXPECT_EQ(clicks, 11);
}

TEST_F(WidgetTest, PressedButtonIsTinted) {
  int clicks = 0;
  Button& b = MakeButton("b", {640, 360}, {200, 200}, &clicks);
  Widget* image = b.object().Get<Widget>();
  image->color = {1, 0.5f, 1, 1};
  world.input.MouseDown({640, 360});
  Frame();
  EXPECT_EQ(image->DrawColor(), (Color{0.85f, 0.425f, 0.85f, 1}));
  world.input.MouseMove({1000, 360});
  Frame();
  EXPECT_EQ(image->DrawColor(), image->color);  // held, but not over it
  world.input.MouseUp({1000, 360});
  Frame();
  b.interactable = false;
  EXPECT_EQ(image->DrawColor().a, 0.5f);
}

TEST_F(WidgetTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  auto sprite = std::make_shared<Sprite>();
  sprite->size = {1, 1};
  sprite->pixelsPerUnit = 100;  // a 100-pixel picture with 20-pixel rounded corners
  Object& o = Rect("panel", {640, 360}, {400, 200});
  auto& image = o.Add<Image>();
  image.sprite = sprite;
  image.sliceBorder = {20, 20, 20, 20};
  DrawList list;
  image.Collect(list);
  ASSERT_EQ(list.vertices().size(), 9u * 6);
  std::vector<float> xs, us;
  for (const DrawVertex& v : list.vertices()) {
    xs.push_back(v.position.x);
    us.push_back(v.uv.x);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(us.begin(), us.end());
  us.erase(std::unique(us.begin(), us.end()), us.end());
  EXPECT_EQ(xs, (std::vector<float>{440, 460, 820, 840}));
  EXPECT_EQ(us, (std::vector<float>{0, 0.2f, 0.8f, 1}));

  // Smaller than its corners: they shrink alike and nothing folds over.
  o.Get<RectTransform>()->sizeDelta = {20, 200};
  list.Clear();
  image.Collect(list);
  for (const DrawVertex& v : list.vertices()) {
    EXPECT_GE(v.position.x, 630);
    EXPECT_LE(v.position.x, 650);
  }
}

class InputFieldTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Object& o = Rect("field", {640, 360}, {600, 80});
    o.Add<Image>();
    field = &o.Add<InputField>();
    field->onValueChanged = [this](const std::string& t) { changes.push_back(t); };
    field->onEndEdit = [this](const std::string& t) { ended.push_back(t); };
  }
  void Type(const std::string& s) {
    InputField::Type(s);
    Frame();
  }
  void Key(EditKey k) {
    InputField::Key(k);
    Frame();
  }
  InputField* field = nullptr;
  std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingEditsByCharacterAtTheCaret) {
  Type("ignored");  // not focused yet
  InputField::Key(EditKey::Left);
  EXPECT_TRUE(WidgetEvents::Queue().empty());  // nor kept for later
  EXPECT_EQ(field->text, "");
  Tap({640, 360});
  ASSERT_TRUE(field->focused());
  Type("Привет");
  Key(EditKey::Backspace);
  EXPECT_EQ(field->text, "Приве");
  Key(EditKey::Left);
  Key(EditKey::Left);
  Type("ё");
  EXPECT_EQ(field->text, "Приёве");
  EXPECT_EQ(field->caret, 4u);
  Key(EditKey::Delete);
  EXPECT_EQ(field->text, "Приёе");
  Key(EditKey::Home);
  Key(EditKey::Backspace);  // nothing before the caret
  Key(EditKey::Left);
  Type("Բ");
  EXPECT_EQ(field->text, "ԲПриёе");
  Key(EditKey::End);
  Key(EditKey::Delete);  // nothing after it
  Type("a\tb\x01\nc");   // control characters and, on one line, line breaks are dropped
  EXPECT_EQ(field->text, "ԲПриёеabc");
  EXPECT_EQ(changes.size(), 6u);  // one for each edit that changed the text
  EXPECT_EQ(changes.back(), "ԲПриёеabc");
}

TEST_F(InputFieldTest, LimitPlaceholderAndEndOfEditing) {
  field->characterLimit = 5;
  field->placeholder = "you@example.com";
  Tap({640, 360});
  Type("Բարև, աշխարհ");
  EXPECT_EQ(field->text, "Բարև,");
  EXPECT_EQ(Utf8Length(field->text), 5u);
  Type("x");
  EXPECT_EQ(field->text, "Բարև,");

  // Code may shorten the text under the caret.
  field->text = "ab";
  Key(EditKey::Backspace);
  EXPECT_EQ(field->text, "a");

  Key(EditKey::Return);
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended, std::vector<std::string>{"a"});
  Tap({640, 360});
  Tap({100, 100});  // a press elsewhere ends the editing too
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended.size(), 2u);

  field->multiLine = true;
  field->characterLimit = 0;
  Tap({640, 360});
  Key(EditKey::Return);
  Type("b");
  EXPECT_EQ(field->text, "a\nb");
  EXPECT_TRUE(field->focused());
}

TEST_F(InputFieldTest, DrawsTextOrPlaceholderInsideAndTheCaretWhileFocused) {
  field->placeholder = "name";
  DrawList list;
  field->Collect(list);
  ASSERT_FALSE(list.items().empty());
  const size_t placeholderQuads = list.vertices().size() / 6;
  EXPECT_EQ(placeholderQuads, 4u);
  for (const DrawVertex& v : list.vertices()) {
    EXPECT_TRUE(list.items()[0].key.screenSpace);
    EXPECT_GE(v.position.x, 340);
    EXPECT_LE(v.position.x, 940);
    EXPECT_GE(v.position.y, 320);
    EXPECT_LE(v.position.y, 400);
    EXPECT_LT(v.color.a, 1);  // the placeholder is faint
  }
  Tap({640, 360});
  Type("Kivro");
  list.Clear();
  field->Collect(list);
  EXPECT_EQ(list.vertices().size() / 6, 6u);  // five letters and the caret
  // A long line scrolls: the caret stays inside and no glyph spills out of the field.
  Type(std::string(60, 'w'));
  list.Clear();
  field->Collect(list);
  for (const DrawVertex& v : list.vertices()) {
    EXPECT_GE(v.position.x, 340);
    EXPECT_LE(v.position.x, 940);
  }
}

TEST_F(InputFieldTest, ATapPlacesTheCaretAndSeveralLinesScrollUp) {
  Tap({640, 360});
  Type("Kivro");  // 18 pixels a letter from x = 356, the field's left edge less its padding
  struct Case {
    float x;
    size_t caret;
  };
  for (const Case& c : std::vector<Case>{{393, 2}, {345, 0}, {359, 0}, {900, 5}, {420, 4}}) {
    Tap({c.x, 360});
    EXPECT_EQ(field->caret, c.caret) << c.x;
  }
  Type("!");
  EXPECT_EQ(field->text, "Kivr!o");

  // Three lines in a field of less than two: the last line and the caret stay inside.
  field->text.clear();
  field->multiLine = true;
  Tap({640, 360});
  Type("a\nb\nc");
  DrawList list;
  field->Collect(list);
  ASSERT_GE(list.vertices().size(), 6u * 2);
  for (const DrawVertex& v : list.vertices()) {
    EXPECT_GE(v.position.y, 320);
    EXPECT_LE(v.position.y, 400);
  }
}

TEST_F(WidgetTest, UiTextAutoSizesIntoItsRectangle) {
  canvas->referenceResolution = {640, 360};  // two screen pixels a canvas pixel
  Object& o = Rect("label", {640, 360}, {100, 40});
  auto& label = o.Add<UiText>();
  label.text = "abcdefgh";  // 4 em wide in the box font
  label.layout.autoSize = true;
  label.layout.minSize = 2;
  label.layout.maxSize = 17;
  EXPECT_NEAR(label.Layout().fontSize, 17, 0.01f);
  label.text = "abcdefghabcdefgh";
  EXPECT_NEAR(label.Layout().fontSize, 12.5f, 0.1f);
  DrawList list;
  label.Collect(list);
  ASSERT_EQ(list.vertices().size(), 16u * 6);
  for (const DrawVertex& v : list.vertices()) {
    EXPECT_GE(v.position.x, 540 - 0.5f);
    EXPECT_LE(v.position.x, 740 + 0.5f);
  }
}

}  // namespace
