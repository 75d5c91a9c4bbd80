// Edition tables, the mapping of scene numbers, the catalogue and the title's counters.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/app.h"
#include "engine/storage.h"
#include "shell/back_button.h"
#include "shell/game_names.h"
#include "shell/scene_loaders.h"
#include "shell/scene_manager.h"
#include "shell_fixture.h"

namespace kivro::testing {
namespace {

// A category edition: its train (old 57) is its main menu at build index 1, and the
// silhouettes game is its build index 2. Old 59 appears twice, the first row disabled.
const char* kShapesTable =
    "bundle,0,org.kivro.shapes,main,0,57,splash,0,Scenes/Intro,ratingUrl,0,https://example.org/rate,"
    "Scenes/ShapesMenu,57,1,Scenes/Silhouettes,2,2,Scenes/Sorting,59,-1,Scenes/SortingNew,59,3,"
    "Scenes/Robots,58,4,Scenes/RobotsAgain,58,5";

class SceneServiceTest : public ShellTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Application::platform = engine::Platform::Desktop;
  }
  void TearDown() override {
    SceneManagerExtra::buildGroup.reset();
    WorldTest::TearDown();
  }
  void EnterScene(int buildIndex, const std::string& sceneType = "") {
    world.RegisterScene(buildIndex, "scene", [sceneType](engine::Scene& s) {
      if (!sceneType.empty()) s.Create(sceneType).tag = "SceneType";
    });
    world.LoadScene(buildIndex);
    Frame();
  }
};

TEST_F(SceneServiceTest, TheMainEditionPassesEveryNumberThrough) {
  const auto group = BuildGroup::Parse("bundle,0,org.kivro.rezirarur,main,0,31,Scenes/A,5,9", "t", false);
  for (const int n : {0, 5, 31, 57, 99}) EXPECT_EQ(group.GetSceneNumber(n), n);
  EXPECT_EQ(group.GetScene(5)->index, "5");
}

TEST_F(SceneServiceTest, OtherEditionsMapBySkippingDisabledRowsAndFirstWins) {
  const auto group = BuildGroup::Parse(kShapesTable, "t", false);
  struct Case {
    int old, mapped;
  };
  for (const Case c : {Case{31, 1}, Case{57, 1}, Case{2, 2}, Case{59, 3}, Case{58, 4}, Case{0, 0}, Case{40, 40}}) {
    EXPECT_EQ(group.GetSceneNumber(c.old), c.mapped) << "old " << c.old;
  }
  EXPECT_EQ(group.GetScene(59)->path, "Scenes/Sorting") << "GetScene takes disabled rows too";
  EXPECT_FALSE(group.GetScene(40));
  EXPECT_EQ(group.GetAllPaths(false).size(), 7u) << "the splash path and six enabled rows";
  EXPECT_EQ(group.GetAllPaths(true).front(), "Scenes/Intro");

  const auto inEditor = BuildGroup::Parse(kShapesTable, "t", true);
  EXPECT_EQ(inEditor.paths.size(), 6u) << "no splash row in the editor";
  EXPECT_EQ(group.paths.size(), 7u);
}

TEST_F(SceneServiceTest, FieldsAreNotTrimmedAndBadTablesAreClearErrors) {
  const auto group = BuildGroup::Parse("bundle,0,x.y.z,\nScenes/A,07,3,\nScenes/C,7,5", "t", true);
  EXPECT_EQ(group.GetSceneNumber(7), 5) << "07 is not 7";
  EXPECT_EQ(group.paths[1].path, "\nScenes/C") << "a line break belongs to the field";

  for (const char* bad :
       {"bundle,0", "main,0,thirty", "Scenes/A,2,two", "a,1,2,b", "Scenes/B, 8,4", "Scenes/B,8,4\n"}) {
    try {
      BuildGroup::Parse(bad, "BuildGroups/broken.txt", true);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("BuildGroups/broken.txt"), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneServiceTest, OldIndexAndMainMenuFollowTheActiveScene) {
  SceneManagerExtra::buildGroup = std::make_shared<BuildGroup>(BuildGroup::Parse(kShapesTable, "t", false));
  EnterScene(1);
  EXPECT_EQ(SceneManagerExtra::GetOldIndex(1), 57);
  EXPECT_TRUE(SceneManagerExtra::isMainScene());
  EXPECT_EQ(SceneManagerExtra::GetRateUrl(), "https://example.org/rate");
  EnterScene(9);
  EXPECT_EQ(SceneManagerExtra::GetOldIndex(9), 9) << "no row: unchanged";
  EXPECT_FALSE(SceneManagerExtra::isMainScene());

  engine::Application::platform = engine::Platform::Editor;
  EnterScene(31);
  EXPECT_TRUE(SceneManagerExtra::isMainScene()) << "the editor knows only build index 31";
  EXPECT_EQ(SceneManagerExtra::GetOldIndex(31), 31);
}

TEST_F(SceneServiceTest, LoadSceneMapsAndLoadSceneAsyncDoesNot) {
  SceneManagerExtra::buildGroup = std::make_shared<BuildGroup>(BuildGroup::Parse(kShapesTable, "t", false));
  SceneManagerExtra::instant = &world.CreateObject("SceneManagerExtraM").Add<SceneManagerExtra>();
  for (const int n : {1, 31, 3}) world.RegisterScene(n, "s", [](engine::Scene&) {});
  SceneManagerExtra::LoadScene(31);
  Frame();
  EXPECT_EQ(world.activeScene().buildIndex(), 1);
  auto load = SceneManagerExtra::LoadSceneAsync(31);
  load->allowSceneActivation = true;
  FramesUntil([&] { return load->isDone; }, 2);
  Frame();
  EXPECT_EQ(world.activeScene().buildIndex(), 31);
  auto held = HeldPreload(59);
  EXPECT_FALSE(held->allowSceneActivation);
  held->allowSceneActivation = true;
  FramesUntil([&] { return held->isDone; }, 2);
  Frame();
  EXPECT_EQ(world.activeScene().buildIndex(), 3) << "a held preload maps its number first";
}

TEST_F(SceneServiceTest, TheLastSceneTypeObjectDecides) {
  EnterScene(5);
  EXPECT_EQ(SceneTypeNumberOr(40), 40);
  world.CreateObject("Game_57").tag = "SceneType";
  world.CreateObject("Game_62").tag = "SceneType";
  EXPECT_EQ(SceneTypeNumberOr(40), 62);
}

TEST(CatalogueTest, LookupsByKindAndNumber) {
  EXPECT_EQ(GameNames::GetGame(31, TrackType::SubGameName), "No game name");
  EXPECT_EQ(GameNames::GetGame(0, TrackType::SubGameName), "No game name");
  EXPECT_EQ(GameNames::GetGame(9, TrackType::SubGameName), "No game name");
  EXPECT_EQ(GameNames::GetGame(9, TrackType::GameName), "Puzzle");
  EXPECT_EQ(GameNames::GetGame(53, TrackType::SubGameName), "Ice - cream shop");
  const auto menu = GameNames::GetGameFull(40, TrackType::SubGameName);
  EXPECT_EQ(menu.name, "Animal Houses");
  EXPECT_EQ(menu.trackType, TrackType::GameName);
  EXPECT_EQ(GameNames::GetGameFull(12, TrackType::SubGameName).name, "");
  EXPECT_EQ(GameNames::getTrackType(-3), TrackType::SettingButtonName);
  EXPECT_EQ(GameNames::getTrackType(12), TrackType::SubGameName);
  EXPECT_EQ(GameNames::GamesName.size(), 77u);
  int houses = 0;
  for (const auto& row : GameNames::GamesName) houses += row.folderName == "Animal Houses" ? 1 : 0;
  EXPECT_EQ(houses, 16);
  EXPECT_STREQ(GameNames::names[41], "MinManu");
}

TEST_F(SceneServiceTest, TheOpenCounterStartsAtZeroThenCountsStarts) {
  engine::Prefs::Open("");
  TitlescreenController::RateCalculation();
  EXPECT_EQ(engine::Prefs::GetInt(kRatedKey, -1), 0);
  EXPECT_EQ(engine::Prefs::GetInt(kOpenCountKey, -1), 0);
  TitlescreenController::RateCalculation();
  EXPECT_EQ(engine::Prefs::GetInt(kOpenCountKey, -1), 1);
  engine::Prefs::SetInt(kOpenCountKey, std::numeric_limits<int>::max());
  TitlescreenController::RateCalculation();
  EXPECT_EQ(engine::Prefs::GetInt(kOpenCountKey, -1), std::numeric_limits<int>::max()) << "no wrap to negative";
}

TEST(BackButtonTest, PlacementFollowsTheScreensProportions) {
  struct Case {
    int w, h;
    float x, y, size;
  };
  for (const Case c :
       {Case{1920, 1080, 43.6f, -30, 40}, Case{1080, 1920, 43.6f, -30, 40}, Case{1080, 2400, 56.1f, -40.45f, 45}}) {
    float x = 0, y = 0, size = 0;
    BackButtonController::ButtonPlacement(c.w, c.h, x, y, size);
    EXPECT_NEAR(x, c.x, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(y, c.y, 1e-4);
    EXPECT_NEAR(size, c.size, 1e-4);
  }
}

}  // namespace
}  // namespace kivro::testing
