// Small components that no scene of ours has a place for, run in fixture scenes: the loader that
// preloads and never lets in, the caption that joins a sizing group, the drawing order of a text
// mesh kept, and the object that is shaken afresh every frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text.h"
#include "engine/widgets.h"
#include "shell/scene_loaders.h"
#include "shell/scene_manager.h"
#include "shell/small_components.h"
#include "shell/text_sizing.h"
#include "shell_fixture.h"

namespace kivro::testing {
namespace {

class ScenePartsTest : public ShellTest {};

TEST_F(ScenePartsTest, TheStaticLoaderPreloadsTheScenesNumberAndNothingLetsItIn) {
  bool built = false;
  world.RegisterScene(2, "game", [](engine::Scene& s) { s.Create("Game_31").tag = "SceneType"; });
  world.RegisterScene(31, "menu", [&built](engine::Scene& s) {
    built = true;
    s.Create("Menu_0").tag = "SceneType";
  });
  world.LoadScene(2);
  Frame();
  LoadGameScene::LoadMenu();
  FramesUntil([&] { return built; }, 2);
  EXPECT_TRUE(built) << "the menu of the game's \"SceneType\" number is loaded";
  Frames(static_cast<int>(3 / kFrame));
  EXPECT_EQ(world.activeScene().buildIndex(), 2) << "and held: the game stays";
}

TEST_F(ScenePartsTest, ACaptionJoinsItsGroupOnlyWhereTheSceneHasASizer) {
  engine::Object& caption = world.CreateObject("caption");
  caption.SetActive(false);
  caption.Add<engine::RectTransform>();
  caption.Add<engine::UiRichText>().text = "Close";
  caption.Add<AutoSizingElement>().groupName = "UI";
  engine::Object& alone = world.CreateObject("alone");
  alone.SetActive(false);
  alone.Add<engine::RectTransform>();
  alone.Add<engine::UiRichText>().text = "Send";
  alone.Add<AutoSizingElement>().groupName = "UI";

  alone.SetActive(true);  // no sizer yet: never registered
  Frame();
  auto& sizer = world.CreateObject("sizer").Add<AutioSizing>();
  Frame();
  caption.SetActive(true);
  Frame();
  ASSERT_EQ(sizer.textSizingGroups.count("UI"), 1u);
  EXPECT_EQ(sizer.textSizingGroups["UI"].size(), 1u) << "the caption; not the text that started before the sizer";
}

TEST_F(ScenePartsTest, ATextMeshKeepsItsDrawingOrder) {
  engine::Object& o = world.CreateObject("word");
  auto& text = o.Add<engine::TextMesh>();
  o.Add<Text3dSort>().sort = 12;
  Frame();
  EXPECT_EQ(text.sortingOrder, 12);
  text.sortingOrder = 3;  // as something else might set it
  Frame();
  EXPECT_EQ(text.sortingOrder, 12);
}

TEST_F(ScenePartsTest, TheShakenObjectIsShakenAfreshEveryFrameAndComesToRestWhenItStops) {
  engine::Transform& exo = Item("exo");
  auto& shaker = world.CreateObject("shaker").Add<NewBehaviourScript>();
  shaker.exo = exo;
  float most = 0;
  int turned = 0;
  for (int i = 0; i < 60; ++i) {
    Frame();
    const float z = std::abs(engine::DeltaAngle(0, exo.eulerAngles().z));
    most = std::max(most, z);
    turned += z > 0.01f;
  }
  EXPECT_GT(turned, 50) << "it keeps shaking";
  EXPECT_GT(most, 1.0f);
  world.Destroy(shaker.object());
  Frames(static_cast<int>(1.5 / kFrame));
  EXPECT_NEAR(engine::DeltaAngle(0, exo.eulerAngles().z), 0, 0.01f) << "each shake fades out within its second";
}

}  // namespace
}  // namespace kivro::testing
