// The shapes train, built by the runtime and played by pointer events alone: the entry, taps that
// launch a game, and the way back with the position restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/storage.h"
#include "menu_fixture.h"
#include "menus/screen_scroll.h"
#include "playtest/fingers.h"
#include "scenes/all_scenes.h"
#include "scenes/scene_ids.h"
#include "shell/scene_manager.h"

namespace {

using scenes::Number;
using scenes::SceneId;
using TrainTest = menutest::MenuTest;

TEST_F(TrainTest, EveryTrainsTappedCarReactsAloneAndKeepsItsSize) {
  for (const SceneId train : {SceneId::ShapesMenu, SceneId::ColorsMenu, SceneId::BigSmallMenu, SceneId::NumbersMenu,
                              SceneId::PuzzleMenu, SceneId::FlashCardsMenu, SceneId::AnimalHousesMenu}) {
    const std::string where = std::to_string(Number(train));
    Start(Number(train));
    ASSERT_NE(Menu(), nullptr) << where;
    ASSERT_TRUE(FramesUntil([&] { return Menu()->started() && kivro::ScreenScroll::menuActive; }, 3)) << where;
    Frames(30);
    engine::Transform* top = TopCar();
    ASSERT_NE(top, nullptr) << where;
    const std::vector<engine::Vec3> before = ReactionParts(*top);
    EXPECT_GE(before.size(), 2u) << where;
    Tap(Window(*top));
    Frames(static_cast<int>(1.5 / kFrame));
    for (const auto& car : Menu()->Cars()) {
      EXPECT_EQ(Reacting(*car), car.Get() == top) << where << ": car " << car->name();
      EXPECT_NEAR(car->localScale.x, 1, 0.03f) << where << ": the tap's pulse ends where every car stands";
    }
    const std::vector<engine::Vec3> after = ReactionParts(*top);
    ASSERT_EQ(after.size(), before.size()) << where;
    for (size_t k = 0; k < after.size(); ++k)
      EXPECT_GT(std::abs(after[k].y - before[k].y), 0.5f) << where << ": part " << k << " flew";
    EXPECT_EQ(engine::log::ErrorCount(), 0u) << where;
    runtime.reset();
  }
}

TEST_F(TrainTest, TheCarNextToTheEngineComesFirstAndATapLaunchesItsGameAfterTheWait) {
  Start(Number(SceneId::ShapesMenu), true);
  ASSERT_NE(Menu(), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Menu()->started(); }, 3));
  EXPECT_NEAR(Menu()->WheelAngle(), -25, 3) << "rolled in to the lowest angle";
  EXPECT_EQ(Menu()->Cars().size(), 8u) << "seven cars and the engine";
  engine::Transform* top = TopCar();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->name(), std::to_string(Number(SceneId::Silhouettes)));

  Tap(Window(*top));
  EXPECT_FALSE(kivro::ScreenScroll::menuActive);
  EXPECT_TRUE(engine::Prefs::HasKey("Menu_Pos"));
  Frames(static_cast<int>(2.0 / kFrame));
  EXPECT_EQ(world().activeScene().buildIndex(), kivro::SceneManagerExtra::MapScene(Number(SceneId::ShapesMenu)))
      << "not before 2.5 seconds";
  const int game = kivro::SceneManagerExtra::MapScene(Number(SceneId::Silhouettes));
  EXPECT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == game; }, 15));
}

TEST_F(TrainTest, AfterAGameTheNextCarComesToTheTopAndAfterBackTheSameOne) {
  for (const bool back : {false, true}) {
    // The wheel stood with the first car on top; the back button also leaves its two flags.
    if (back) {
      Stored({{"Menu_Pos", 360 - 25}, {"Menu_next", 1}, {"BackButton", 1}});
    } else {
      Stored({{"Menu_Pos", 360 - 25}});
    }
    Start(Number(SceneId::ShapesMenu));
    ASSERT_TRUE(FramesUntil([&] { return Menu()->started(); }, 3));
    Frames(5);
    const std::string expected = std::to_string(Number(back ? SceneId::Silhouettes : SceneId::Pizza));
    EXPECT_EQ(TopCar()->name(), expected) << (back ? "after back" : "after a finished game");
    EXPECT_LT(std::abs(TopCar()->position().x), 1.2f) << "on top";
    EXPECT_FALSE(engine::Prefs::HasKey("Menu_Pos"));
    EXPECT_FALSE(engine::Prefs::HasKey("BackButton"));
    runtime.reset();
  }
}

/// A train, its number of cars and its first and last games.
struct TrainCase {
  SceneId menu;
  size_t cars;
  SceneId first;
  SceneId last;
};

const TrainCase kTrains[] = {
    {SceneId::ShapesMenu, 7, SceneId::Silhouettes, SceneId::Buildings},
    {SceneId::ColorsMenu, 9, SceneId::Aeroplane, SceneId::SummerWinter},
    {SceneId::BigSmallMenu, 6, SceneId::GoodNight, SceneId::School},
    {SceneId::NumbersMenu, 12, SceneId::UnderwaterGame1, SceneId::Clock},
    {SceneId::PuzzleMenu, 10, SceneId::PuzzleAnimals, SceneId::PuzzleTen},
    {SceneId::FlashCardsMenu, 10, SceneId::FlashFruits, SceneId::FlashSpace},
    {SceneId::AnimalHousesMenu, 8, SceneId::AnimalHouses1, SceneId::AnimalHouses8},
};

TEST_F(TrainTest, EveryCarOfEveryTrainCanBeTurnedIntoViewAndTappedAtEveryScreenShape) {
  for (const TrainCase& train : kTrains) {
    for (const engine::Vec2 size : {engine::Vec2(1024, 768), engine::Vec2(1680, 720)}) {
      for (const bool touch : {false, true}) {
        const std::string where = "train " + std::to_string(Number(train.menu)) + " at " +
                                  std::to_string(static_cast<int>(size.x)) + "x" +
                                  std::to_string(static_cast<int>(size.y)) + (touch ? " by touch" : " by mouse");
        Stored({});
        Start(Number(train.menu));
        world().input.screenSize = size;
        Frames(2);
        ASSERT_NE(Menu(), nullptr) << where;
        ASSERT_TRUE(FramesUntil([&] { return Menu()->started(); }, 3)) << where;
        EXPECT_EQ(Menu()->Cars().size(), train.cars + 1) << where << ": the cars and the engine";
        EXPECT_EQ(TopCar()->name(), std::to_string(Number(train.first))) << where << ": the first car on top";
        // Drag the wheel step by step to its other end, checking that each car passes the middle.
        std::set<std::string> seen{TopCar()->name()};
        playtest::Finger finger(world().input, touch, 2);
        // A longer train is drawn smaller, so the same swipe turns it less; stop a little after the end.
        int afterAll = 3;
        for (int drag = 0; drag < 80 && afterAll > 0; ++drag) {
          if (seen.size() == train.cars) --afterAll;
          const engine::Vec2 from{size.x * 0.6f, size.y * 0.55f};
          finger.Press(from);
          Frames(2);
          for (int i = 1; i <= 10; ++i) {
            finger.Move(from - engine::Vec2(size.x * 0.02f * static_cast<float>(i), 0));
            Frames(1);
          }
          finger.Release();
          Frames(40);
          for (const auto& car : Menu()->Cars()) {
            const float left = Screen(Window(*car) - engine::Vec3(3, 0, 0)).x;
            const float right = Screen(Window(*car) + engine::Vec3(3, 0, 0)).x;
            if (car->name() != "00" && left > 0 && right < size.x) seen.insert(car->name());
          }
        }
        EXPECT_EQ(seen.size(), train.cars)
            << "every car came fully into view, " << where << ": " << testing::PrintToString(seen);
        // At the far end the last car stands off the middle, and a tap on it still answers.
        engine::Transform* last = Menu()->Cars().front().Get();
        EXPECT_EQ(last->name(), std::to_string(Number(train.last))) << where;
        Tap(Window(*last), touch);
        EXPECT_FALSE(kivro::ScreenScroll::menuActive) << where << ": the tap launches";
        EXPECT_EQ(engine::log::ErrorCount(), 0u) << where << ": an error was logged";
        runtime.reset();
      }
    }
  }
}

TEST_F(TrainTest, ATapOnAGameNotBuiltYetLeavesTheTrainRunning) {
  // The top car is made to lead to a scene number that nothing builds (a car's name is its game).
  int unbuilt = -1;
  for (int n = Number(SceneId::ContactForm); n > 0 && unbuilt < 0; --n)
    if (scenes::FindScene(n) == nullptr) unbuilt = n;
  if (unbuilt < 0) GTEST_SKIP() << "every scene is built";
  Start(Number(SceneId::AnimalHousesMenu), true);
  ASSERT_TRUE(FramesUntil([&] { return Menu()->started(); }, 3));
  for (int tap = 0; tap < 3; ++tap) {
    ASSERT_NE(Menu(), nullptr);
    TopCar()->object().name = std::to_string(unbuilt);
    Tap(Window(*TopCar()));
    Frames(static_cast<int>(4.0 / kFrame));
    EXPECT_EQ(world().activeScene().buildIndex(),
              kivro::SceneManagerExtra::MapScene(Number(SceneId::AnimalHousesMenu)));
    EXPECT_TRUE(kivro::ScreenScroll::menuActive) << "the menu answers again after tap " << tap;
  }
}

TEST(TrainAngles, StoredAnglesAboveOneTurnAreBroughtBack) {
  EXPECT_NEAR(kivro::ScreenScroll::angelToFloat(380), 20, 1e-4);
  EXPECT_FLOAT_EQ(kivro::ScreenScroll::angelToFloat(335), 335);
}

}  // namespace
