// The main menu's strip, played by pointer events alone: where it starts, how it follows a drag
// and settles, the step toward a side icon, the launch and the position it comes back to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "menu_fixture.h"
#include "menus/screen_scroll.h"
#include "playtest/fingers.h"
#include "shell/scene_manager.h"
#include "support/drawn_box.h"

namespace {

using scenes::Number;
using scenes::SceneId;

// Plays the main menu's strip with simulated presses on a store that was emptied before the test.
// Each test starts a run, lets frames pass so that the strip can settle, and then reads what is
// drawn, the middle icon's name or the stored keys. Icons stand 8 units apart and Shapes is in the
// middle at x 0, so a strip at -8 shows the icon to the right of it. Tests that loop over several
// runs reset the runtime at the end of each pass.
class MainMenuTest : public menutest::MenuTest {
 protected:
  // The strip is found as the parent of whichever icon is in the middle, so this needs a started
  // menu that has one. Its x shrinks as icons further right come to the middle.
  engine::Transform& Strip() { return *Menu()->MiddleIcon()->parent(); }
  // Icons are named by their scene number in decimal, so tests compare this with std::to_string of
  // a Number.
  std::string Middle() { return Menu()->MiddleIcon()->name(); }
  /// Starts the main menu and lets the icons grow to their sizes.
  void StartMenu(bool drawing = false) {
    Start(Number(SceneId::MainMenu), drawing);
    ASSERT_NE(Menu(), nullptr);
    Frames(30);
  }
  // The number of frames sets the speed: on a 1280-pixel screen, 0.8 to 0.2 of the width in 40
  // frames is about 19 pixels a frame, while 0.9 to 0.1 in 4 frames is 256 a frame, a fling.
  void Drag(engine::Vec2 from, engine::Vec2 to, bool touch, int frames = 10) {
    playtest::Finger finger(world().input, touch, 3);
    finger.Press(from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      // Counting from 1 makes the last move land exactly on `to`.
      finger.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      Frames(1);
    }
    finger.Release();
    Frames(60);
  }
};

TEST_F(MainMenuTest, SevenCategoriesWithShapesInTheMiddleAtFullSizeAndOnlyItsCaptionShowing) {
  StartMenu();
  EXPECT_EQ(Strip().childCount(), 7);
  EXPECT_EQ(Middle(), std::to_string(Number(SceneId::ShapesMenu)));
  EXPECT_NEAR(Menu()->MiddleIcon()->localScale.x, 1, 0.02f);
  for (int i = 0; i < Strip().childCount(); ++i) {
    engine::Transform& icon = Strip().GetChild(i);
    auto* caption = icon.object().GetInChildren<engine::TextMesh>();
    ASSERT_NE(caption, nullptr);
    if (&icon == Menu()->MiddleIcon()) {
      EXPECT_NEAR(caption->color.a, 1, 0.05f);
    } else {
      EXPECT_NEAR(icon.localScale.x, 0.5f, 0.01f) << icon.name();
      EXPECT_LE(caption->color.a, 0.01f) << icon.name() << ": a side icon shows no caption";
    }
  }
  EXPECT_FALSE(engine::Prefs::HasKey("BackButton"));
}

TEST_F(MainMenuTest, OnEveryScreenShapeEachRingThatShowsIsWholeOrBehindATreeAtTheSide) {
  // 4:3, 16:9 and 21:9: a ring cut by the screen's edge would look like a mistake, so the trees at
  // the sides cover what shows of the rings beyond the middle three.
  for (const engine::Vec2 size : {engine::Vec2{1024, 768}, engine::Vec2{1280, 720}, engine::Vec2{1680, 720}}) {
    Start(Number(SceneId::MainMenu), false, size);
    ASSERT_NE(Menu(), nullptr);
    Frames(30);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // orthographicSize is half the visible height; times the aspect it gives half the width. The
    // edge checks below take the view to be centred on x 0.
    const engine::Vec2 half{camera->orthographicSize * camera->aspect(), camera->orthographicSize};
    std::vector<DrawnBox> trees;
    for (const auto* tree : world().FindObjectsOfType<engine::SpriteRenderer>())
      if (tree->object().name == "EdgeTree") trees.push_back(DrawnBox::Of(tree->object()));
    ASSERT_EQ(trees.size(), 2u);
    int whole = 0;
    for (int i = 0; i < Strip().childCount(); ++i) {
      const DrawnBox ring = DrawnBox::Of(Strip().GetChild(i).object());
      if (ring.max.x <= -half.x || ring.min.x >= half.x) continue;  // off the screen
      if (ring.Inside(half)) {
        ++whole;
        for (const DrawnBox& tree : trees) EXPECT_FALSE(ring.Overlaps(tree)) << size.x << ": a whole ring stays clear";
        continue;
      }
      // What shows of a cut ring lies within a tree.
      const float low = std::max(ring.min.x, -half.x), high = std::min(ring.max.x, half.x);
      // Sideways only the part between `low` and `high` is on the screen and needs hiding, but the
      // tree must span the ring's whole height. One tree has to do it alone; two partial covers do
      // not add up.
      bool covered = false;
      for (const DrawnBox& tree : trees)
        covered = covered ||
                  (tree.min.x <= low && high <= tree.max.x && tree.min.y <= ring.min.y && ring.max.y <= tree.max.y);
      EXPECT_TRUE(covered) << size.x << "x" << size.y << ": ring " << Strip().GetChild(i).name() << " at " << ring
                           << " is cut by the edge at " << half.x;
    }
    EXPECT_EQ(whole, 3) << size.x << ": the middle ring and its two neighbours";
    runtime.reset();
  }
}

TEST_F(MainMenuTest, ADragMovesTheStripWhichSettlesOnAnIconAndStaysWithinItsEnds) {
  for (const bool touch : {false, true}) {
    StartMenu();
    const engine::Vec2 size = world().input.screenSize;
    // A slow drag to the left brings the icons on the right into the middle.
    Drag({size.x * 0.8f, size.y * 0.5f}, {size.x * 0.2f, size.y * 0.5f}, touch, 40);
    Frames(90);
    const float x = Strip().position().x;
    // std::remainder gives the signed distance to the nearest multiple of 8: -8.1 gives -0.1 and
    // -15.9 gives 0.1, so a small miss on either side passes.
    EXPECT_NEAR(std::remainder(x, 8.0f), 0, 0.2f) << "settled on an icon";
    EXPECT_LT(x, -4) << "moved left";
    EXPECT_NE(Middle(), std::to_string(Number(SceneId::ShapesMenu)));
    // Flings far past the end stop at the last icon.
    for (int i = 0; i < 4; ++i) Drag({size.x * 0.9f, size.y * 0.5f}, {size.x * 0.1f, size.y * 0.5f}, touch, 4);
    Frames(120);
    // Seven icons with the fourth at 0 leave three to the right: 3 * 8 = 24, the far end of the
    // strip.
    EXPECT_NEAR(Strip().position().x, -24, 0.3f);
    EXPECT_EQ(Middle(), std::to_string(Number(SceneId::FlashCardsMenu)));
    EXPECT_EQ(engine::log::ErrorCount(), 0u);
    runtime.reset();
  }
}

TEST_F(MainMenuTest, ATapOnASideIconStepsOneIconTowardItAndLaunchesNothing) {
  StartMenu();
  engine::Transform& right = Strip().GetChild(2);  // the record before the middle one
  ASSERT_EQ(right.name(), std::to_string(Number(SceneId::NumbersMenu)));
  Tap(right.position());
  Frames(90);
  EXPECT_EQ(Middle(), right.name());
  // The tapped icon stood 8 to the right, so the strip moves 8 to the left.
  EXPECT_NEAR(Strip().position().x, -8, 0.3f);
  EXPECT_TRUE(kivro::ScreenScroll::menuActive);
  // The store was emptied before the run, so a missing key shows that nothing wrote a position; a
  // launch does write it.
  EXPECT_FALSE(engine::Prefs::HasKey("MainMenu_Pos"));
  EXPECT_EQ(world().activeScene().buildIndex(), kivro::SceneManagerExtra::MapScene(Number(SceneId::MainMenu)));
}

TEST_F(MainMenuTest, ATapOnTheMiddleIconOpensItsCategoryNoSoonerThanTheWait) {
  StartMenu(true);
  Tap(Menu()->MiddleIcon()->position());
  EXPECT_FALSE(kivro::ScreenScroll::menuActive);
  EXPECT_NEAR(engine::Prefs::GetFloat("MainMenu_Pos"), 0, 0.3f);
  // 2.2 seconds on, the main menu must still be the active scene, which gives the wait its lower
  // bound.
  Frames(static_cast<int>(2.2 / kFrame));
  EXPECT_EQ(world().activeScene().buildIndex(), kivro::SceneManagerExtra::MapScene(Number(SceneId::MainMenu)));
  const int shapes = kivro::SceneManagerExtra::MapScene(Number(SceneId::ShapesMenu));

  EXPECT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == shapes; }, 30));
}

TEST_F(MainMenuTest, ATapSwitchesOnTheTappedIconsReactionAloneAndItsThingsFlyToTheirPlaces) {
  // Each category in turn in the middle: the records run from right to left, Shapes (the fourth)
  // stands there at x 0.
  for (int i = 0; i < 7; ++i) {
    // i = 0 stores 24, which brings the leftmost icon to the middle, and i = 6 stores -24 for the
    // rightmost. Without Menu_next the menu would start one icon further on.
    Stored({{"MainMenu_Pos", 8.0f * static_cast<float>(3 - i)}, {"Menu_next", 1}});
    StartMenu();
    engine::Transform& middle = *Menu()->MiddleIcon();
    for (int k = 0; k < Strip().childCount(); ++k)
      EXPECT_FALSE(Reacting(Strip().GetChild(k))) << Strip().GetChild(k).name() << ": nothing reacts before a tap";
    const std::vector<engine::Vec3> before = ReactionParts(middle);
    EXPECT_GE(before.size(), 2u) << middle.name();
    Tap(middle.position());
    // Shorter than the wait before a launch, so the icons are still there to be read.
    Frames(static_cast<int>(1.5 / kFrame));
    for (int k = 0; k < Strip().childCount(); ++k)
      EXPECT_EQ(Reacting(Strip().GetChild(k)), &Strip().GetChild(k) == &middle) << Strip().GetChild(k).name();
    const std::vector<engine::Vec3> after = ReactionParts(middle);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k)
      EXPECT_GT(std::abs(after[k].y - before[k].y), 0.5f) << middle.name() << ": part " << k << " flew";
    EXPECT_EQ(engine::log::ErrorCount(), 0u);
    runtime.reset();
  }
}

TEST_F(MainMenuTest, ComingBackPutsTheNextIconInTheMiddleButAfterBackTheSameOne) {
  struct Case {
    float stored;
    bool back;
    float expected;
  };
  // From 0 the next icon is at -8, but after Back the strip stays at 0. 30 lies past the strip's
  // range and ends at 24; -24 has no icon after it, so it stays.
  for (const Case c : {Case{0, false, -8}, Case{0, true, 0}, Case{30, false, 24}, Case{-24, false, -24}}) {
    // Both branches store Menu_Pos, so that its absence after the start shows it was erased;
    // Menu_next alone marks the way back.
    if (c.back) {
      Stored({{"MainMenu_Pos", c.stored}, {"Menu_next", 1}, {"Menu_Pos", 3}});
    } else {
      Stored({{"MainMenu_Pos", c.stored}, {"Menu_Pos", 3}});
    }
    StartMenu();
    EXPECT_NEAR(Strip().position().x, c.expected, 0.3f) << "stored " << c.stored << (c.back ? " after back" : "");
    EXPECT_FALSE(engine::Prefs::HasKey("Menu_next"));
    EXPECT_FALSE(engine::Prefs::HasKey("Menu_Pos")) << "every strip start forgets the category's position";
    EXPECT_TRUE(engine::Prefs::HasKey("MainMenu_Pos")) << "the main menu keeps its own";
    runtime.reset();
  }
}

}  // namespace

TEST_F(MainMenuTest, KivroStandsWholeOnEveryScreenShape) {
  for (const engine::Vec2 size : {engine::Vec2{1024, 768}, engine::Vec2{1280, 720}, engine::Vec2{2560, 1080}}) {
    Start(Number(SceneId::MainMenu), false, size);
    Frames(30);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 half{camera->orthographicSize * camera->aspect(), camera->orthographicSize};
    engine::Object* bear = world().Find("bear");
    ASSERT_NE(bear, nullptr);
    const DrawnBox drawn = DrawnBox::Of(*bear);
    EXPECT_TRUE(drawn.Inside(half)) << size.x << "x" << size.y << ": the bear at " << drawn << " is cut by an edge";
    runtime.reset();
  }
}
