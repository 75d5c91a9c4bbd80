// The back button is in every scene the child reaches, not only in the first one, and a tap on it
// goes to the scene's parent.
#include "scene_fixture.h"
#include "shell/scene_manager.h"

namespace {

using BackButtonScene = SceneTest;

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
