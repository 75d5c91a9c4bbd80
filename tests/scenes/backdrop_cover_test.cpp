// Every scene's place reaches every edge of the screen, at every screen shape from an upright
// window to 21:9: no strip of bare sky colour shows above or below a backdrop.
#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "scenes/all_scenes.h"
#include "scenes/kit/kit.h"
#include "support/runtime_fixture.h"

namespace {

struct Shape {
  int width, height;
};
/// Narrower than 4:3, 4:3, 16:9, 21:9 and upright.
constexpr Shape Shapes[] = {{900, 700}, {1024, 768}, {1280, 720}, {2560, 1080}, {700, 900}};
/// Points checked along each edge of the screen, corners included.
constexpr int PointsAnEdge = 17;

std::vector<int> AllSceneNumbers() {
  std::vector<int> numbers;
  for (const auto& e : scenes::AllScenes()) numbers.push_back(scenes::Number(e.id));
  return numbers;
}

class BackdropCoverTest : public RuntimeTestOf<::testing::TestWithParam<int>> {
 protected:
  /// The points on the edges of the main camera's view that no picture of the scene's place
  /// (anything drawn behind its scenery) covers.
  std::vector<engine::Vec2> BarePoints() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return {};
    const engine::Vec2 centre(camera->transform().position());
    // Just inside the edge, as the outermost pixels are.
    const float h = camera->orthographicSize * 0.999f;
    const engine::Vec2 half{h * camera->aspect(), h};
    std::vector<std::pair<engine::Vec2, engine::Vec2>> place;
    for (const engine::Renderer* r : world().FindObjectsOfType<engine::Renderer>()) {
      engine::Vec2 lo, hi;
      if (r->sortingOrder < scenes::kit::Order::Scenery && r->isActiveAndEnabled() && r->Bounds(lo, hi))
        place.emplace_back(lo, hi);
    }
    std::vector<engine::Vec2> bare;
    for (int i = 0; i < PointsAnEdge; ++i) {
      const float t = -1 + 2 * static_cast<float>(i) / (PointsAnEdge - 1);
      for (const engine::Vec2 at : {engine::Vec2{t, 1}, engine::Vec2{t, -1}, engine::Vec2{1, t}, engine::Vec2{-1, t}}) {
        const engine::Vec2 p = centre + at * half;
        bool covered = false;
        for (const auto& [lo, hi] : place)
          covered = covered || (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y);
        if (!covered) bare.push_back(p);
      }
    }
    return bare;
  }
};

TEST_P(BackdropCoverTest, ThePlaceCoversTheScreenAtEveryShape) {
  for (const Shape shape : Shapes) {
    app::Options options;
    options.scene = GetParam();
    options.width = shape.width;
    options.height = shape.height;
    Launch(options);
    Frames(3);
    const std::vector<engine::Vec2> bare = BarePoints();
    std::string where;
    for (const engine::Vec2 p : bare) where += fmt::format(" ({:.2f}, {:.2f})", p.x, p.y);
    EXPECT_TRUE(bare.empty()) << "scene " << GetParam() << " at " << shape.width << "x" << shape.height << ": "
                              << bare.size() << " points of the screen's edge show no place:" << where;
    runtime.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(AllScenes, BackdropCoverTest, ::testing::ValuesIn(AllSceneNumbers()));

}  // namespace
