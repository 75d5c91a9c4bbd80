// Components that no scene of the games carries yet, run in small fixture scenes: camera
// fitting, fades, the tween wrappers, the message panel, the title, the loaders and the back
// button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/render.h"
#include "engine/storage.h"
#include "engine/widgets.h"
#include "shell/animation_controller.h"
#include "shell/back_button.h"
#include "shell/camera_aspect.h"
#include "shell/scene_loaders.h"
#include "shell/scene_manager.h"
#include "shell/small_components.h"
#include "shell/statistics.h"
#include "shell/statistics_clients.h"
#include "shell_fixture.h"

namespace kivro::testing {
namespace {

using engine::Vec3;

// Runs shell components in a small world that the tests build by hand and step frame by frame,
// then checks what became of objects, preferences and scenes. The fixtures stack up: this one
// resets the global platform, TitleTest adds a build group, a statistics log and menu scene 31,
// and BackButtonSceneTest adds the back button's service with its template. Components do their
// work as Frame or FramesUntil advances the clock, so an expectation depends on where it stands
// among those calls. Time checks allow a few frames of slack, because changes happen on frame
// steps.
class ComponentsTest : public ShellTest {
 protected:
  void SetUp() override {
    engine::Prefs::Open("");
    engine::Application::platform = engine::Platform::Desktop;
    WorldTest::SetUp();
  }
  void TearDown() override {
    // The platform is a static value, so the Android setting of one camera test would otherwise
    // reach the tests that run after it.
    engine::Application::platform = engine::Platform::Desktop;
    WorldTest::TearDown();
  }
  engine::Camera& MainCamera() {
    engine::Object& o = world.CreateObject("camera");
    o.tag = "MainCamera";
    return o.Add<engine::Camera>();
  }
  Animation::AnimationController anim;
};

TEST_F(ComponentsTest, TheCameraKeepsTheLayoutWidthOnEveryScreen) {
  CameraAspect fit;
  fit.targetAspect = {1920, 1080};
  fit.cameraScale = CameraAspect::CamScale::ByX;
  // By width, size times aspect ratio stays the same: 9.3913 * 1.7778 and 12.5217 * 1.3333 both
  // give about 16.696, so the narrower screen gets a taller view instead of cut-off sides.
  EXPECT_NEAR(fit.SizeFor(1920.0f / 1080, 5), 9.3913f, 1e-4);
  EXPECT_NEAR(fit.SizeFor(2048.0f / 1536, 5), 12.5217f, 1e-4);
  fit.cameraScale = CameraAspect::CamScale::ByY;
  // With breakCondition set, ByY returns hightY itself, 4, rather than the passed size of 5.
  fit.breakCondition = true;
  fit.hightY = 4;
  EXPECT_EQ(fit.SizeFor(1920.0f / 1080, 5), 4.0f);

  world.input.screenSize = {1920, 1080};
  engine::Camera& camera = MainCamera();
  engine::Transform& back = Item("backdrop");
  auto& aspect = camera.object().Add<CameraAspect>();
  aspect.targetAspect = {1920, 1080};
  aspect.background = &back;
  aspect.cameraRespons = CameraAspect::CameraRespons::ScaleBoth;
  // The backdrop's height scale is the fitted size over targetX, 9.3913 / 2 = 4.6957, and xScale
  // stretches its width to 4.6957 * 1.5 = 7.0435.
  aspect.targetX = 2;
  aspect.xScale = 1.5f;
  Frame();
  EXPECT_NEAR(camera.orthographicSize, 9.3913f, 1e-4);
  EXPECT_NEAR(back.localScale.y, 9.3913f / 2, 1e-4) << "no maxScale: unbounded";
  EXPECT_NEAR(back.localScale.x, 9.3913f / 2 * 1.5f, 1e-4);
}

TEST_F(ComponentsTest, OnADeviceAChangingHeightRefitsEverySecondFrame) {
  engine::Application::platform = engine::Platform::Android;
  world.input.screenSize = {1000, 1000};
  engine::Camera& camera = MainCamera();
  auto& aspect = camera.object().Add<CameraAspect>();
  aspect.targetAspect = {100, 100};
  aspect.aspets = aspect.aspetsY = 1;
  aspect.cameraScale = CameraAspect::CamScale::ByBoth;
  aspect.hightY = 1;
  Frame();
  Frame();  // the change to 1 was seen and fitted; this frame is the skipped one
  std::vector<bool> refits;
  for (int i = 0; i < 6; ++i) {
    // A new height before each frame means that a frame which fits must change the size, so an
    // unchanged size marks a skipped frame. The heights 2, 4 and 6 are fitted at once; 3, 5 and 7
    // fall on skipped frames.
    aspect.hightY = static_cast<float>(i + 2);
    const float before = camera.orthographicSize;
    Frame();
    refits.push_back(camera.orthographicSize != before);
  }
  EXPECT_EQ(refits, (std::vector<bool>{true, false, true, false, true, false}));
  Frame();
  EXPECT_NEAR(camera.orthographicSize, 100.0f / 7, 1e-4) << "the change seen on a skipped frame is fitted next";
}

TEST_F(ComponentsTest, SpriteAlphaFadesInOverASecond) {
  auto& sprite = world.CreateObject("s").Add<engine::SpriteRenderer>();
  anim.SpriteAlpha(*host, &sprite);
  EXPECT_EQ(sprite.color.a, 0.0f) << "starts transparent in the frame of the call";
  FramesUntil([&] { return sprite.color.a >= 1; }, 2);
  EXPECT_EQ(sprite.color.a, 1.0f);
  // No frame ran before the fade began, so the clock reading is also the length of the fade.
  EXPECT_NEAR(Now(), 1.0, 2 * kFrame);
}

TEST_F(ComponentsTest, TweenWrappersLastAsLongAsTheirTweens) {
  engine::Transform& item = Item("item");
  const double start = Now();
  auto moves = anim.MoveY(*host, item, {1, 2, 3}, 0.5f);
  std::vector<double> reached;
  float last = 0;
  FramesUntil([&] {
    if (item.localPosition.y > last + 0.5f) {
      last = std::floor(item.localPosition.y);
      reached.push_back(Now() - start);
    }
    return !moves.Running();
  });
  // Three targets at 0.5 seconds apiece: the handle runs for the whole chain, not for a single
  // move.
  EXPECT_NEAR(Now() - start, 1.5, 2 * kFrame);
  EXPECT_NEAR(item.localPosition.y, 3, 1e-4);

  engine::Transform& parent = Item("parent", {10, 0, 0});
  engine::Transform& jumper = Item("jumper");
  jumper.SetParent(&parent);
  int jumped = 0, shaken = 0;
  auto jump = anim.LocalJump(*host, jumper, Vec3(2, 0, 0), 1, 2, 0.5f, false, [&] { ++jumped; });
  auto shake = anim.ShakePos(*host, item, 0.4f, 1, 10, 90, false, true, [&] { ++shaken; });
  // Read after the call but before a frame has run, so this is the place the shake has to return
  // to.
  const Vec3 shakeHome = item.position();
  FramesUntil([&] { return !jump.Running() && !shake.Running(); }, 2);
  // Handles and callbacks are waited for separately, so the test does not depend on both ending in
  // the same frame. The count of exactly 1 also rules out a callback that fires twice.
  FramesUntil([&] { return jumped && shaken; }, 0.2);
  EXPECT_EQ(jumped, 1);
  EXPECT_EQ(shaken, 1);
  // The parent stands at x = 10 and the jump ends at local x = 2, which makes 12 in the world.
  EXPECT_NEAR(glm::distance(jumper.position(), Vec3(12, 0, 0)), 0, 1e-3) << "the end point is local";
  EXPECT_NEAR(glm::distance(item.position(), shakeHome), 0, 1e-3);

  int arrived = 0;
  // The handle is not kept, so the callback is the sign that the path is done.
  anim.DoPath(*host, item, {Vec3(0, 0, 0), Vec3(4, 0, 0)}, 0.3f, 0, 1, 10, std::nullopt, [&] { ++arrived; });
  FramesUntil([&] { return arrived > 0; }, 2);
  EXPECT_NEAR(glm::distance(item.position(), Vec3(4, 0, 0)), 0, 1e-3);
}

TEST_F(ComponentsTest, TheMessagePanelHidesWhenItsFirstWaitEnds) {
  engine::Object& o = world.CreateObject("panel");
  auto& logging = o.Add<PanelLogging>();
  engine::Object& panelObject = world.CreateObject("image");
  logging.panel = &panelObject.Add<engine::Image>();
  logging.messegeText = &world.CreateObject("text").Add<engine::UiText>();
  panelObject.SetActive(false);
  Frame();
  EXPECT_EQ(PanelLogging::instace.Get(), &logging);
  logging.Log("saved");
  EXPECT_TRUE(panelObject.activeSelf());
  // A condition that is never true simply lets the given time pass.
  FramesUntil([] { return false; }, 1.0);
  // The warning arrives about one second into the first notice. It replaces text and colour but
  // does not restart the wait: the panel goes at about 2 seconds, where a fresh two-second wait
  // would end at about 3.
  logging.LogWarning("careful");
  EXPECT_EQ(logging.messegeText->text, "careful");
  EXPECT_EQ(logging.messegeText->color, engine::Color::Hex(0xffd23c));
  FramesUntil([&] { return !panelObject.activeSelf(); }, 2);
  EXPECT_NEAR(world.time.unscaledTime, 2.0 + kFrame, 2 * kFrame) << "hidden when the first notice's wait ends";
}

TEST_F(ComponentsTest, CardsTurnOverAndShowTheirFaces) {
  auto face = std::make_shared<engine::Sprite>();
  auto& flipper = world.CreateObject("test").Add<kivro::Test>();
  for (int i = 0; i < 2; ++i) {
    engine::Object& card = world.CreateObject("card");
    // The card's renderer is given no sprite, so finding the face there later shows that FlipCard
    // put it there.
    card.Add<engine::SpriteRenderer>();
    engine::Object& hidden = world.CreateObject("face");
    hidden.Add<engine::SpriteRenderer>().sprite = face;
    flipper.Objects.emplace_back(&card);
    flipper.Hiden_Objects.emplace_back(&hidden);
  }
  auto flip = flipper.StartRoutine(flipper.FlipCard());
  FramesUntil([&] { return !flip.Running(); }, 10);
  for (const auto& card : flipper.Objects) {
    EXPECT_EQ(card->Get<engine::SpriteRenderer>()->sprite, face);
    EXPECT_NEAR(card->transform().eulerAngles().y, 180, 0.5);
  }
  // Two cards take 4 * 1.1 = 4.4 seconds together, well inside the limit of 10.
  EXPECT_NEAR(Now(), 4 * 1.1, 4 * kFrame);
}

// The build group and the event log are static, so they are installed before a scene loads and
// taken away again in TearDown. Objects tagged SceneType carry a scene number in their name: from
// Title_31 the title goes on to scene 31, and from Game_40 the back button leads to 40. Menu_0
// marks the main menu.
class TitleTest : public ComponentsTest {
 protected:
  void SetUp() override {
    ComponentsTest::SetUp();
    // The title starts the statistics, whose local log goes into a folder of the test's own.
    std::filesystem::create_directories(statistics);
    LocalEventLog::Use(std::make_unique<LocalEventLog>(statistics / "statistics.jsonl"));
    engine::Application::identifier = "org.kivro.rezirarur";
    SceneManagerExtra::buildGroup = std::make_shared<BuildGroup>(
        BuildGroup::Parse("bundle,0,org.kivro.rezirarur,main,0,31,Scenes/Menu,31,31", "t", true));
    world.RegisterScene(31, "menu", [](engine::Scene& s) { s.Create("Menu_0").tag = "SceneType"; });
  }
  void TearDown() override {
    SceneManagerExtra::buildGroup.reset();
    ComponentsTest::TearDown();
    // The log is dropped after the world is gone and before its folder is deleted, so components
    // can still log while they are torn down.
    LocalEventLog::Use(nullptr);
    // With an error code, a failed delete does not throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(statistics, ignored);
  }
  // The process id keeps test programs that run side by side out of one another's folder.
  const std::filesystem::path statistics =
      std::filesystem::temp_directory_path() / ("kivro-title-" + std::to_string(::getpid()));
};

TEST_F(TitleTest, WithoutAVideoTheTitleLetsTheMenuInAfterItsStall) {
  engine::Prefs::SetInt(kMenuPositionKey, 3);
  world.RegisterScene(0, "title", [](engine::Scene& s) {
    s.Create("Title_31").tag = "SceneType";
    s.Create("title").Add<TitlescreenController>();
  });
  world.LoadScene(0);
  Frame();
  EXPECT_TRUE(SceneManagerExtra::instant);
  EXPECT_FALSE(engine::Prefs::HasKey(kMenuPositionKey));
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::Prefs::GetInt(kOpenCountKey, -1), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Count"), 1);
  const double started = Now();
  FramesUntil([&] { return world.activeScene().buildIndex() == 31; }, 5);
  EXPECT_EQ(world.activeScene().buildIndex(), 31);
  // The two bounds pin the change of scene to the half second after the stall.
  EXPECT_GT(Now() - started, TitlescreenController::StallSeconds);
  EXPECT_LT(Now() - started, TitlescreenController::StallSeconds + 0.5);
}

TEST_F(TitleTest, LoadersPreloadTheirSceneAndSwitchMenuParts) {
  world.RegisterScene(2, "game", [](engine::Scene& s) {
    s.Create("Game_31").tag = "SceneType";
    engine::Object& settings = s.Create("settings");
    settings.Add<MenuSettings>();
    s.Create("entry", &settings.transform());
  });
  world.LoadScene(2);
  Frame();
  ASSERT_NE(world.Find("settings"), nullptr);
  EXPECT_FALSE(world.Find("settings")->transform().GetChild(0).object().activeSelf())
      << "settings show only in the main menu";
  LoadMenu state;
  auto& animator = world.CreateObject("anim").Add<engine::Animator>();
  // The state is driven by hand: entering starts to load the menu but holds back its activation,
  // and leaving lets it through. The target 31 matches the marker Game_31.
  state.OnStateEnter(animator);
  ASSERT_TRUE(state.scene);
  EXPECT_FALSE(state.scene->allowSceneActivation);
  EXPECT_EQ(state.scene->priority, 5);
  state.OnStateExit(animator);
  FramesUntil([&] { return world.activeScene().buildIndex() == 31; }, 2);
  EXPECT_EQ(world.activeScene().buildIndex(), 31);
  FramesUntil([] { return false; }, 0.1);
}

class BackButtonSceneTest : public TitleTest {
 protected:
  // The template is inactive, so VisibleButton passes over it and finds a button only once the
  // service has put a live one into the scene.
  BackButtonController& Service() {
    engine::Object& o = world.CreateObject("back");
    auto& back = o.Add<BackButtonController>();
    // Kept with the service, so it outlives the scene it was made in.
    engine::Object& tmpl = world.CreateObject("BackButton", &o.transform());
    tmpl.SetActive(false);
    tmpl.Add<engine::Canvas>();
    engine::Object& button = world.CreateObject("button", &tmpl.transform());
    button.Add<engine::RectTransform>();
    button.Add<engine::Image>();
    button.Add<engine::Button>();
    back.prefab = &tmpl;
    return back;
  }
  engine::Button* VisibleButton() {
    for (auto* b : world.FindObjectsOfType<engine::Button>())
      if (b->object().activeInHierarchy()) return b;
    return nullptr;
  }
};

TEST_F(BackButtonSceneTest, AGameGoesBackToItsMenuAndTheMainMenuHasNoButton) {
  world.RegisterScene(2, "game", [](engine::Scene& s) { s.Create("Game_40").tag = "SceneType"; });
  world.RegisterScene(40, "houses", [](engine::Scene& s) { s.Create("Menu_31").tag = "SceneType"; });
  world.LoadScene(31);
  Frame();
  engine::Prefs::SetInt(kMenuPositionKey, 2);
  Service();
  // The click further down is checked through AnalyticsGameEmpty::instant, so the instance has to
  // exist before it.
  AnalyticsGameEmpty::Ensure();
  Frame();
  Frame();
  EXPECT_EQ(VisibleButton(), nullptr) << "no button in the main menu";
  EXPECT_FALSE(engine::Prefs::HasKey(kMenuPositionKey)) << "entering the main menu forgets the train's place";

  // The service was made while scene 31 was active and must survive this load to place its button
  // here.
  world.LoadScene(2);
  Frame();
  Frame();
  engine::Button* button = VisibleButton();
  ASSERT_NE(button, nullptr);
  auto* rect = button->object().Get<engine::RectTransform>();
  EXPECT_NEAR(rect->sizeDelta.x, 40, 1e-4);
  // Preferences and the backed flag are set within the click itself; the scene follows in the next
  // two frames. It goes to 40, as Game_40 says, not to main menu 31. Scene 40 shows a button too,
  // because its marker is Menu_31 and not Menu_0.
  button->Click();
  EXPECT_EQ(engine::Prefs::GetInt(BackButtonController::MenuNextKey), 1);
  EXPECT_EQ(engine::Prefs::GetInt(BackButtonController::BackButtonKey), 1);
  EXPECT_TRUE(AnalyticsGameEmpty::instant->backed);
  Frame();
  Frame();
  EXPECT_EQ(world.activeScene().buildIndex(), 40);
  EXPECT_NE(VisibleButton(), nullptr);
}

}  // namespace
}  // namespace kivro::testing
