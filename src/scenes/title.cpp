// The first scenes: the title with its intro video.
#include "engine/audio.h"
#include "engine/video.h"
#include "engine/widgets.h"
#include "scenes/families.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/mirrored_edges.h"
#include "shell/scene_loaders.h"
#include "shell/scene_manager.h"
#include "shell/statistics.h"

namespace scenes {
namespace {

/// The video's sprite is 10 x 5.6 units; this covers the usual camera on every screen from 4:3
/// to 21:9, cropping a little of the top and bottom on the narrower ones.
constexpr float VideoScale = 3.4f;

/// The scene that the title lets in: the main menu, or the edition's next scene while the
/// main menu is not built: the first built one after the title in the edition's table.
int NextScene() {
  if (FindScene(Number(SceneId::MainMenu)) != nullptr) return Number(SceneId::MainMenu);
  constexpr int MostScenes = 128;
  for (int index = 1; index < MostScenes; ++index) {
    const int number = kivro::SceneManagerExtra::GetOldIndex(index);
    if (number > 0 && FindScene(number) != nullptr) return number;
  }
  return Number(SceneId::MainMenu);
}

void BuildTitle(engine::Scene& scene) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::SceneType(stage, "Title", NextScene());
  kit::Camera(stage);
  kit::MirrorEdges(stage, stage.Picture("title/sky", {.z = 5, .order = kit::Order::Backdrop, .scale = 1.2f}));

  engine::Object& plane = stage.Empty("Intro", {.scale = VideoScale, .active = false});
  plane.Add<engine::SpriteRenderer>().sortingOrder = kit::Order::Scenery;
  engine::Object& title = stage.Empty("Title");
  auto& video = title.Add<engine::VideoPlayer>();
  video.path = "video/intro";
  video.target = plane.Get<engine::SpriteRenderer>();
  title.Add<engine::AudioSource>();  // the intro's sound plays from the video's own track
  auto& controller = title.Add<kivro::TitlescreenController>();
  controller.videoPlayer = video;
  controller.plane = plane.transform();
  title.Add<kivro::SocialSdkManager>();

  // At the start of the run, a tap anywhere on the intro goes straight on to the menu.
  engine::Object& canvasObject = stage.Empty("TitleCanvas");
  canvasObject.Add<engine::Canvas>().sortingOrder = kit::Order::Celebration;
  engine::Object& skip = stage.world().CreateObject("Skip", &canvasObject.transform());
  skip.SetActive(false);
  skip.Add<engine::RectTransform>().Fill();
  skip.Add<engine::Image>().color = engine::Color{1, 1, 1, 0};  // clear, but it catches the tap
  skip.Add<engine::Button>().AddListener([owner = engine::Ref<kivro::TitlescreenController>(&controller)] {
    if (auto* t = owner.Get()) t->LoadSceneMonualy();
  });
  title.Add<kivro::MenuLoad>().game = skip;
}

}  // namespace

std::vector<SceneEntry> TitleScenes() { return {{SceneId::Title, "Title", BuildTitle}}; }

}  // namespace scenes
