/*
 * Loads the next scene in the background while the current one is still showing, and holds it back
 * until a release lets it activate. HeldPreload starts such a load and Release opens it. The title
 * scene releases at the end of its video or when the video stalls, the splash scene on OpenMenu,
 * and the animator state when it is left.
 */
#include "shell/scene_loaders.h"

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/video.h"
#include "shell/scene_manager.h"
#include "shell/statistics.h"

namespace kivro {

namespace {

constexpr int kTitleFrameRate = 30;
constexpr int kShownFrame = 2;  // the video plane shows from this frame on
constexpr int kLoaderPriority = 5;
constexpr int kSplashPriority = 2;

// Does nothing for a null load and may be repeated: after a stall, Update calls it on each further
// frame until the video frame changes.
void Release(const std::shared_ptr<engine::AsyncLoad>& load) {
  if (load) load->allowSceneActivation = true;
}

/// Waits for the video to be prepared, plays it, and shows it once it has passed its second frame.
engine::Routine PlayIntro(engine::Ref<engine::VideoPlayer> video, engine::Ref<engine::Transform> plane,
                          engine::Ref<engine::AudioSource> sound) {
  while (video && !video->isPrepared()) co_await engine::wait::NextFrame{};
  // The wait also ends when the player has gone, so it is checked again before use.
  if (!video) co_return;
  video->Play();
  while (video && video->frame() < kShownFrame) co_await engine::wait::NextFrame{};
  if (auto* p = plane.Get()) p->object().SetActive(true);
  if (auto* s = sound.Get()) s->Play();
}

}  // namespace

// The result may be null when no load was started. The caller keeps the pointer, since releasing
// the scene needs it.
std::shared_ptr<engine::AsyncLoad> HeldPreload(int scene, int priority) {
  auto load = SceneManagerExtra::LoadSceneAsync(SceneManagerExtra::MapScene(scene));
  if (load) {
    load->allowSceneActivation = false;
    load->priority = priority;
  }
  return load;
}

// The first start finds no rated key and writes both values as 0; later starts only count up the
// openings.
void TitlescreenController::RateCalculation() {
  if (engine::Prefs::HasKey(kRatedKey)) {
    engine::Prefs::CountUp(kOpenCountKey);
  } else {
    engine::Prefs::SetInt(kRatedKey, 0);
    engine::Prefs::SetInt(kOpenCountKey, 0);
  }
}

void TitlescreenController::Awake() { SceneManagerExtra::StartService(); }

void TitlescreenController::Start() {
  RateCalculation();
  engine::Application::fullScreen = true;
  engine::Application::targetFrameRate = kTitleFrameRate;
  world().time.targetFrameRate = kTitleFrameRate;
  TitleStatistics::SecondaryAnalyticsIntegration();
  TitleStatistics::PrimaryAnalyticsBase();
  engine::Ref<TitlescreenController> self(this);
  if (auto* video = videoPlayer.Get()) {
    // The callback holds a Ref instead of `this`, so it does nothing once the controller is gone.
    // It is set before Prepare so that it is in place when playback begins.
    video->loopPointReached = [self] {
      if (auto* s = self.Get()) s->AllowSceneActivation();
    };
    video->Prepare();
    StartRoutine(PlayIntro(videoPlayer, plane, object().Get<engine::AudioSource>()));
  }
  engine::Prefs::DeleteKey(kMainMenuPositionKey);
  engine::Prefs::DeleteKey(kMenuPositionKey);
  MenuLoadProcess = HeldPreload(SceneTypeNumberOr(40));
}

void TitlescreenController::Update() {
  const auto* video = videoPlayer.Get();
  const int frame = video != nullptr ? static_cast<int>(video->frame()) : 0;
  // A changed frame proves the video is moving and restarts the stall timer. Without a player the
  // frame stays 0, so the timer runs out and the preload is still let in.
  if (frame != frakeNumber) {
    timePlay = 0;
    frakeNumber = frame;
    return;
  }
  timePlay += world().time.deltaTime;
  if (timePlay > StallSeconds) Release(MenuLoadProcess);
}

void TitlescreenController::AllowSceneActivation() { Release(MenuLoadProcess); }

void TitlescreenController::LoadSceneMonualy() { SceneManagerExtra::LoadScene(SceneTypeNumberOr(40)); }

void SplashScreenController::Start() {
  // The priority goes in with the call here, whereas HeldPreload sets it on the returned load.
  sceneLoad = world().LoadSceneAsync(SceneManagerExtra::MapScene(SceneTypeNumberOr(40)), kSplashPriority);
  sceneLoad->allowSceneActivation = false;
}

void SplashScreenController::OpenMenu() { Release(sceneLoad); }

void LoadMenu::OnStateEnter(engine::Animator&) {
  if (auto* stats = AnalyticsGameEmpty::instant.Get()) stats->GameEnd();
  // Starting on entry gives the load the whole length of the state to progress before OnStateExit
  // releases it.
  scene = HeldPreload(SceneTypeNumberOr(40), kLoaderPriority);
}

void LoadMenu::OnStateExit(engine::Animator& animator) {
  engine::log::Debug("{}_Scen", animator.object().name);
  // Without a scene type number the preload stays held and the active scene remains.
  if (!SceneTypeNumber()) return;
  // Letting the preload in replaces the active scene, which unloads it.
  Release(scene);
}

void LoadGameScene::LoadMenu() { HeldPreload(SceneTypeNumberOr(40), kLoaderPriority); }

void MenuLoad::Start() {
  // The first instance is kept; a later one does not replace it while it is set.
  if (!instance) instance = this;
  const int active = world().activeScene().buildIndex();
  // The test is on the number GetOldIndex returns, not on the build index itself.
  if (SceneManagerExtra::GetOldIndex(active) == 0) {
    if (auto* g = game.Get()) g->SetActive(true);
  }
}

void MenuSettings::Start() {
  // GetChild(0) needs at least one child.
  if (transform().childCount() == 0) return;
  transform().GetChild(0).object().SetActive(SceneManagerExtra::isMainScene());
}

}  // namespace kivro
