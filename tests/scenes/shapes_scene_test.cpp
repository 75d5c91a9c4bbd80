// The title and the shapes scene, built by the runtime and played by pointer events alone.
#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "games/classic/shapes/shapes_game.h"
#include "playtest/fingers.h"
#include "scenes/scene_ids.h"
#include "shell/scene_manager.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

class SceneTest : public ::testing::Test {
 protected:
  void Start(std::optional<int> scene) {
    engine::log::ResetErrorCount();
    app::Options options;
    options.scene = scene;
    options.headless = true;
    options.drawing = false;
    options.silent = true;
    runtime = std::make_unique<app::Runtime>(options);
    runtime->Start();
    Frames(2);
  }
  void TearDown() override {
    EXPECT_EQ(engine::log::ErrorCount(), 0u) << "an error was logged";
    runtime.reset();
  }
  engine::World& world() { return runtime->world(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Frame(kFrame);
  }
  template <class F>
  bool FramesUntil(F done, double seconds) {
    for (int i = 0; i < seconds / kFrame; ++i) {
      if (done()) return true;
      runtime->Frame(kFrame);
    }
    return done();
  }
  engine::Vec2 Screen(engine::Vec3 p) {
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  /// Presses on `from`, glides to `to` over a dozen frames and lets go.
  void Drag(playtest::Finger& finger, engine::Vec3 from, engine::Vec3 to) {
    finger.Press(Screen(from));
    Frames(2);
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
      finger.Move(Screen(glm::mix(from, to, static_cast<float>(i) / steps)));
      Frames(1);
    }
    finger.Release();
    Frames(2);
  }
  std::unique_ptr<app::Runtime> runtime;
};

/// The hollow that takes `shape`, read from the scene's objects (the hollow's sprite).
engine::Transform* HollowOf(const Game1::SceneController& game, const Game1::ParentObject& shape) {
  for (const auto& h : game.hidenObjects)
    if (h->objectType == shape.objectType) return h->transform().Get();
  return nullptr;
}

/// The set's three shapes are at full size, so that a press can grab them.
bool Grown(const Game1::SceneController& game) {
  if (game.parentObjects.size() != 3) return false;
  for (const auto& p : game.parentObjects)
    if (p->transform->localScale.x < 0.99f) return false;
  return true;
}

TEST_F(SceneTest, ShapesArePlayedByPointerThroughFourSetsToTheCelebration) {
  Start(scenes::Number(scenes::SceneId::Silhouettes));
  auto* game = Game1::SceneController::instance.Get();
  ASSERT_NE(game, nullptr);
  playtest::Finger finger(world().input, false, 0);
  kivro::SceneControllerBase::rightMoves = 0;

  // A drop on a hollow of the wrong kind sends the shape home.
  ASSERT_TRUE(FramesUntil([&] { return Grown(*game); }, 5));
  const auto& first = *game->parentObjects[0];
  engine::Transform* wrong = nullptr;
  for (const auto& h : game->hidenObjects)
    if (h->objectType != first.objectType) wrong = h->transform().Get();
  ASSERT_NE(wrong, nullptr);
  const engine::Vec3 home = first.startPosition;
  Drag(finger, first.transform->position(), wrong->position());
  FramesUntil([&] { return glm::distance(first.transform->position(), home) < 0.05f; }, 5);
  EXPECT_LT(glm::distance(first.transform->position(), home), 0.05f) << "back at its start";
  EXPECT_EQ(game->numberSet, 3);

  std::set<std::string> seen;
  for (int set = 0; set < 4; ++set) {
    ASSERT_TRUE(FramesUntil([&] { return game->numberSet == 3 && game->parentObjects.size() == 3; }, 10)) << set;
    ASSERT_TRUE(FramesUntil([&] { return Grown(*game); }, 5));
    for (size_t k = 0; k < 3; ++k) {
      const auto shape = game->parentObjects[k];
      engine::Transform* hollow = HollowOf(*game, *shape);
      ASSERT_NE(hollow, nullptr);
      if (auto* r = shape->transform->object().Get<engine::SpriteRenderer>()) seen.insert(r->sprite->name);
      const int open = game->numberSet;
      Drag(finger, shape->transform->position(), hollow->position());
      EXPECT_TRUE(FramesUntil([&] { return game->numberSet == open - 1; }, 3)) << "set " << set << " shape " << k;
      Frames(15);
    }
    EXPECT_EQ(game->numberSet, 0) << "set " << set << " is complete";
  }
  EXPECT_EQ(seen.size(), 12u) << "every set shows new shapes";
  EXPECT_EQ(kivro::SceneControllerBase::rightMoves, 12);
  EXPECT_TRUE(FramesUntil([&] { return !world().FindObjectsOfType<kivro::PartyPostAction>().empty(); }, 5))
      << "the celebration comes on";
}

TEST_F(SceneTest, TheTitleLetsInTheNextBuiltScene) {
  Start(std::nullopt);
  EXPECT_EQ(world().activeScene().buildIndex(), 0);
  const int next = kivro::SceneManagerExtra::MapScene(scenes::Number(scenes::SceneId::Silhouettes));
  EXPECT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == next; }, 8))
      << "the intro ends and the preloaded scene takes over";
}

}  // namespace
