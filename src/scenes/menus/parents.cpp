// The parents' area: the parents' button of the main menu, the settings and languages panels
// behind the gate, the gate's forms, and scene 75, the contact form.
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "menus/contact_form.h"
#include "menus/older_menus.h"
#include "menus/parents_gate.h"
#include "menus/pronounce_label.h"
#include "menus/settings_menu.h"
#include "menus/web_links.h"
#include "scenes/kit/kit.h"
#include "scenes/menus/menus.h"
#include "shell/localization.h"
#include "shell/product_settings.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Vec2;

// Builds the parents' controls of a menu scene, and the contact form scene, out of canvas widgets.
// ParentsArea makes the gate's forms, then one canvas that holds the button, the settings panel
// and the languages panel. The settings controller is what they share: the builders store their
// checkbox, panel root and language picker in it, and the buttons call its methods. Click handlers
// hold their controller through an engine::Ref and test it before use, so a click does nothing
// once the target is gone.
const Color Ink = Color::Hex(0x3b2f5c);
const Color Cream = Color::Hex(0xfff8e7);
const Color White{1, 1, 1, 1};
const Color Shade = Color::Hex(0x3b2f5c, 0.6f);
/// The rounded panel picture's corners, in its pixels.
constexpr float PanelCorner = 51;
constexpr int PanelsOrder = 300;
/// The settings panel and the languages panel over it, as large as each other, so that neither
/// peeks out behind the other.
constexpr Vec2 SettingsPanelSize{1120, 900};
/// The parents' web links, in the settings panel's canvas pixels.
constexpr float LinksTop = -240;
// The links are 70 high, so this step leaves 15 pixels between them: they stand at -240 and -325.
constexpr float LinkSpacing = 85;
constexpr float LinkWidth = 920;
// Above PanelsOrder, so that a gate opened from the settings panel is drawn over it.
constexpr int GateOrder = 400;

// The RectTransform is added here, so callers that need other anchors fetch it with Get and change
// it afterwards, as the parents' button and the full-screen roots do.
engine::Object& Widget(engine::World& world, const std::string& name, engine::Transform& parent, Vec2 at, Vec2 size) {
  engine::Object& o = world.CreateObject(name, &parent);
  auto& rect = o.Add<engine::RectTransform>();
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return o;
}

// Callers create the shade before the panel and the buttons. It is then the first child and lies
// behind them; created later, it would take their presses too.
engine::Object& FullScreenShade(engine::World& world, engine::Transform& parent) {
  engine::Object& o = world.CreateObject("Shade", &parent);
  o.Add<engine::RectTransform>().Fill();
  o.Add<engine::Image>().color = Shade;  // catches every press: nothing beneath it is reached
  return o;
}

// Adds the Image itself, so the object must not have one yet. The same corner border serves the
// panel and the button pictures; a new picture with larger corners would have them stretched.
engine::Image& Panel(engine::Object& o, const std::string& picture, Color tint) {
  auto& image = o.Add<engine::Image>();
  image.sprite = Stage::Sprite(picture);
  image.color = tint;
  image.sliceBorder = {PanelCorner, PanelCorner, PanelCorner, PanelCorner};
  image.sliceScale = 0.6f;
  return image;
}

/// Text that follows the language: `key` is the English text.
engine::UiText& Label(engine::World& world, engine::Transform& parent, const std::string& key, Vec2 at, Vec2 size,
                      float points, Color colour, bool translate = true) {
  engine::Object& o = Widget(world, "Label", parent, at, size);
  auto& text = o.Add<engine::UiText>();
  text.text = key;
  text.color = colour;
  // `points` is the largest size, not a fixed one: a long translation shrinks from it down to 12
  // to fit the box.
  text.layout.autoSize = true;
  text.layout.maxSize = points;
  text.layout.minSize = 12;
  text.layout.wrap = true;
  // A caption lies over its button and must let the press through to it. The web links, which are
  // labels and buttons in one, turn this on again.
  text.raycastTarget = false;
  // Left out for texts that must stay as given, such as digits and the languages' own names, and
  // for those that another component fills.
  if (translate) o.Add<kivro::LocalizationElement>();
  return text;
}

/// A rounded button with a caption; `onClick` runs on a click.
engine::Button& TextButton(engine::World& world, engine::Transform& parent, const std::string& name,
                           const std::string& caption, Vec2 at, Vec2 size, Color tint, Color ink,
                           bool translate = true) {
  engine::Object& o = Widget(world, name, parent, at, size);
  Panel(o, "menu/choice-free", tint);
  auto& button = o.Add<engine::Button>();
  // The caption's box is smaller than the button by 36 and 20, which keeps the text off the
  // rounded edge: a 200 x 170 button gives it 164 x 150.
  Label(world, o.transform(), caption, {0, 3}, size - Vec2(36, 20), 48, ink, translate);
  return button;
}

/// The questions of the gate: a sum or difference in words, for a grown-up to read, and its answer.
struct Question {
  // Also the translation key, since the form shows it through a translated Label.
  const char* words;
  // Must be from 1 to 9. GateForm takes it out of those digits and puts it back in a chosen place;
  // another value would make ten buttons and read past the end of ButtonTints.
  int answer;
};
constexpr std::array<Question, 9> Questions{{{"Two plus five", 7},
                                             {"Three plus six", 9},
                                             {"Four plus four", 8},
                                             {"Five plus one", 6},
                                             {"Six minus two", 4},
                                             {"Seven minus four", 3},
                                             {"Eight minus three", 5},
                                             {"Nine minus seven", 2},
                                             {"One plus zero", 1}}};
// Taken by the button's place in the grid, not by its digit, so the colour does not follow the
// number shown.
const std::array<Color, 9> ButtonTints{Color::Hex(0xf0483e), Color::Hex(0xff9430), Color::Hex(0xffd23c),
                                       Color::Hex(0x4cc15a), Color::Hex(0x2f8fef), Color::Hex(0x9560e0),
                                       Color::Hex(0xff8ab8), Color::Hex(0x4cc15a), Color::Hex(0x2f8fef)};

// Makes the form for one question: nine digit buttons in a 3 x 3 grid under the words. The index
// picks the question, seeds the shuffle and sets the right answer's place.
engine::Object& GateForm(Stage& stage, size_t index) {
  engine::World& world = stage.world();
  const Question& question = Questions[index];
  engine::Object& root = stage.Template("Gate");
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortingOrder = GateOrder;
  engine::Object& form = world.CreateObject("Form", &root.transform());
  form.Add<engine::RectTransform>().Fill();
  form.Add<kivro::ParentControl>();
  FullScreenShade(world, form.transform());
  // As large as the settings panel, which a web link's gate stands over, and no higher than the
  // screen of 2560 x 1080.
  engine::Object& panel = Widget(world, "Panel", form.transform(), {0, 0}, SettingsPanelSize);
  Panel(panel, "menu/panel", Cream);
  Label(world, form.transform(), "Ask a grown-up", {0, 380}, {900, 90}, 56, Ink);
  Label(world, form.transform(), question.words, {0, 280}, {940, 100}, 72, Color::Hex(0x9560e0));
  // Each form has the right answer in a place of its own and the others in a shuffled order.
  std::vector<int> order;
  for (int digit = 1; digit <= 9; ++digit)
    if (digit != question.answer) order.push_back(digit);
  // A fixed seed for each form, 15839 for index 2, gives the same order whenever the scene is
  // built. The order may still differ between standard libraries, but the answer's place does not
  // depend on it.
  std::mt19937 shuffle(static_cast<unsigned>(index) * 7919u + 1u);
  std::shuffle(order.begin(), order.end(), shuffle);
  // Eight digits are in the list, so places 0 to 8 are all valid, the last being its end. Form 4,
  // "Six minus two", gets its 4 at place 4, the middle of the grid.
  order.insert(order.begin() + static_cast<long>(index % 9), question.answer);
  for (size_t k = 0; k < order.size(); ++k) {
    const int digit = order[k];
    const size_t row = k / 3;
    // Columns stand at -250, 0 and 250, rows at 110, -90 and -290. Place 5 is row 1, column 2, so
    // it lands at (250, -90).
    const float x = (static_cast<float>(k % 3) - 1) * 250;
    const float y = 110 - static_cast<float>(row) * 200;
    // The right button is named "1" whatever digit it shows, and no listener is added here, so the
    // name is what marks it. The prefix keeps a wrong digit 1, "Wrong1", from being mistaken for
    // it.
    const std::string name = digit == question.answer ? "1" : "Wrong" + std::to_string(digit);
    TextButton(world, form.transform(), name, std::to_string(digit), {x, y}, {200, 170}, ButtonTints[k], White, false);
  }
  return root;
}

// Builds a form for every question up front, as templates, and hands them all to the manager.
void Gate(Stage& stage) {
  engine::Object& o = stage.Empty("ParentControlManager");
  auto& gate = o.Add<kivro::ParentControlManager>();
  for (size_t i = 0; i < Questions.size(); ++i) gate.ParentsControllFormPrefab.emplace_back(GateForm(stage, i));
}

struct Language {
  const char* code;
  const char* name;  // in its own words
};
// The code becomes the button's name and the native name its caption, left untranslated so that a
// reader finds their language whichever one is set. Six entries fill three rows; a seventh would
// stand at y -320 and run into the Close button at -330.
constexpr std::array<Language, 6> Languages{{{"eng", "English"},
                                             {"rus", "Русский"},
                                             {"fre", "Français"},
                                             {"spa", "Español"},
                                             {"ger", "Deutsch"},
                                             {"arm", "Հայերեն"}}};

engine::Object& LanguagesPanel(Stage& stage, engine::Transform& canvas, kivro::SettingsMenuController& settings) {
  engine::World& world = stage.world();
  engine::Object& root = Widget(world, "Languages", canvas, {0, 0}, {1920, 1080});
  root.Get<engine::RectTransform>()->Fill();
  FullScreenShade(world, root.transform());
  engine::Object& panel = Widget(world, "Panel", root.transform(), {0, 0}, SettingsPanelSize);
  Panel(panel, "menu/panel", Cream);
  Label(world, root.transform(), "Languages", {0, 340}, {800, 100}, 64, Ink);
  auto& picker = root.Add<kivro::LanguageMenu>();
  const auto free = Stage::Sprite("menu/choice-free");
  const auto current = Stage::Sprite("menu/choice-current");
  for (size_t k = 0; k < Languages.size(); ++k) {
    const size_t row = k / 2;
    const float x = k % 2 == 0 ? -230 : 230;
    const float y = 190 - static_cast<float>(row) * 170;
    engine::Button& button = TextButton(world, root.transform(), Languages[k].code, Languages[k].name, {x, y},
                                        {420, 140}, White, Ink, false);
    auto& look = button.object().Add<kivro::LanguagesButton>();
    // Mind which picture goes where: `active` takes the free choice and `deactive` the current
    // one.
    look.active = free;
    look.deactive = current;
    picker.buttons.emplace_back(button);
  }
  // Listeners outlive this function, so they copy this Ref rather than keep the reference
  // parameter.
  const engine::Ref<kivro::SettingsMenuController> owner(&settings);
  TextButton(world, root.transform(), "CloseLanguages", "Close", {0, -330}, {360, 120}, Color::Hex(0xf0483e), White)
      .AddListener([owner] {
        if (auto* s = owner.Get()) s->HideLanguage();
      });
  return root;
}

void SettingsPanel(Stage& stage, engine::Transform& canvas, kivro::SettingsMenuController& settings) {
  engine::World& world = stage.world();
  const engine::Ref<kivro::SettingsMenuController> owner(&settings);
  engine::Object& root = Widget(world, "Settings", canvas, {0, 0}, {1920, 1080});
  root.Get<engine::RectTransform>()->Fill();
  FullScreenShade(world, root.transform());
  engine::Object& panel = Widget(world, "Panel", root.transform(), {0, 0}, SettingsPanelSize);
  Panel(panel, "menu/panel", Cream);
  root.Add<kivro::ScalMoveMax>().watched = root;
  Label(world, root.transform(), "For parents", {0, 360}, {900, 100}, 68, Ink);

  engine::Object& box = Widget(world, "Pronunciation", root.transform(), {-380, 220}, {200, 110});
  auto& image = box.Add<engine::Image>();
  image.preserveAspect = true;
  box.Add<engine::Button>();
  // The box's two pictures are set first, because the image starts with the unchecked one.
  auto& check = box.Add<kivro::UICheckBoc>();
  check.unckeced = Stage::Sprite("menu/switch-off");
  check.ckeced = Stage::Sprite("menu/switch-on");
  image.sprite = check.unckeced;
  settings.pronounseCheckBox = check;
  // Not translated by a LocalizationElement: the PronounceLabel below is tied to the checkbox and
  // looks after this text instead.
  engine::UiText& state = Label(world, root.transform(), "With Pronunciation", {110, 220}, {720, 100}, 52, Ink, false);
  state.layout.align = engine::TextAlign::Left;
  state.object().Add<kivro::PronounceLabel>().box = check;

  // Turns a controller method without arguments into a click listener that checks the Ref first.
  // LoadScene needs a scene number, so the contact button has a lambda of its own.
  auto on = [owner](void (kivro::SettingsMenuController::*action)()) {
    return [owner, action] {
      if (auto* s = owner.Get()) (s->*action)();
    };
  };
  TextButton(world, root.transform(), "Languages", "Languages", {-250, 60}, {460, 130}, Color::Hex(0x2f8fef), White)
      .AddListener(on(&kivro::SettingsMenuController::ShowLanguage));
  TextButton(world, root.transform(), "Contact", "Contact us", {250, 60}, {460, 130}, Color::Hex(0x4cc15a), White)
      .AddListener([owner] {
        if (auto* s = owner.Get()) s->LoadScene(Number(SceneId::ContactForm));
      });
  TextButton(world, root.transform(), "Rate", "Rate us", {-250, -100}, {460, 130}, Color::Hex(0xff9430), White)
      .AddListener(on(&kivro::SettingsMenuController::Open));
  TextButton(world, root.transform(), "Close", "Close", {250, -100}, {460, 130}, Color::Hex(0xf0483e), White)
      .AddListener(on(&kivro::SettingsMenuController::Close));

  const kivro::ProductSettings& product = kivro::ProductSettings::Current();
  const std::array<std::pair<const char*, std::string>, 2> links{
      {{"Our website", product.websiteUrl}, {"Privacy policy", product.privacyUrl}}};
  // One above the other, each as wide as the buttons together, so that a long translation
  // ("Գաղտնիության քաղաքականություն") keeps the size of a short one.
  for (size_t k = 0; k < links.size(); ++k) {
    engine::UiText& text =
        Label(world, root.transform(), links[k].first, {0, LinksTop - static_cast<float>(k) * LinkSpacing},
              {LinkWidth, 70}, 40, Color::Hex(0x2f8fef));
    // Label turns presses off, and here the text itself is the button, so without this line the
    // link could not be clicked.
    text.raycastTarget = true;
    text.layout.wrap = false;  // one line, so that the underline runs under all of it
    auto& link = text.object().Add<kivro::WebLink>();
    link.url = links[k].second;
    // Made anew in each pass and copied into the listener, so that each link opens its own
    // address.
    const engine::Ref<kivro::WebLink> mine(&link);
    text.object().Add<engine::Button>().AddListener([mine] {
      if (auto* l = mine.Get()) l->Click();
    });
  }
  settings.menu = root.transform();
}

}  // namespace

// Call once for a menu scene, after its Stage is made. The settings panel is built before the
// languages panel, which has to lie over it.
void ParentsArea(Stage& stage) {
  engine::World& world = stage.world();
  Gate(stage);
  engine::Object& canvasObject = stage.Empty("ParentsCanvas");
  auto& canvas = canvasObject.Add<engine::Canvas>();
  canvas.sortingOrder = PanelsOrder;
  engine::Object& controller = stage.Empty("SettingsMenuController");
  auto& settings = controller.Add<kivro::SettingsMenuController>();
  const engine::Ref<kivro::SettingsMenuController> owner(&settings);

  engine::Object& button = Widget(world, "ParentsButton", canvasObject.transform(), {-90, -90}, {130, 130});
  auto* rect = button.Get<engine::RectTransform>();
  // With both anchors at the top right corner, the offset of -90, -90 counts from that corner, and
  // the button stays there on any screen shape.
  rect->anchorMin = rect->anchorMax = {1, 1};
  auto& face = button.Add<engine::Image>();
  face.sprite = Stage::Sprite("kit/parents");
  face.preserveAspect = true;
  button.Add<engine::Button>().AddListener([owner] {
    if (auto* s = owner.Get()) s->MenuTuggle();
  });
  SettingsPanel(stage, canvasObject.transform(), settings);
  // LanguagesPanel puts its LanguageMenu on the root it returns. Moved to a child, it would not be
  // found here and the dereference would fail.
  settings.languageMenu = *LanguagesPanel(stage, canvasObject.transform(), settings).Get<kivro::LanguageMenu>();
}

void BuildContactForm(engine::Scene& scene) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::BackButton(stage.world());
  kit::SceneType(stage, "Menu", Number(SceneId::MainMenu));
  kit::Camera(stage);
  kit::Backdrop(stage, "meadow");
  kit::MenuSounds(stage, "main-menu");
  engine::World& world = stage.world();
  engine::Object& canvasObject = stage.Empty("Canvas");
  canvasObject.Add<engine::Canvas>().sortingOrder = PanelsOrder;
  // The panel hangs on the canvas and not on the form, because the form's first two children must
  // be the input fields.
  engine::Object& panel = Widget(world, "Panel", canvasObject.transform(), {0, -20}, {1200, 900});
  Panel(panel, "menu/panel", Cream);

  engine::Object& form = Widget(world, "Form", canvasObject.transform(), {0, 0}, {1920, 1080});
  form.Get<engine::RectTransform>()->Fill();
  auto field = [&](const std::string& name, const std::string& placeholder, Vec2 at, Vec2 size, bool lines) {
    engine::Object& o = Widget(world, name, form.transform(), at, size);
    Panel(o, "menu/choice-free", White);
    auto& input = o.Add<engine::InputField>();
    // Looked up once, while the scene is built; no LocalizationElement follows the language here.
    input.placeholder = kivro::LocalizationLoader::GetAmp(placeholder);
    input.multiLine = lines;
    input.layout.fontSize = 44;
    input.padding = {30, 20};
    if (lines) input.layout.verticalAlign = engine::TextVerticalAlign::Top;
    return &input;
  };
  // The controller takes the address from its first child and the message from its second.
  // From the top: the title, the address, the message, the send button and the line that says how
  // the sending went, each clear of the next.
  field("Email", "Your e-mail", {0, 215}, {1000, 120}, false);
  field("Message", "Message", {0, -25}, {1000, 300}, true);
  // Added once both fields exist. The title, status line and button come later still: a title
  // created before the fields would be taken for the address.
  auto& mail = form.Add<kivro::EmailController>();
  Label(world, form.transform(), "Contact us", {0, 350}, {900, 100}, 64, Ink);
  // Starts empty and untranslated; the mail controller is given it to write to. It spans -355 to
  // -415, clear of the send button, which ends at -330.
  engine::UiText& status = Label(world, form.transform(), "", {0, -385}, {1000, 60}, 40, Color::Hex(0xf0483e), false);
  mail.status = status;
  const engine::Ref<kivro::EmailController> owner(&mail);
  TextButton(world, form.transform(), "Send", "Send", {0, -270}, {420, 120}, Color::Hex(0x4cc15a), White)
      .AddListener([owner] {
        if (auto* m = owner.Get()) m->SandMailClick();
      });
}

}  // namespace scenes
