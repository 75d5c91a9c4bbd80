/*
 * Keeps one service alive across scene loads and gives each newly active scene a fresh copy of the
 * back button. Start subscribes to scene changes and makes the first button itself; later ones
 * come from the listener through Init, which copies the template, places the button and binds the
 * target scene to its press. The static instance decides which service may act, and Update repeats
 * the placement so that the button follows the screen size.
 */
#include "shell/back_button.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/storage.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "shell/scene_manager.h"
#include "shell/statistics.h"

namespace kivro {

namespace {

/// Whether the active scene's "SceneType" object names it a game ("Game_<menu>").
bool SceneIsGame() {
  const auto tagged = engine::World::Current().FindAllWithTag("SceneType");
  if (tagged.empty()) return false;
  const std::string& name = tagged.back()->name;
  // "Game_Puzzle" is cut to "Game" and matches. A name without an underscore is compared whole,
  // because substr then runs to the end.
  return name.substr(0, name.find('_')) == "Game";
}

// The flags are stored before the load starts, so the scene being opened can already read them.
void Back(int i, int target) {
  engine::Prefs::SetInt(BackButtonController::MenuNextKey, 1);
  if (i == kMainMenuScene) {
    engine::Prefs::DeleteKey(BackButtonController::BackButtonKey);
  } else {
    engine::Prefs::SetInt(BackButtonController::BackButtonKey, 1);
  }
  if (SceneIsGame()) {
    if (auto* stats = AnalyticsGameEmpty::instant.Get()) stats->GameBackSend();
  }
  engine::log::Debug("To:{}", target);
  SceneManagerExtra::LoadScene(target);
}

}  // namespace

void BackButtonController::Start() {
  if (!instance) instance = this;
  if (object().parentObject() == nullptr) world().KeepAcrossLoads(object());
  engine::Ref<BackButtonController> self(this);
  // The Ref covers a service that has been destroyed, and the comparison with instance keeps a
  // replaced one from making a second button.
  listener_ = world().OnActiveSceneChanged([self](engine::Scene* previous, engine::Scene& current) {
    if (auto* s = self.Get(); s != nullptr && instance.Get() == s) {
      s->Init(current.buildIndex(), previous != nullptr ? previous->buildIndex() : 0);
    }
  });
  Init(kMainMenuScene, 0);
}

void BackButtonController::OnDestroy() {
  if (listener_ != 0) world().RemoveSceneChanged(listener_);
  listener_ = 0;
}

void BackButtonController::Init(int i, int oldI) {
  engine::log::Debug("i:{}, oldI{}", i, oldI);
  // The newest service wins: the former one is destroyed with its whole object before this one
  // takes its place.
  if (instance && instance.Get() != this) world().Destroy(instance->object());
  instance = this;
  auto* tmpl = prefab.Get();
  if (tmpl == nullptr) return;
  engine::Object& copy = world().Instantiate(*tmpl, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  // The template may be an inactive child kept with the service; its copies show.
  copy.SetActive(true);
  if (copy.transform().childCount() == 0) return;
  engine::Object& button = copy.transform().GetChild(0).object();
  rectTransform = button.Get<engine::RectTransform>();
  RectSizeing();
  // The edition's main menu has no parent to go back to.
  button.SetActive(!SceneManagerExtra::isMainScene());
  engine::log::Debug("Cool");
  const int target = SceneTypeNumberOr(oldI);
  if (target == 0) engine::Prefs::DeleteKey(MenuPositionKey);
  if (auto* widget = button.Get<engine::Button>()) widget->AddListener([i, target] { Back(i, target); });
}

void BackButtonController::ButtonPlacement(int width, int height, float& x, float& y, float& size) {
  // The ratio is a whole number: 1920 × 1080 gives q 0 and c 1, so x is 43.6, y is -30 and the
  // size 40. A 1000 × 2000 screen gives q 2 and c 0.5, so x is 56.1, y is -40.45 and the size 45.
  const int q = width > 0 ? height / width : 0;
  const float c = q == 0 ? 1.0f : std::clamp(1.0f / static_cast<float>(q), 0.0f, 1.0f);
  x = 68.6f - 25 * c;
  y = -50.9f + 20.9f * c;
  size = 50 - 10 * c;
}

void BackButtonController::RectSizeing() {
  auto* rect = rectTransform.Get();
  if (rect == nullptr) return;
  const engine::Vec2 screen = world().input.screenSize;
  float x = 0, y = 0, size = 0;
  ButtonPlacement(static_cast<int>(screen.x), static_cast<int>(screen.y), x, y, size);
  rect->anchoredPosition = {x, y};
  rect->sizeDelta = {size, size};
}

}  // namespace kivro
