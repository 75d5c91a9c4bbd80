// The parents' area of the main menu, by pointer events only: the gate in front of the settings
// panel, the panel's switch and languages, which survive a restart, and every panel in every
// language without missing glyphs or text running out of its place.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/font.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "games/classic/goodnight/goodnight_game.h"
#include "menu_fixture.h"
#include "menus/parents_gate.h"
#include "menus/settings_menu.h"
#include "menus/web_links.h"
#include "platform/display.h"
#include "playtest/sheet.h"
#include "shell/audio_spell.h"
#include "shell/localization.h"
#include "shell/scene_manager.h"

namespace {

using scenes::Number;
using scenes::SceneId;

// Works through the parents' gate and the panels behind it with taps on named buttons.
// ParentsButton brings up a gate form, its button "1" is the right answer and opens the settings,
// and from there the languages and the contact form are reached. Frames run after a tap so that
// the next button is active before it is looked for. While the gate or the settings are up,
// ScreenScroll::menuActive is false and the strip behind stands still. Settings outlive a run in
// the test's data folder, so a test can start again and see what was saved.
class ParentsAreaTest : public menutest::MenuTest {
 protected:
  void StartMenu(bool drawing = false) {
    Start(Number(SceneId::MainMenu), drawing);
    Frames(20);
  }
  kivro::SettingsMenuController& Settings() { return *world().FindObjectOfType<kivro::SettingsMenuController>(); }
  bool PanelShown() { return Settings().menu->object().activeInHierarchy(); }
  // Null while no gate form is up, which the tests use to tell whether the gate is closed.
  kivro::ParentControl* Form() { return world().FindObjectOfType<kivro::ParentControl>(); }
  /// A wrong button of the form shown now.
  std::string WrongButton() {
    // Looks at the form's direct children: the right answer is named "1", so the first other
    // button is a wrong one.
    for (int i = 0; i < Form()->transform().childCount(); ++i) {
      const engine::Object& child = Form()->transform().GetChild(i).object();
      if (child.Get<engine::Button>() != nullptr && child.name != "1") return child.name;
    }
    return {};
  }
  // Ends with the form answered and the settings shown; the caller must have started the menu and
  // have no form up.
  void OpenSettings() {
    ASSERT_TRUE(TapButton("ParentsButton"));
    Frames(10);
    ASSERT_NE(Form(), nullptr);
    ASSERT_TRUE(TapButton("1"));
    Frames(10);
    ASSERT_TRUE(PanelShown());
  }
};

TEST_F(ParentsAreaTest, TheGateComesFirstBlocksTheMenuAndAWrongAnswerClosesIt) {
  StartMenu();
  EXPECT_FALSE(PanelShown());
  ASSERT_TRUE(TapButton("ParentsButton"));
  Frames(10);
  ASSERT_NE(Form(), nullptr) << "a gate form is up";
  EXPECT_FALSE(kivro::ScreenScroll::menuActive);
  // A second request while the form is up is dropped.
  kivro::ParentControlManager::parentControl->Lock([](bool) { ADD_FAILURE() << "a dropped request was answered"; });
  // A tap on the icon left of the middle lands on the gate's panel, and the menu stays.
  const float strip = Menu()->MiddleIcon()->parent()->position().x;
  // The icons stand 8 units apart, so without the gate this tap would step the strip by one icon;
  // the x noted above shows that it has not moved.
  Tap(Menu()->MiddleIcon()->position() - engine::Vec3(8, 0, 0));
  Frames(60);
  ASSERT_NE(Form(), nullptr);
  EXPECT_NEAR(Menu()->MiddleIcon()->parent()->position().x, strip, 0.01f);
  ASSERT_TRUE(TapButton(WrongButton()));
  Frames(5);
  EXPECT_EQ(Form(), nullptr) << "one answer closes the form";
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(kivro::ScreenScroll::menuActive);
}

TEST_F(ParentsAreaTest, TheRightAnswerOpensThePanelAndCloseShutsIt) {
  for (const bool touch : {false, true}) {
    StartMenu();
    ASSERT_TRUE(TapButton("ParentsButton", touch));
    Frames(10);
    ASSERT_TRUE(TapButton("1", touch));
    Frames(10);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(kivro::ScreenScroll::menuActive) << "the menu waits beneath the panel";
    ASSERT_TRUE(TapButton("Close", touch));
    Frames(5);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(kivro::ScreenScroll::menuActive);
    runtime.reset();
  }
}

TEST_F(ParentsAreaTest, EveryFormAsksInWordsWithNineAnswersAndTheRightOneMovesAbout) {
  StartMenu();
  // The templates are read directly, so each form is checked without opening the gate.
  const auto& forms = kivro::ParentControlManager::parentControl->ParentsControllFormPrefab;
  ASSERT_GE(forms.size(), 8u);
  std::set<std::string> questions;
  std::set<std::pair<int, int>> rightPlaces;
  for (const auto& form : forms) {
    // A form's root holds its body as the first child; the body carries the control, with the
    // answers and labels below it.
    const engine::Transform& body = form->transform().GetChild(0);
    ASSERT_NE(body.object().Get<kivro::ParentControl>(), nullptr);
    int answers = 0, right = 0;
    for (int i = 0; i < body.childCount(); ++i) {
      const engine::Object& child = body.GetChild(i).object();
      if (child.Get<engine::Button>() != nullptr) {
        ++answers;
        if (child.name == "1") {
          ++right;
          const engine::Vec2 at = child.Get<engine::RectTransform>()->anchoredPosition;
          rightPlaces.insert({static_cast<int>(at.x), static_cast<int>(at.y)});
        }
      } else if (const auto* text = child.Get<engine::UiText>(); text != nullptr && child.name == "Label") {
        questions.insert(text->text);
      }
    }
    EXPECT_GE(answers, 9);
    EXPECT_EQ(right, 1);
  }
  // Sets drop duplicates, so a question asked by two forms would lower the count.
  EXPECT_GE(questions.size(), forms.size()) << "each form asks its own question";
  EXPECT_GE(rightPlaces.size(), 8u) << "each form has the right answer in a place of its own";
}

TEST_F(ParentsAreaTest, LanguageAndPronunciationChosenBehindTheGateSurviveARestart) {
  StartMenu();
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(engine::Prefs::GetInt("KivroPronounse", -1), 0) << "created off";
  OpenSettings();
  ASSERT_TRUE(TapButton("Languages"));
  Frames(5);
  ASSERT_TRUE(TapButton("fre"));
  Frames(5);
  ASSERT_TRUE(TapButton("CloseLanguages"));
  Frames(5);
  EXPECT_TRUE(PanelShown()) << "closing the languages goes back to the settings";
  EXPECT_FALSE(kivro::ScreenScroll::menuActive);
  ASSERT_TRUE(TapButton("Pronunciation"));
  Frames(5);
  EXPECT_EQ(engine::Prefs::GetInt("KivroPronounse"), 1);
  ASSERT_TRUE(TapButton("Close"));
  Frames(5);
  // Ends the run but keeps the stored settings, as Stored is not called again; the next start has
  // to read them back.
  runtime.reset();

  StartMenu();
  EXPECT_EQ(engine::Prefs::GetString(kivro::kLanguageKey), "fre");
  EXPECT_EQ(engine::Prefs::GetInt("KivroPronounse"), 1);
  EXPECT_TRUE(Settings().pronounseCheckBox->checed);
  EXPECT_EQ(kivro::LocalizationLoader::GetAmp("For parents"), "Pour les parents");
}

TEST_F(ParentsAreaTest, PronunciationSwitchedOnInTheSettingsSpeaksInTheNextGameAtOnce) {
  StartMenu();
  // Listen to the debug lines from here on, without them reaching the terminal.
  auto logger = spdlog::get("kivro");
  ASSERT_NE(logger, nullptr);
  // Order matters: the existing sinks are turned down to warnings before the new one joins, or the
  // new one would be turned down as well.
  for (auto& s : logger->sinks()) s->set_level(spdlog::level::warn);
  auto heard = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
  logger->sinks().push_back(heard);
  logger->set_level(spdlog::level::debug);
  // Keeps from each line the part that starts at the kSpeaksLog mark and skips lines without it.
  // It reads the sink afresh at each call, so it can be polled while frames run.
  auto spoken = [&] {
    std::vector<std::string> names;
    for (const std::string& line : heard->last_formatted())
      if (const size_t at = line.find(kivro::kSpeaksLog); at != std::string::npos) names.push_back(line.substr(at));
    return names;
  };
  OpenSettings();
  ASSERT_TRUE(TapButton("Pronunciation"));
  Frames(5);
  ASSERT_TRUE(TapButton("Close"));
  Frames(5);
  kivro::SceneManagerExtra::LoadScene(Number(SceneId::GoodNight));
  // Waits for the new scene's controller as well as its number, since the controller is used
  // below.
  ASSERT_TRUE(
      FramesUntil([&] { return Game5::SceneController::instance && Active() == Number(SceneId::GoodNight); }, 5));
  auto* player = kivro::AudioSpellController::audioSpell.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->spell) << "the game reads the setting as it stands now";
  EXPECT_TRUE(player->IteamGet.empty());
  Game5::SceneController* game = Game5::SceneController::instance.Get();
  ASSERT_TRUE(FramesUntil([&] { return game->Items().size() == 2; }, 3));
  Frames(20);  // the clouds grow in
  const auto item = game->Items()[0];
  engine::Transform* target = nullptr;
  // A big item belongs at the place named "Big" and a small one at another, so the two truths are
  // compared for equality.
  for (const auto& place : *game->Places())
    if ((place->Transform()->object().name == "Big") == item->big) target = place->Transform().Get();
  ASSERT_NE(target, nullptr);
  playtest::Finger finger(world().input, false, 0);
  finger.Press(Screen(item->transform->position()));
  Frames(2);
  // Each step mixes from where the item is now, which changes if it follows the finger; at i = 10
  // the factor is 1, so the last move lands on the target whatever the path was.
  for (int i = 1; i <= 10; ++i) {
    finger.Move(Screen(glm::mix(item->transform->position(), target->position(), static_cast<float>(i) / 10)));
    Frames(1);
  }
  finger.Release();
  FramesUntil([&] { return !spoken().empty(); }, 3);
  // The logger is shared by the process, so the sink is taken out and the levels are set again
  // before the checks below, which can end the test early.
  std::erase(logger->sinks(), std::shared_ptr<spdlog::sinks::sink>(heard));
  for (auto& s : logger->sinks()) s->set_level(spdlog::level::trace);
  logger->set_level(spdlog::level::warn);
  ASSERT_FALSE(item->active) << "placed";
  EXPECT_FALSE(spoken().empty()) << "a name is heard after the right move";
  // The list was empty when the game began, so one entry stands for this one move.
  EXPECT_EQ(player->IteamGet.size(), 1u) << "counted afresh in this game";
}

TEST_F(ParentsAreaTest, ALanguageChosenInThePanelShowsEveryCharacterOfEveryText) {
  StartMenu(true);  // drawn, so that the glyphs go through the atlases
  OpenSettings();
  // "arm" comes first and last, so its glyphs are looked up again after three other languages have
  // used the atlases.
  for (const char* code : {"arm", "rus", "fre", "eng", "arm"}) {
    ASSERT_TRUE(TapButton("Languages"));
    Frames(5);
    ASSERT_TRUE(TapButton(code));
    Frames(5);
    ASSERT_TRUE(TapButton("CloseLanguages"));
    Frames(5);
    for (engine::UiText* text : world().FindObjectsOfType<engine::UiText>()) {
      if (!text->object().activeInHierarchy() || !text->font) continue;
      const engine::TextLayout& laid = text->Layout();
      // A layout remembers where each glyph lay in the atlas. The font is asked again by
      // character, size class and boldness, and a different answer means that the layout points at
      // an old place.
      for (const engine::GlyphQuad& g : laid.glyphs)
        EXPECT_EQ(g.uv, text->font->Get(g.codepoint, laid.sizeClass, g.bold)->uv)
            << code << ": character " << g.index << " of " << text->text << " is drawn from where it no longer is";
    }
  }
}

TEST_F(ParentsAreaTest, TheGateAndThePanelsStandWholeOnEveryScreenShape) {
  for (const engine::Vec2 size : {engine::Vec2{1024, 768}, engine::Vec2{1280, 720}, engine::Vec2{2560, 1080}}) {
    Start(Number(SceneId::MainMenu), false, size);
    Frames(20);
    auto whole = [&](const std::string& where) {
      Frames(30);  // grown in
      int panels = 0;
      for (const engine::Image* image : world().FindObjectsOfType<engine::Image>()) {
        if (image->object().name != "Panel" || !image->object().activeInHierarchy()) continue;
        ++panels;
        // ScreenRect fills both corners in screen pixels, so they can be held against the size
        // given to Start.
        engine::Vec2 min, max;
        image->object().Get<engine::RectTransform>()->ScreenRect(min, max);
        EXPECT_TRUE(min.x >= 0 && min.y >= 0 && max.x <= size.x && max.y <= size.y)
            << size.x << "x" << size.y << ", " << where << ": a panel from (" << min.x << ", " << min.y << ") to ("
            << max.x << ", " << max.y << ") is cut by the screen's edge";
      }
      // Without this a panel that never appeared would pass, as the loop would have nothing to
      // check.
      EXPECT_GE(panels, 1) << where;
    };
    ASSERT_TRUE(TapButton("ParentsButton"));
    whole("the gate");
    ASSERT_TRUE(TapButton("1"));
    whole("the settings");
    ASSERT_TRUE(TapButton("Languages"));
    whole("the languages");
    runtime.reset();
  }
}

TEST_F(ParentsAreaTest, EveryPanelFitsItsTextInEveryLanguageWithNoGlyphMissing) {
  const char* sheets = std::getenv("KIVRO_MENU_SHEETS");
  for (const std::string code : {"eng", "rus", "fre", "spa", "ger", "arm"}) {
    // Stored clears what the language before left behind, and the new language has to be saved
    // before StartMenu for the run to begin in it.
    Stored({});
    engine::Prefs::SetString(kivro::kLanguageKey, code);
    engine::Prefs::Save();
    // Drawing is switched on only when sheets are asked for; the text checks work from layouts
    // alone.
    StartMenu(sheets != nullptr);
    playtest::ContactSheet sheet;
    auto photograph = [&] {
      // Does nothing unless the environment variable is set and the run has a display.
      if (sheets == nullptr || runtime->display() == nullptr) return;
      Frames(45);  // until the pictures are on the device
      int w = 0, h = 0;
      const auto pixels = runtime->display()->device().ReadPixels(w, h);
      sheet.Add(pixels, w, h, 2);
    };
    // Both web links keep a size that a parent reads at a glance, and each has one underline from
    // its first character to its last, just below the text, in the text's colour.
    auto links = [&](const std::string& language) {
      int seen = 0;
      for (kivro::WebLink* link : world().FindObjectsOfType<kivro::WebLink>()) {
        engine::UiText& text = *link->object().Get<engine::UiText>();
        // Counted before the visibility check, so hidden links are in the total as well.
        ++seen;
        if (!text.object().activeInHierarchy()) continue;
        const engine::TextLayout& laid = text.Layout();
        EXPECT_GE(laid.fontSize, 32) << language << ": " << text.text << " shrinks";
        std::vector<const engine::Image*> lines;
        // The search may return an image on the link itself, so only images on other objects count
        // as underlines.
        for (const engine::Image* line : link->object().GetAllInChildren<engine::Image>())
          if (&line->object() != &link->object()) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << language << ": " << text.text << " has one underline";
        const auto* rect = lines[0]->object().Get<engine::RectTransform>();
        // The anchored position is taken as the line's centre: at 10 with a width of 200 it runs
        // from -90 to 110.
        const float left = rect->anchoredPosition.x - rect->sizeDelta.x / 2;
        const float right = rect->anchoredPosition.x + rect->sizeDelta.x / 2;
        EXPECT_NEAR(left, laid.glyphs.front().position.x, 1) << language << ": " << text.text;
        EXPECT_NEAR(right, laid.max.x, 1) << language << ": " << text.text;
        // y grows upwards: the underline lies below the baseline of the first character but above
        // the bottom of the laid-out text.
        EXPECT_LT(rect->anchoredPosition.y, laid.glyphs.front().position.y) << "below the baseline";
        EXPECT_GT(rect->anchoredPosition.y, laid.min.y) << "within the line";
        EXPECT_EQ(lines[0]->color, text.color) << language;
        EXPECT_FALSE(lines[0]->raycastTarget);
      }
      EXPECT_EQ(seen, 2);
    };
    auto check = [&](const std::string& where) {
      Frames(3);
      for (engine::UiText* text : world().FindObjectsOfType<engine::UiText>()) {
        if (!text->object().activeInHierarchy() || text->text.empty()) continue;
        const std::shared_ptr<engine::Font> font = text->font ? text->font : engine::Font::Load("fonts/Nunito-Black");
        EXPECT_EQ(font->Missing(text->text), U"") << code << ", " << where << ": " << text->text;
        const auto* rect = text->object().Get<engine::RectTransform>();
        if (rect == nullptr || text->object().name == "Underline") continue;
        const engine::Vec2 size = text->Layout().size;
        // One unit of slack: in a box 300 wide, a text of 301 passes and one of 302 does not.
        EXPECT_LE(size.x, rect->sizeDelta.x + 1) << code << ", " << where << ": " << text->text << " is too wide";
        EXPECT_LE(size.y, rect->sizeDelta.y + 1) << code << ", " << where << ": " << text->text << " is too tall";
      }
      // Each check adds a picture when sheets are made, so a sheet shows the gate, the settings,
      // the languages and the contact form in that order.
      photograph();
    };
    ASSERT_TRUE(TapButton("ParentsButton"));
    check("the gate");
    ASSERT_TRUE(TapButton("1"));
    check("the settings");
    links(code);
    ASSERT_TRUE(TapButton("Languages"));
    check("the languages");
    ASSERT_TRUE(TapButton("CloseLanguages"));
    ASSERT_TRUE(TapButton("Contact"));
    Frames(10);
    check("the contact form");
    if (sheets != nullptr) sheet.Write(std::string(sheets) + "/parents-" + code + ".png");
    runtime.reset();
  }
}

}  // namespace
