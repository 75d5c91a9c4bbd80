// Language tables, the per-text component, the picker, the authoring cleaners, text groups that
// share one size, and curved text.
#include "shell/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../engine/text_fixture.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "shell/text_sizing.h"
#include "shell_fixture.h"

namespace kivro::testing {
namespace {

namespace fs = std::filesystem;
using Map = std::map<std::string, std::string>;

// Follows a text from table file to screen: the authoring tools write names.txt and the Lang
// tables, LocalizationLoader parses the table of the stored language, LocalizationElement puts the
// result into text widgets, and AutioSizing brings grouped labels to one size. LocalizationTest
// builds a small resource folder on disk and removes it afterwards, SizingTest works on labels
// with a box font, and LanguageTablesTest checks the tables of the source tree without a world.
// Preferences, loaded tables and resource root are static state, so the order of setting a
// language and reading a text matters.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LocalizationTest : public ShellTest {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("kivro-lang-" + std::to_string(::getpid()));
    // A folder left behind by an aborted run with the same process id would bring its old tables
    // along.
    fs::remove_all(root);
    fs::create_directories(root / "Lang");
    std::ofstream(root / "names.txt") << "eng,rus";
    // The two characters /n part the entries, a comma parts key from translation, and | stands for
    // a comma inside a text. The temporary stream closes at the end of the statement, so the file
    // is complete before it is read.
    std::ofstream(root / "Lang/rus.txt") << "Play,Играть/nHello World,Привет| мир/nShapes,Фигуры";
    engine::Resources::SetRoot(root);
    engine::Prefs::Open("");
    WorldTest::SetUp();
    world.CreateObject("lang").Add<LocalizationManager>();
    Frame();
  }
  void TearDown() override {
    // Table and subscriber list are static and outlive the world, so without clearing them the
    // next test would start with this one's translations and callbacks.
    LocalizationLoader::values.clear();
    LocalizationLoader::localizationUpdate.Clear();
    WorldTest::TearDown();
    fs::remove_all(root);
  }
  // Stores the code directly, without the picker's check, which lets a test put an unlisted code
  // in place. Subscribers are told before UpdateLocalization returns, so texts can be checked
  // without another frame.
  void Language(const std::string& code) {
    engine::Prefs::SetString(kLanguageKey, code);
    LocalizationLoader::UpdateLocalization();
  }
  fs::path root;
};

TEST_F(LocalizationTest, TablesPairFieldsByTheirFirstTenCharacters) {
  Map m;
  LocalizationLoader::ParseTable("a,1,b", m);
  // Fields are taken in pairs; b has no partner and is dropped.
  EXPECT_EQ(m, (Map{{"a", "1"}}));
  // The second call replaces the map, so a is gone. "Hello World" and "hello world again" both
  // shorten to hello_worl and the first one wins, while the entry with an empty key is left out.
  LocalizationLoader::ParseTable("Hello World,first/nhello world again,second/n,orphan/nx+y,z", m);
  EXPECT_EQ(m, (Map{{"hello_worl", "first"}, {"x_y", "z"}}));
  // Both blanks and the hyphen become underscores, so "ice", three underscores and "crea" fill the
  // ten places.
  EXPECT_EQ(LocalizationLoader::ValueKey("Ice - cream shop"), "ice___crea");
  EXPECT_EQ(LocalizationLoader::ValueKey("Արտասանությամբ"), "արտասանութ") << "ten characters, not bytes";
}

TEST_F(LocalizationTest, EnglishIsStoredFirstAndShowsKeysAsTheyAre) {
  // The frame in SetUp has not stored a language; the first GetLeng does.
  EXPECT_FALSE(engine::Prefs::HasKey(kLanguageKey));
  EXPECT_EQ(LocalizationManager::GetLeng(), "eng");
  EXPECT_EQ(engine::Prefs::GetString(kLanguageKey), "eng");
  EXPECT_EQ(LocalizationLoader::GetAmp("Red|blue"), "Red|blue");
  Language("rus");
  EXPECT_EQ(LocalizationLoader::GetAmp("Hello World"), "Привет, мир");
  EXPECT_EQ(LocalizationLoader::GetAmp("Red|blue"), "Red,blue") << "a missing translation shows its key";
  // The update has to read the changed list again: if tlh still counted as unlisted, the language
  // would fall back to English and the text would be Play.
  std::ofstream(root / "names.txt") << "eng,rus,tlh";
  Language("tlh");
  EXPECT_EQ(LocalizationLoader::GetAmp("Play"), "Играть") << "a listed language without a table keeps the old one";
}

TEST_F(LocalizationTest, OnlyCodesOfTheLanguageListNameATable) {
  // A stored code is outside input: one that is not listed must not lead the loader to a file.
  std::ofstream(root / "secret.txt") << "Play,Stolen";
  // With Russian loaded first, Play can appear below only if that table is no longer used. A code
  // followed out of the Lang folder to secret.txt would show Stolen instead.
  Language("rus");
  for (const char* code : {"../secret", "/etc/passwd", "rus/../../secret", ""}) {
    Language(code);
    EXPECT_EQ(LocalizationManager::GetLeng(), "eng") << code;
    EXPECT_EQ(LocalizationLoader::GetAmp("Play"), "Play") << code << " counts as English";
  }
  LanguageMenu menu;
  menu.SetLanguage("../secret");
  // The last code of the loop is still stored, so an unchanged preference shows that the picker
  // wrote nothing.
  EXPECT_EQ(engine::Prefs::GetString(kLanguageKey), "") << "the picker stores no unlisted code";
  menu.SetLanguage("rus");
  EXPECT_EQ(LocalizationLoader::GetAmp("Play"), "Играть");
}

TEST_F(LocalizationTest, TextsFollowTheLanguageAndRichWidgetsGetTheirSceneTextBack) {
  auto font = engine::testing::BoxFont();
  engine::Object& a = world.CreateObject("a");
  auto& plain = a.Add<engine::TextMesh>();
  plain.font = font;
  plain.text = "Play";
  a.Add<LocalizationElement>().firstUpper = true;
  engine::Object& b = world.CreateObject("b");
  auto& rich = b.Add<engine::UiRichText>();
  rich.font = font;
  // The scene's text differs from the key in placeHolder, so the checks can tell which of the two
  // is shown in English.
  rich.text = "Shapes!";
  b.Add<LocalizationElement>().placeHolder = "Shapes";
  engine::Object& c = world.CreateObject("c");
  auto& arc = c.Add<engine::RichText>();
  arc.font = font;
  arc.text = "Shapes";
  auto& circle = c.Add<CircleText>();
  c.Add<LocalizationElement>();
  Frame();
  EXPECT_EQ(plain.text, "Play");
  EXPECT_EQ(rich.text, "Shapes!");

  Language("rus");
  EXPECT_EQ(plain.text, "Играть") << "updated in the same frame";
  EXPECT_EQ(rich.text, "Фигуры");
  // The translation has six characters but twelve bytes in UTF-8; the arc grows with the
  // characters.
  EXPECT_FLOAT_EQ(circle.arcDegrees, 6 * LocalizationElement::ArcPerCharacter);

  Language("eng");
  EXPECT_EQ(plain.text, "Play");
  EXPECT_EQ(rich.text, "Shapes!") << "back in English the scene's own text shows again";
}

TEST_F(LocalizationTest, AChangeOfLanguageResizesEveryGroupALittleLater) {
  world.CreateObject("sizer").Add<AutioSizing>();
  engine::Object& o = world.CreateObject("t");
  auto& text = o.Add<engine::RichText>();
  text.font = engine::testing::BoxFont();
  text.text = "Play";
  text.layout.box = {2, 10};
  o.Add<LocalizationElement>();
  Frame();
  Frame();
  AutioSizing::autioSizing->Init(SizedText(text), "labels");
  // Lets earlier resizes settle, so that the time recorded next is a steady value to compare with.
  Frame(0.2);
  const float before = AutioSizing::autioSizing->lastUpdateTime;
  const double changed = world.time.unscaledTime;
  Language("rus");
  EXPECT_EQ(text.text, "Играть");
  EXPECT_EQ(AutioSizing::autioSizing->lastUpdateTime, before) << "not at once";
  FramesUntil([&] { return AutioSizing::autioSizing->lastUpdateTime != before; }, 0.5);
  // The delay counts in unscaled time from the change of language, and the resize may land up to a
  // frame late.
  EXPECT_NEAR(world.time.unscaledTime - changed, LocalizationElement::ResizeDelay, kFrame + 1e-3);
  EXPECT_FALSE(text.layout.autoSize) << "the group's common size is fixed";
}

TEST_F(LocalizationTest, ThePickerMarksTheCurrentLanguageOnlyOnceChosen) {
  std::vector<engine::Ref<engine::Button>> buttons;
  std::vector<LanguagesButton*> looks;
  auto on = std::make_shared<engine::Sprite>();
  auto off = std::make_shared<engine::Sprite>();
  for (int i = 0; i < 2; ++i) {
    engine::Object& o = world.CreateObject("button");
    o.Add<engine::Image>();
    buttons.emplace_back(&o.Add<engine::Button>());
    auto& look = o.Add<LanguagesButton>();
    look.active = on;
    look.deactive = off;
    looks.push_back(&look);
  }
  engine::Object& panel = world.CreateObject("panel");
  auto& menu = panel.Add<LanguageMenu>();
  menu.buttons = buttons;
  Frame();
  EXPECT_FALSE(menu.oldButton);
  // Buttons and languages are matched by position: rus is the second entry of names.txt and so
  // names the second button.
  EXPECT_EQ(buttons[1]->object().name, "rus");
  buttons[1]->Click();
  EXPECT_EQ(engine::Prefs::GetString(kLanguageKey), "rus");
  // The chosen button wears the deactive sprite, and it gets the active one back as soon as
  // another is clicked.
  EXPECT_EQ(looks[1]->image->sprite, off);
  buttons[0]->Click();
  EXPECT_EQ(looks[1]->image->sprite, on);
  EXPECT_EQ(looks[0]->image->sprite, off);
  EXPECT_EQ(LocalizationManager::GetLeng(), "eng");
}

TEST_F(LocalizationTest, AuthoringCleansExportsIntoTheGivenFolder) {
  using namespace LocalizationAuthoring;
  // Quotes go, and the comma with two line breaks after c shrinks to a single comma. An empty
  // field left there would shift the pairs of key and translation that follow.
  EXPECT_EQ(ClearCVS("\"a\",b\nc,\n\nd\r\n"), "a,b,c,d,");
  EXPECT_EQ(ClearCVS("\nx\n"), "\nx\n") << "line breaks at the very ends stay";
  const fs::path out = root / "out";
  std::ofstream(root / "export.csv") << "\"Play\",\"Играть\"\n\"Shapes\",\"Фигуры\"";
  // The test has not made the output folder, so the call has to create it along with Lang.
  ClaerAndSave(root / "export.csv", "rus", out);
  EXPECT_EQ(Read(out / "Lang/rus.txt"), "Play,Играть,Shapes,Фигуры");
  ClaerAndSave(root / "export.csv", out);
  EXPECT_TRUE(fs::exists(out / "Lang/fre.txt"));
  AddLengName("spa", out);
  AddLengName("ger", out);
  EXPECT_EQ(Read(out / "names.txt"), "spa,ger");
  std::string big(25000, 'a');
  // The one line break turns into one comma, so the cleaned text keeps its 25000 characters; the
  // size check then shows that nothing is lost or doubled across the pauses.
  big[5] = '\n';
  fs::remove(out / "Lang/rus.txt");  // the routine appends to the table
  auto done = host->StartRoutine(IeCVSClenaer(big, out));
  EXPECT_TRUE(done.Running()) << "pauses after 10 000 characters";
  FramesUntil([&] { return !done.Running(); }, 1);
  EXPECT_EQ(Read(out / "Lang/rus.txt").size(), 25000u);
}

TEST_F(LocalizationTest, WhatTheAuthoringToolsWriteTheGameReads) {
  using namespace LocalizationAuthoring;
  const fs::path out = root / "written";
  std::ofstream(root / "export.csv") << "\"Play\",\"Играть\"\n\"Shapes\",\"Фигуры\"";
  AddLengName("eng", out);
  AddLengName("rus", out);
  // The saved table joins its entries with commas instead of /n. The loader splits at both, so
  // keys and translations still pair up.
  ClaerAndSave(root / "export.csv", "rus", out);
  engine::Resources::SetRoot(out);
  EXPECT_EQ(LocalizationLoader::LocalizationNameSave(), (std::vector<std::string>{"eng", "rus"}));
  Language("rus");
  EXPECT_EQ(LocalizationLoader::GetAmp("Shapes"), "Фигуры");
  engine::Resources::SetRoot(root);
}

TEST(LanguageTablesTest, EveryLanguageHasEveryTextAndNoTwoTextsShareAKey) {
  const fs::path text = fs::path(KIVRO_SOURCE_DIR) / "content/text";
  EXPECT_EQ(Read(text / "names.txt"), "eng,rus,fre,spa,ger,arm");
  std::set<std::string> english;
  // The keys are the English texts themselves, which is why eng has no table in this list.
  for (const char* code : {"rus", "fre", "spa", "ger", "arm"}) {
    const std::string table = Read(text / "Lang" / (std::string(code) + ".txt"));
    // Read also returns an empty string for a file that cannot be opened, so this catches a
    // missing table as well.
    ASSERT_FALSE(table.empty()) << code;
    EXPECT_EQ(table.find('\n'), std::string::npos) << code << ": a line break would join the next key";
    std::string flat = table;
    // Brings both separators down to one, as ParseTable sees them. The search resumes at the new
    // comma and so always moves forward.
    for (size_t at = flat.find("/n"); at != std::string::npos; at = flat.find("/n", at)) flat.replace(at, 2, ",");
    std::set<std::string> keys, normalised;
    size_t start = 0, field = 0;
    std::string key;
    for (;;) {
      const size_t comma = flat.find(',', start);
      const std::string f = flat.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // Even fields are keys, odd ones translations: in "Play,Играть/nShapes,Фигуры" fields 0 and
      // 2 are keys, and the count ends at 4.
      if (field % 2 == 0) {
        key = f;
        keys.insert(f);
        // ParseTable keeps the first of two entries with the same shortened key, so the later text
        // would show the wrong translation.
        EXPECT_TRUE(normalised.insert(LocalizationLoader::ValueKey(f)).second)
            << code << ": '" << f << "' meets another text";
      } else {
        EXPECT_FALSE(f.empty()) << code << ": no translation for " << key;
      }
      ++field;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // A lost translation makes the count odd, and so does a separator at the very end, which adds
    // one empty field.
    EXPECT_EQ(field % 2, 0u) << code;
    // The first table supplies the key list that the other four are compared with.
    if (english.empty()) english = keys;
    EXPECT_EQ(keys, english) << code << " lists other texts than the others";
  }
}

class SizingTest : public ShellTest {
 protected:
  // A height of 10 is ample for these sizes, so the width alone decides what fits.
  engine::RichText& Label(const std::string& text, float boxWidth) {
    auto& t = world.CreateObject("label").Add<engine::RichText>();
    t.font = engine::testing::BoxFont();
    t.text = text;
    t.layout.box = {boxWidth, 10};
    return t;
  }
  // Turns the stored size in world units back into points: 3.2 / (4 * 0.5) = 1.6 units is 16
  // points.
  static float Points(const engine::RichText& t) { return t.layout.fontSize / engine::kUnitsPerPoint; }
};

TEST_F(SizingTest, AGroupTakesTheSmallestFittingSize) {
  auto& sizer = world.CreateObject("sizer").Add<AutioSizing>();
  Frame();
  // Four box glyphs half an em wide: a box of 3.2 units fits 16 points, 2.4 fits 12, 2.8 fits 14.
  auto& a = Label("abcd", 3.2f);
  auto& b = Label("abcd", 2.4f);
  auto& c = Label("abcd", 2.8f);
  sizer.Init(std::vector<SizedText>{a, b, c}, "UI");
  sizer.UpdateSize("UI");
  for (auto* t : {&a, &b, &c}) {
    EXPECT_FALSE(t->layout.autoSize);
    EXPECT_NEAR(Points(*t), 12, 0.3);
  }
  // On its own this label could be far larger; joining the group brings it down to the common 12.
  auto& wide = Label("abcd", 100);
  sizer.Init(wide, "UI");
  sizer.Init(Label("abcd", 100), "other");
  sizer.UpdateSize("UI");
  EXPECT_NEAR(Points(wide), 12, 0.3);
  Frame(0.2);
  sizer.UpdateSize("other");
  EXPECT_NEAR(Points(*sizer.textSizingGroups["other"][0].object()->Get<engine::RichText>()), 17, 0.3)
      << "17 caps other groups";
  // Asking for an unknown group must not add an empty one, as operator[] on the map would.
  sizer.UpdateSize("missing");
  EXPECT_FALSE(sizer.textSizingGroups.contains("missing"));
}

TEST_F(SizingTest, LongGameNamesKeepTheirOwnSizeUnlessFirst) {
  auto& sizer = world.CreateObject("sizer").Add<AutioSizing>();
  Frame();
  auto& shortName = Label("abcd", 3.2f);
  // Twelve glyphs take 6 em, so a box of 2.4 leaves room for about 4 points. That would be the
  // group's smallest size, yet shortName stays at 16 because the long caption is left out.
  auto& longName = Label("abcdefghijkl", 2.4f);
  sizer.Init(shortName, "gameName");
  sizer.Init(longName, "gameName");
  sizer.UpdateSize("gameName");
  EXPECT_NEAR(Points(shortName), 16, 0.3);
  EXPECT_TRUE(longName.layout.autoSize) << "a long caption keeps its own automatic size";

  auto& first = Label("abcdefghijkl", 2.4f);
  auto& second = Label("abcd", 3.2f);
  sizer.Init(std::vector<SizedText>{first, second}, "icons");
  // Puts a list led by the long caption in place of the former members, since position in the
  // group is what changes the result.
  sizer.textSizingGroups["gameName"] = sizer.textSizingGroups["icons"];
  sizer.UpdateSize("gameName");
  EXPECT_LT(Points(second), 16) << "the first member's size counts even when it is long";
}

TEST_F(SizingTest, RequestsForAllWithinATenthOfASecondResizeOnce) {
  auto& sizer = world.CreateObject("sizer").Add<AutioSizing>();
  Frame();
  auto& a = Label("abcd", 3.2f);
  sizer.Init(a, "labels");
  sizer.UpdateSize(AutioSizing::All);
  EXPECT_NEAR(Points(a), 16, 0.3);
  // The narrower box would fit 12 points, but the request after 0.05 seconds is ignored. The one
  // at 0.11 is carried out, although the ignored request lies only 0.06 back: the wait counts from
  // the last resize.
  a.layout.box = {2.4f, 10};
  Frame(0.05);
  sizer.UpdateSize(AutioSizing::All);
  EXPECT_NEAR(Points(a), 16, 0.3);
  Frame(0.06);
  sizer.UpdateSize(AutioSizing::All);
  EXPECT_NEAR(Points(a), 12, 0.3);
}

TEST_F(SizingTest, CurvedTextBendsAndBendsAgainWhenAsked) {
  // These values fit -n / 24 up to ten characters and -n / 14 from eleven on, held at -2: 10 / 24
  // = 0.4167, 11 / 14 = 0.7857, 24 / 14 = 1.7143, while 40 / 14 = 2.857 passes the limit.
  EXPECT_NEAR(UnderwaterCurvedText::ScaleFor(24), -1.7143f, 1e-4);
  EXPECT_NEAR(UnderwaterCurvedText::ScaleFor(10), -0.4167f, 1e-4);
  EXPECT_NEAR(UnderwaterCurvedText::ScaleFor(11), -0.7857f, 1e-4);
  EXPECT_EQ(UnderwaterCurvedText::ScaleFor(40), -2.0f);
  auto& text = Label("abcdefgh", 100);
  auto& curved = text.object().Add<UnderwaterCurvedText>();
  Frame();
  EXPECT_NEAR(curved.CurveScale, UnderwaterCurvedText::ScaleFor(8), 1e-6);
  auto heights = [&] {
    std::vector<float> y;
    for (const auto& g : text.glyphs()) y.push_back(g.position.y);
    return y;
  };
  const auto bent = heights();
  curved.CurveScale = 0;
  // The curve has to be worked out from the straight layout, not from the glyphs already bent, or
  // a scale of 0 could not bring back a single baseline.
  curved.UpdateCurve();
  const auto flat = heights();
  ASSERT_EQ(bent.size(), flat.size());
  // Stays at 0 unless some glyph lies lower when bent than when flat, so an upward bend fails the
  // check.
  float deepest = 0;
  for (size_t i = 0; i < flat.size(); ++i) deepest = std::min(deepest, bent[i] - flat[i]);
  EXPECT_LT(deepest, -0.1f) << "the negative scale bends the text down";
  EXPECT_EQ(std::set<float>(flat.begin(), flat.end()).size(), 1u) << "a scale of 0 leaves one baseline";
}

}  // namespace
}  // namespace kivro::testing
