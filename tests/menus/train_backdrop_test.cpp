// The trains' place on every screen shape: the things that stand on the hill stay on the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render.h"
#include "menu_fixture.h"

namespace {

using scenes::Number;
using scenes::SceneId;

/// A picture that the hill's drawing places, in the drawing's pixels (y down).
struct Prop {
  std::string name;
  float top, bottom;
};

struct Hill {
  float height = 0;  // of the drawing, in its pixels
  std::vector<Prop> props;
};

// Takes the height and the placed pictures straight out of the SVG's text with two patterns. A
// file that cannot be opened leaves the text empty, so height stays 0 and props stays empty, and
// the test's first assertions stop it before it divides by the height.
Hill ReadHill() {
  std::ifstream in(std::string(KIVRO_SOURCE_DIR) + "/content/pictures/menu/track-hill.svg");
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  Hill hill;
  std::smatch m;
  if (std::regex_search(svg, m, std::regex(R"(viewBox="0 0 [0-9.]+ ([0-9.]+)\")"))) hill.height = std::stof(m[1]);
  const std::regex use(
      R"re(<use href="noto:\{\{(\w+)\}\}" x="[0-9.]+" y="([0-9.]+)" width="[0-9.]+" height="([0-9.]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), use); it != std::sregex_iterator(); ++it) {
    // y counts down from the drawing's top, so the lower edge is y + h: a picture at y 300 that is
    // 120 high ends at 420.
    const float y = std::stof((*it)[2]), h = std::stof((*it)[3]);
    hill.props.push_back({(*it)[1], y, y + h});
  }
  return hill;
}

class TrainBackdropTest : public menutest::MenuTest {};

TEST_F(TrainBackdropTest, EveryThingOnEveryTrainsHillStaysOnTheScreenAt21To9AndWider) {
  const Hill hill = ReadHill();
  ASSERT_GT(hill.height, 0);
  ASSERT_EQ(hill.props.size(), 3u) << "the hill's three things";
  for (const SceneId menu : {SceneId::ShapesMenu, SceneId::ColorsMenu, SceneId::BigSmallMenu, SceneId::NumbersMenu,
                             SceneId::PuzzleMenu, SceneId::FlashCardsMenu, SceneId::AnimalHousesMenu}) {
    Start(Number(menu), false, {2560, 1080});
    Frames(5);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The camera's position is the middle of the view and orthographicSize is half its height.
    const float bottom = camera->transform().position().y - camera->orthographicSize;
    engine::Object* backdrop = world().Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    engine::Vec2 lo, hi;
    ASSERT_TRUE(backdrop->Get<engine::SpriteRenderer>()->Bounds(lo, hi));
    for (const Prop& prop : hill.props) {
      // Turns the drawing's y down into the world's y up. In a drawing 1000 high, a bottom at 800
      // leaves a fifth below it, so the thing ends a fifth of the way from lo.y to hi.y.
      const float lowest = lo.y + (hill.height - prop.bottom) / hill.height * (hi.y - lo.y);
      EXPECT_GT(lowest, bottom) << "train " << Number(menu) << ": the " << prop.name << " thing reaches down to "
                                << lowest << ", below the screen's edge at " << bottom;
    }
    runtime.reset();
  }
}

}  // namespace
