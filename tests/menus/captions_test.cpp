// The world captions of the main menu, the trains and the intros in every language: no glyph is
// missing, a caption on a ribbon stays within the ribbon, and an intro's words stay within the part
// of the screen that every screen shape shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/render.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "menu_fixture.h"
#include "menus/caption_fit.h"
#include "platform/display.h"
#include "playtest/sheet.h"
#include "shell/localization.h"

namespace {

using scenes::Number;
using scenes::SceneId;

/// Seen by every screen from 4:3 to 21:9 around the camera's middle.
constexpr engine::Vec2 SafeHalf{12, 7.2f};

struct Caption {
  std::string text;
  bool onRibbon = false;
  float width = 0, maxWidth = 0;  // in the parent's units, on a ribbon
  engine::Vec2 min{0}, max{0};    // world box, seen from the camera's middle
};

class CaptionsTest : public menutest::MenuTest {
 protected:
  std::vector<Caption> Captions() {
    std::vector<Caption> out;
    const engine::Vec3 eye = engine::Camera::main() ? engine::Camera::main()->transform().position() : engine::Vec3(0);
    for (engine::TextMesh* text : world().FindObjectsOfType<engine::TextMesh>()) {
      if (!text->object().activeInHierarchy() || text->text.empty()) continue;
      const std::shared_ptr<engine::Font> font = text->font ? text->font : engine::Font::Load("fonts/Nunito-Black");
      EXPECT_EQ(font->Missing(text->text), U"") << where << ": " << text->text;
      Caption c;
      c.text = text->text;
      text->Layout();
      if (const auto* fit = text->object().Get<kivro::CaptionFit>()) {
        c.onRibbon = true;
        c.width = text->Measure().x * text->transform().localScale.x;
        c.maxWidth = fit->maxWidth;
      }
      if (text->Bounds(c.min, c.max)) {
        c.min -= engine::Vec2(eye);
        c.max -= engine::Vec2(eye);
      }
      out.push_back(c);
    }
    return out;
  }
  void Photograph(playtest::ContactSheet& sheet) {
    if (runtime->display() == nullptr) return;
    int w = 0, h = 0;
    const auto pixels = runtime->display()->device().ReadPixels(w, h);
    sheet.Add(pixels, w, h, 3);
  }
  std::string where;
};

TEST_F(CaptionsTest, EveryMenuAndIntroCaptionFitsItsPlaceInEveryLanguageWithNoGlyphMissing) {
  const char* sheets = std::getenv("KIVRO_MENU_SHEETS");
  const std::vector<SceneId> menus = {SceneId::MainMenu,       SceneId::ShapesMenu,      SceneId::ColorsMenu,
                                      SceneId::BigSmallMenu,   SceneId::NumbersMenu,     SceneId::PuzzleMenu,
                                      SceneId::FlashCardsMenu, SceneId::AnimalHousesMenu};
  std::vector<int> intros;
  for (int scene = Number(SceneId::ShapesIntro); scene <= Number(SceneId::Splash); ++scene) intros.push_back(scene);
  for (const std::string code : {"eng", "rus", "fre", "spa", "ger", "arm"}) {
    playtest::ContactSheet sheet;
    for (const SceneId menu : menus) {
      where = code + ", scene " + std::to_string(Number(menu));
      Stored({});
      engine::Prefs::SetString(kivro::kLanguageKey, code);
      engine::Prefs::Save();
      Start(Number(menu), sheets != nullptr);
      Frames(60);
      int ribbons = 0;
      for (const Caption& c : Captions()) {
        if (!c.onRibbon) continue;
        ++ribbons;
        EXPECT_LE(c.width, c.maxWidth + 0.01f) << where << ": " << c.text << " runs off its ribbon";
      }
      if (menu == SceneId::MainMenu) EXPECT_EQ(ribbons, 7) << where << ": every category has its name";
      if (sheets != nullptr) Photograph(sheet);
      runtime.reset();
    }
    for (const int intro : intros) {
      where = code + ", scene " + std::to_string(intro);
      Stored({});
      engine::Prefs::SetString(kivro::kLanguageKey, code);
      engine::Prefs::Save();
      Start(intro, sheets != nullptr);
      // The intro's last frame, when every word has come to its place and size.
      std::vector<Caption> last;
      const int first = world().activeScene().buildIndex();
      for (int frame = 0; frame < 20 / kFrame && world().activeScene().buildIndex() == first; ++frame) {
        last = Captions();
        if (sheets != nullptr && frame == 200) Photograph(sheet);
        if (frame == 250) TapButton("Play");  // the plain splash waits for its button
        Frames(1);
      }
      EXPECT_NE(world().activeScene().buildIndex(), first) << where << ": the intro ends";
      for (const Caption& c : last) {
        if (c.onRibbon) EXPECT_LE(c.width, c.maxWidth + 0.01f) << where << ": " << c.text << " is not fitted";
        // A word that has left the screen with its ship is gone, not cut off.
        const bool gone =
            c.max.x < -SafeHalf.x || c.min.x > SafeHalf.x || c.max.y < -SafeHalf.y || c.min.y > SafeHalf.y;
        if (gone) continue;
        EXPECT_GE(c.min.x, -SafeHalf.x) << where << ": " << c.text << " runs off the left";
        EXPECT_LE(c.max.x, SafeHalf.x) << where << ": " << c.text << " runs off the right";
        EXPECT_GE(c.min.y, -SafeHalf.y) << where << ": " << c.text << " runs off the bottom";
        EXPECT_LE(c.max.y, SafeHalf.y) << where << ": " << c.text << " runs off the top";
      }
      runtime.reset();
    }
    if (sheets != nullptr) sheet.Write(std::string(sheets) + "/captions-" + code + ".png");
  }
}

}  // namespace
