// The catalogue's re-ordering by a list of scene numbers before a flat strip is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/storage.h"
#include "menus/screen_scroll.h"
#include "support/world_fixture.h"

namespace {

class MenuOrderTest : public kivro::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::Prefs::Open("");
    world.input.screenSize = {1280, 720};
    WorldTest::SetUp();
    icon = &world.activeScene().CreateTemplate("Icon");
    icon->Add<engine::SpriteRenderer>();
  }
  /// The names of the icons a strip over `records` builds with the re-order list `order`.
  std::vector<std::string> Icons(const std::vector<int>& records, bool extraScene, const std::string& order) {
    engine::Object& type = world.CreateObject("Menu_0");
    type.tag = "SceneType";
    engine::Transform& strip = world.CreateObject("Strip").transform();
    auto& menu = world.CreateObject("Menu").Add<kivro::ScreenScroll>();
    menu.scrollBar = strip;
    menu.iteamPrefsb = *icon;
    for (const int n : records) {
      kivro::SceneSprite record;
      record.sceneNumber = n;
      menu.sprites.push_back(record);
    }
    menu.ExtraScene = extraScene;
    menu.resortinString = order;
    Frames(2);
    std::vector<std::string> names;
    for (int i = 0; i < strip.childCount(); ++i) names.push_back(strip.GetChild(i).name());
    world.Destroy(type);
    world.Destroy(strip.object());
    world.Destroy(menu.object());
    Frame();
    return names;
  }
  engine::Object* icon = nullptr;
};

TEST_F(MenuOrderTest, TheListGivesTheOrderBackwardsAndAListThatDoesNotFitLeavesNoIcons) {
  const struct {
    bool extraScene;
    const char* order;
    std::vector<std::string> icons;
  } cases[] = {
      {false, "7,3", {"3", "7"}},                   // no re-ordering asked for
      {true, "", {"3", "7"}},                       // nor with an empty list
      {true, "7,3", {"3", "7"}},                    // the records end in the reverse order of the list
      {true, "3,7", {"7", "3"}},  {true, "7", {}},  // a list of another length
      {true, "5,3", {}},                            // an entry that names no record stops the walk
      {true, "3,5", {"3"}},                         // what matched before it stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Icons({3, 7}, c.extraScene, c.order), c.icons) << c.order << (c.extraScene ? "" : " (not asked)");
  }
}

}  // namespace
