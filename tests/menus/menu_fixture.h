// A menu scene built by the runtime and played by pointer events alone, with its stored keys set
// before the start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage.h"
#include "engine/widgets.h"
#include "menus/screen_scroll.h"
#include "playtest/fingers.h"
#include "scenes/scene_ids.h"
#include "shell/scene_manager.h"
#include "support/runtime_fixture.h"

namespace menutest {

using scenes::Number;
using scenes::SceneId;

class MenuTest : public RuntimeTestOf<> {
 protected:
  void SetUp() override { Stored({}); }
  /// Starts the next run with only these keys stored.
  void Stored(const std::vector<std::pair<std::string, float>>& keys) {
    std::filesystem::create_directories(dataDir);
    engine::Prefs::Open(dataDir / "settings.json");
    engine::Prefs::DeleteAll();
    for (const auto& [key, value] : keys) engine::Prefs::SetFloat(key, value);
    engine::Prefs::Save();
  }
  /// `drawing`: a held load waits for its pictures to reach the device, so a launch needs one.
  /// `size`: the screen's pixels, for a look at another screen shape.
  void Start(std::optional<int> scene, bool drawing = false, engine::Vec2 size = {1280, 720}) {
    app::Options options;
    options.scene = scene;
    options.drawing = drawing;
    options.width = static_cast<int>(size.x);
    options.height = static_cast<int>(size.y);
    options.dataDir = dataDir;
    options.config = config;
    options.edition = edition;
    Launch(options);
  }
  void TearDown() override {
    RuntimeTestOf<>::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  kivro::ScreenScroll* Menu() {
    auto menus = world().FindObjectsOfType<kivro::ScreenScroll>();
    return menus.empty() ? nullptr : menus.front();
  }
  /// The car nearest to the top of the wheel.
  engine::Transform* TopCar() {
    engine::Transform* best = nullptr;
    for (const auto& car : Menu()->Cars())
      if (best == nullptr || std::abs(car->position().x) < std::abs(best->position().x)) best = car.Get();
    return best;
  }
  void Tap(engine::Vec3 at, bool touch = false) {
    playtest::Finger finger(world().input, touch, 1);
    finger.Press(Screen(at));
    Frames(1);
    finger.Release();
    Frames(1);
  }
  /// Turns a train's wheel by a swipe across the screen; `way` 1 brings the cars further from the
  /// engine into view, -1 the others.
  void Turn(float way, bool touch = true) {
    playtest::Finger finger(world().input, touch, 2);
    const engine::Vec2 size = world().input.screenSize;
    const engine::Vec2 from{size.x * 0.6f, size.y * 0.55f};
    finger.Press(from);
    Frames(2);
    for (int i = 1; i <= 10; ++i) {
      finger.Move(from - engine::Vec2(way * size.x * 0.02f * static_cast<float>(i), 0));
      Frames(1);
    }
    finger.Release();
    Frames(40);
  }
  /// Brings the main menu's icon `name` to the middle by taps on its neighbours; whether it is there.
  bool BringToMiddle(const std::string& name) {
    for (int step = 0; step < 10; ++step) {
      engine::Transform* middle = Menu()->MiddleIcon();
      if (middle->name() == name) return true;
      engine::Transform& strip = *middle->parent();
      engine::Transform* target = strip.Find(name);
      if (target == nullptr) return false;
      const int toward = target->position().x > middle->position().x ? 1 : -1;
      engine::Transform* neighbour = nullptr;
      for (int i = 0; i < strip.childCount(); ++i) {
        engine::Transform& icon = strip.GetChild(i);
        const float dx = icon.position().x - middle->position().x;
        if (&icon != middle && dx * static_cast<float>(toward) > 0 &&
            (neighbour == nullptr || std::abs(dx) < std::abs(neighbour->position().x - middle->position().x)))
          neighbour = &icon;
      }
      if (neighbour == nullptr) return false;
      Tap(neighbour->position());
      Frames(90);
    }
    return Menu()->MiddleIcon()->name() == name;
  }
  /// The middle of a car's window, where a child would tap it.
  engine::Vec3 Window(const engine::Transform& car) { return car.position() + car.up() * Menu()->multiplayUp; }
  /// The local positions of the parts of an icon's tap reaction, its "Anim" child; empty without one.
  static std::vector<engine::Vec3> ReactionParts(const engine::Transform& icon) {
    std::vector<engine::Vec3> out;
    for (int i = 0; i < icon.childCount(); ++i) {
      const engine::Transform& anim = icon.GetChild(i);
      if (anim.name() != "Anim") continue;
      if (const engine::Transform* parts = anim.Find("Parts"))
        for (int k = 0; k < parts->childCount(); ++k) out.push_back(parts->GetChild(k).localPosition);
    }
    return out;
  }
  /// Whether the icon's "Anim" child is switched on.
  static bool Reacting(const engine::Transform& icon) {
    const engine::Transform* anim = icon.Find("Anim");
    return anim != nullptr && anim->object().activeSelf();
  }
  /// A tap on the active button of that name, in the middle of its rectangle; false without one.
  bool TapButton(const std::string& name, bool touch = false) {
    for (engine::Button* button : world().FindObjectsOfType<engine::Button>()) {
      if (button->object().name != name || !button->object().activeInHierarchy()) continue;
      const auto* rect = button->object().Get<engine::RectTransform>();
      if (rect == nullptr) continue;
      engine::Vec2 min, max;
      rect->ScreenRect(min, max);
      playtest::Finger finger(world().input, touch, 4);
      finger.Press((min + max) / 2.0f);
      Frames(1);
      finger.Release();
      Frames(1);
      return true;
    }
    return false;
  }
  std::filesystem::path config;  // product settings for the run; empty: none
  std::string edition = "rezirarur";
  /// One folder a test and process, as tests run side by side, also from other checkouts.
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() /
      ("kivro-menu-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
       std::to_string(::getpid()));
};

}  // namespace menutest
