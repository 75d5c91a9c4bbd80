// Every edition from its first scene: its intro (or title, or splash) lets in its main menu, a
// tap there opens a game, and the back button comes back to the menu. By pointer events only.
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets.h"
#include "menu_fixture.h"
#include "menus/older_menus.h"
#include "menus/screen_scroll.h"
#include "shell/scene_manager.h"

namespace {

class EditionTest : public menutest::MenuTest {
 protected:
  /// The tagged "SceneType" object's word: "Game" in a game.
  std::string SceneWord() {
    const engine::Object* type = world().FindWithTag("SceneType");
    if (type == nullptr) return {};
    return type->name.substr(0, type->name.find('_'));
  }
  bool InMenu() { return SceneWord() == "Menu"; }
  bool InGame() { return SceneWord() == "Game"; }
  /// Taps what the menu offers first: the middle icon, the car on top or the first older icon.
  void TapOffered() {
    if (auto* older = world().FindObjectOfType<kivro::MenuController>()) {
      Tap(older->gameTransform.front()->position());
      return;
    }
    kivro::ScreenScroll* menu = Menu();
    ASSERT_NE(menu, nullptr);
    if (engine::Transform* icon = menu->MiddleIcon()) {
      Tap(icon->position());
      return;
    }
    engine::Transform* top = TopCar();
    ASSERT_NE(top, nullptr);
    Tap(Window(*top));
  }
  bool MenuReady() {
    if (!InMenu()) return false;
    if (world().FindObjectOfType<kivro::MenuController>() != nullptr) return true;
    kivro::ScreenScroll* menu = Menu();
    return menu != nullptr && menu->started() && kivro::ScreenScroll::menuActive;
  }
};

struct EditionCase {
  const char* name;
  bool viaMainMenu;  // the main menu's categories lead to trains first
};

class EachEdition : public EditionTest, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(EachEdition, OpensItsMenuThenAGameAndBackLeadsToTheMenu) {
  {
    const EditionCase c = GetParam();
    edition = c.name;
    Start(std::nullopt, true);
    const int menuIndex = kivro::SceneManagerExtra::MapScene(kivro::kMainMenuScene);
    ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == menuIndex && MenuReady(); }, 40))
        << c.name << ": the first scene lets in the main menu";
    Frames(20);
    if (c.viaMainMenu) {
      TapOffered();
      ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() != menuIndex && MenuReady(); }, 20))
          << c.name << ": a category";
      Frames(20);
    }
    const int menuScene = world().activeScene().buildIndex();
    const std::string picked = Menu() != nullptr && Menu()->MiddleIcon() == nullptr ? TopCar()->name() : "";
    TapOffered();
    ASSERT_TRUE(FramesUntil([&] { return InGame(); }, 20)) << c.name << ": a game opens";
    Frames(30);
    ASSERT_TRUE(TapButton("Button")) << c.name << ": the back button";
    ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == menuScene && MenuReady(); }, 20))
        << c.name << ": back in its menu";
    if (!picked.empty()) {
      Frames(60);
      EXPECT_EQ(TopCar()->name(), picked) << c.name << ": after Back the same car is on top";
    }
    EXPECT_EQ(engine::log::ErrorCount(), 0u) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, EachEdition,
                         ::testing::Values(EditionCase{"rezirarur", true}, EditionCase{"shapes", false},
                                           EditionCase{"colors", false}, EditionCase{"bigsmall", false},
                                           EditionCase{"numbers", false}, EditionCase{"puzzles", false},
                                           EditionCase{"flashcards", false}, EditionCase{"animalhouses", false},
                                           EditionCase{"classic", false}),
                         [](const ::testing::TestParamInfo<EditionCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
