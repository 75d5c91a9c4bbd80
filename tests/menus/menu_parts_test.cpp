// Menu components that no scene of ours has a place for, run on the main menu: a menu of widget
// buttons, the one-shot burst of pictures, the promotion link and the update panel behind the
// gate, and the fast fade that stops short of clear.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "menu_fixture.h"
#include "menus/older_menus.h"
#include "menus/parents_gate.h"
#include "menus/screen_scroll.h"
#include "menus/web_links.h"
#include "shell/product_settings.h"

namespace {

using scenes::Number;
using scenes::SceneId;

// Adds components to a running main menu and watches what they do over the next frames. The menu
// is started first; each test then builds its own objects in that world and gives a component its
// settings before the next frame runs. Web addresses that would be opened are collected in
// `opened` instead, and Answer works the parents' gate that stands before them.
class MenuPartsTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Start(Number(SceneId::MainMenu));
    Frames(20);
    opened.clear();
    // openUrl is shared by the whole process: the old one is kept here for TearDown, and the
    // replacement reports success without opening anything.
    kept = engine::Application::openUrl;
    engine::Application::openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  }
  void TearDown() override {
    // Put back first, as the replacement holds `this` and writes to a member of this test.
    engine::Application::openUrl = kept;
    MenuTest::TearDown();
  }
  engine::Object& Picture(const std::string& name, engine::Vec3 at, engine::Transform* parent = nullptr) {
    engine::Object& o = world().CreateObject(name, parent);
    o.transform().localPosition = at;
    o.Add<engine::SpriteRenderer>();
    return o;
  }
  /// Answers the gate's form shown now, rightly or not.
  void Answer(bool right) {
    Frames(5);
    ASSERT_NE(world().FindObjectOfType<kivro::ParentControl>(), nullptr) << "the gate asks";
    std::string wrong;
    // rfind at position 0 means "starts with". Hidden buttons are passed over, since TapButton
    // taps only active ones.
    for (const engine::Button* b : world().FindObjectsOfType<engine::Button>())
      if (b->object().name.rfind("Wrong", 0) == 0 && b->object().activeInHierarchy()) wrong = b->object().name;
    ASSERT_TRUE(TapButton(right ? "1" : wrong));
    Frames(5);
  }
  std::vector<std::string> opened;
  std::function<bool(const std::string&)> kept;
};

TEST_F(MenuPartsTest, EachButtonOfAWidgetMenuOpensTheSceneTwoOnFromItsPlace) {
  engine::Object& canvas = world().CreateObject("Canvas");
  canvas.Add<engine::Canvas>().sortingOrder = 900;
  engine::Object& buttons = world().CreateObject("Buttons", &canvas.transform());
  buttons.Add<engine::RectTransform>().Fill();
  for (int i = 0; i < 4; ++i) {
    engine::Object& b = world().CreateObject("Game" + std::to_string(i), &buttons.transform());
    auto& rect = b.Add<engine::RectTransform>();
    // Centres at -300, -100, 100 and 300 with a width of 150 leave gaps of 50, so a tap in a
    // button's centre meets no neighbour.
    rect.anchoredPosition = {-300.0f + 200.0f * static_cast<float>(i), 0};
    rect.sizeDelta = {150, 150};
    b.Add<engine::Image>();
    b.Add<engine::Button>();
  }
  world().CreateObject("Menu").Add<kivro::Game1::MenuControllerUI>().UITransfrom = buttons.transform();
  Frames(2);
  // Places count from 0, so Game3 gives 3 + 2 = 5.
  ASSERT_TRUE(TapButton("Game3"));
  EXPECT_TRUE(FramesUntil([&] { return Active() == Number(SceneId::Pizza); }, 3)) << "the fourth button: scene 5";
}

TEST_F(MenuPartsTest, ABurstsPicturesFlyOutwardAndItGoesAfterTwoSeconds) {
  engine::Object& burst = world().CreateObject("Burst");
  burst.transform().localPosition = {2, 1, 0};
  const std::vector<engine::Vec3> offsets{{1, 0, 0}, {0, 1, 0}, {-1, -1, 0}};
  std::vector<engine::Transform*> pictures;
  for (const engine::Vec3 at : offsets) pictures.push_back(&Picture("Piece", at, &burst.transform()).transform());
  // A Ref turns false once its object is destroyed, which a plain pointer could not show.
  const engine::Ref<engine::Object> alive(&burst);
  burst.Add<kivro::PrticleScroll>();
  Frames(15);
  for (size_t k = 0; k < pictures.size(); ++k) {
    const engine::Vec3 moved = pictures[k]->localPosition - offsets[k];
    // The dot product is positive when a picture moved along its own offset: for (-1, -1), a move
    // of (-0.5, -0.5) gives 1.
    EXPECT_GT(glm::dot(moved, offsets[k]), 0.5f) << "picture " << k << " flies away from the middle";
  }
  Frames(static_cast<int>(1.6 / kFrame));
  EXPECT_FALSE(alive) << "gone two seconds after its start";
}

TEST_F(MenuPartsTest, TheRisingBurstFadesItsPicturesFromHalfASecondOn) {
  engine::Object& burst = world().CreateObject("Burst");
  engine::Object& first = Picture("Rising", {0, 1, 0}, &burst.transform());
  engine::Object& star = Picture("Star", {0, 0, 0}, &first.transform());
  star.transform().SetLocalEulerAngles({0, 0, 40});
  auto& rising = burst.Add<kivro::PrticleScroll>();
  rising.alpha = true;
  Frames(9);
  EXPECT_FALSE(rising.startAlpha);
  EXPECT_GT(first.transform().localPosition.y, 1) << "it rises";
  // DeltaAngle takes the short way round, so 350 degrees counts as -10; less than 40 either way
  // means the star has turned toward upright.
  EXPECT_LT(std::abs(engine::DeltaAngle(0, star.transform().eulerAngles().z)), 40) << "its pictures turn upright";
  Frames(15);
  EXPECT_TRUE(rising.startAlpha);
  EXPECT_LT(star.Get<engine::SpriteRenderer>()->color.a, 1) << "and fade";
}

TEST_F(MenuPartsTest, ThePromotionLinkPausesTheMenuAndOpensItsAddressOnlyAfterTheRightAnswer) {
  auto& link = world().CreateObject("MoreGames").Add<kivro::WebLink1>();
  link.androidURl = "https://example.org/android";
  link.iosUrl = "https://example.org/ios";
  Frames(1);
  link.Click();
  EXPECT_FALSE(kivro::ScreenScroll::menuActive) << "the menu waits for the gate";
  Answer(false);
  EXPECT_TRUE(kivro::ScreenScroll::menuActive);
  EXPECT_TRUE(opened.empty()) << "a wrong answer opens nothing";
  link.Click();
  Answer(true);
  EXPECT_TRUE(kivro::ScreenScroll::menuActive);
  // The whole list is compared, so this also shows that one address was opened in all, after the
  // second click.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/android"}) << "away from an iPhone";
}

TEST_F(MenuPartsTest, TheUpdatePanelClosesAndTheStoreOpensBehindTheGate) {
  // Use replaces settings that outlast this test, so a copy of the old ones is kept and put back
  // at the end.
  kivro::ProductSettings product = kivro::ProductSettings::Current();
  const kivro::ProductSettings before = product;
  product.iosStoreUrl = "https://example.org/store";
  kivro::ProductSettings::Use(product);
  engine::Object& panel = world().CreateObject("UpdateApp");
  auto& rate = world().CreateObject("Rate").Add<kivro::RateUsAnaliser>();
  rate.updateApp = panel;
  // Switched off by hand, so that Close can be seen to switch it on again.
  kivro::ScreenScroll::menuActive = false;
  rate.Close();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(kivro::ScreenScroll::menuActive);
  rate.Open();
  Answer(true);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/store"});
  kivro::ProductSettings::Use(before);
}

TEST_F(MenuPartsTest, TheFastFadeStopsShortOfClear) {
  engine::Object& sheet = Picture("Sheet", {0, 0, 0});
  sheet.Add<kivro::Invisible2>();
  Frames(30);
  const auto* renderer = sheet.Get<engine::SpriteRenderer>();
  // The fade is read from the material's colour, not from the renderer's own, so there must be a
  // material.
  ASSERT_TRUE(renderer->material);
  EXPECT_NEAR(renderer->material->color.a, 0.05f, 1e-4f);
}

}  // namespace
