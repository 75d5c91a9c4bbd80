// The back button is in every scene the child reaches, not only in the first one, and a tap on it
// goes to the scene's parent.
#include "engine/widgets.h"
#include "scene_fixture.h"
#include "shell/back_button.h"
#include "shell/scene_manager.h"

namespace {

class BackButtonScene : public SceneTest {
 protected:
  engine::RectTransform* ShownButton() {
    auto* service = kivro::BackButtonController::instance.Get();
    if (service == nullptr) return nullptr;
    auto* rect = service->rectTransform.Get();
    return rect != nullptr && rect->object().activeInHierarchy() ? rect : nullptr;
  }
  void TapBack() {
    engine::RectTransform* rect = ShownButton();
    ASSERT_NE(rect, nullptr) << "no back button in scene " << world().activeScene().buildIndex();
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    playtest::Finger finger(world().input, false, 1);
    finger.Press((min + max) * 0.5f);
    Frames(2);
    finger.Release();
    Frames(2);
  }
  int Active() { return kivro::SceneManagerExtra::GetOldIndex(world().activeScene().buildIndex()); }
};

TEST_F(BackButtonScene, EveryLaterSceneHasAWorkingBackButton) {
  Start(5);  // pizza, whose menu is the shapes train
  TapBack();
  ASSERT_TRUE(FramesUntil([&] { return Active() == 57; }, 3));
  kivro::SceneManagerExtra::LoadScene(2);  // a second game, reached from the menu
  ASSERT_TRUE(FramesUntil([&] { return Active() == 2; }, 3));
  Frames(5);
  TapBack();
  EXPECT_TRUE(FramesUntil([&] { return Active() == 57; }, 3));
}

}  // namespace
