// Start-up and the small scene loaders: the title (intro video, held preload of the next scene,
// start counting), a plain splash, the animator state that preloads a scene, and the components
// that switch menu parts by scene. Preloads map their scene number for the running edition.
#pragma once

#include <memory>

#include "engine/animation.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {
class VideoPlayer;
class AudioSource;
}  // namespace engine

namespace kivro {

/// Stored settings of the title.
inline constexpr const char* kRatedKey = "KivroRateed";
inline constexpr const char* kOpenCountKey = "KivroOpenCount";
inline constexpr const char* kMainMenuPositionKey = "MainMenu_Pos";
inline constexpr const char* kMenuPositionKey = "Menu_Pos";

class TitlescreenController : public engine::Behaviour<TitlescreenController> {
 public:
  /// Seconds without a new video frame after which the next scene may take over.
  static constexpr float StallSeconds = 3;

  std::shared_ptr<engine::AsyncLoad> MenuLoadProcess;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::Transform> plane;  // shows the video; on once it has passed its second frame
  int frakeNumber = 0;
  float timePlay = 0;

  /// The open counter: starts at 0, then one more each start.
  static void RateCalculation();
  void AllowSceneActivation();
  void LoadSceneMonualy();

  void Awake() override;
  void Start() override;
  void Update() override;
};

/// A plain first scene: preloads the next scene and lets it in when a button calls OpenMenu.
class SplashScreenController : public engine::Behaviour<SplashScreenController> {
 public:
  std::shared_ptr<engine::AsyncLoad> sceneLoad;
  void Start() override;
  void OpenMenu();
};

/// An animator state that ends a scene: on enter it preloads the scene's "SceneType" number,
/// on exit it lets that scene in.
class LoadMenu : public engine::StateBehaviour {
 public:
  std::shared_ptr<engine::AsyncLoad> scene;
  std::unique_ptr<engine::StateBehaviour> Clone() const override { return std::make_unique<LoadMenu>(*this); }
  void OnStateEnter(engine::Animator& animator) override;
  void OnStateExit(engine::Animator& animator) override;
};

class LoadGameScene : public engine::Behaviour<LoadGameScene> {
 public:
  /// Preloads the scene's "SceneType" number and keeps no handle to it.
  static void LoadMenu();
};

/// Switches `game` on in the first scene.
class MenuLoad : public engine::Behaviour<MenuLoad> {
 public:
  static inline engine::Ref<MenuLoad> instance;
  engine::Ref<engine::Object> game;
  void Start() override;
};

/// Shows its first child, the settings entry, only in the edition's main menu.
class MenuSettings : public engine::Behaviour<MenuSettings> {
 public:
  void Start() override;
};

/// Held preload of old index `scene`, mapped for the running edition, at `priority`.
std::shared_ptr<engine::AsyncLoad> HeldPreload(int scene, int priority = 0);

}  // namespace kivro
