// The shapes train, built by the runtime and played by pointer events alone: the entry, taps that
// launch a game, and the way back with the position restored.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/storage.h"
#include "menu_fixture.h"
#include "menus/older_menus.h"
#include "menus/screen_scroll.h"
#include "playtest/fingers.h"
#include "scenes/all_scenes.h"
#include "scenes/scene_ids.h"
#include "shell/back_button.h"
#include "shell/scene_manager.h"
#include "shell/statistics.h"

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

/// The alpha of a sprite's colour as drawn: its material's, which the fades write.
float Alpha(const engine::Object& o) {
  const auto* r = o.Get<engine::SpriteRenderer>();
  return r != nullptr && r->material ? r->material->color.a : -1;
}

TEST_F(TrainTest, CloudsFadeInTheEnginePuffsAndALaunchingTapWhitensTheScreen) {
  Start(Number(SceneId::ShapesMenu), true);
  const auto clouds = world().FindObjectsOfType<kivro::Invisible>();
  ASSERT_FALSE(clouds.empty());
  const engine::Object* puff = world().Find("Puff");
  ASSERT_NE(puff, nullptr);
  auto* veil = world().FindObjectOfType<kivro::Invisible1>();
  ASSERT_NE(veil, nullptr);
  EXPECT_LT(Alpha(clouds.front()->object()), 0.3f) << "the clouds start clear";
  ASSERT_TRUE(FramesUntil([&] { return Menu()->started(); }, 3));
  for (const auto* cloud : clouds) EXPECT_NEAR(Alpha(cloud->object()), 1, 0.01f) << "and are there in a second";
  EXPECT_NEAR(Alpha(*puff), 0.05f, 0.01f) << "the first puff has thinned away";
  Frames(30);
  EXPECT_EQ(veil->color.a, 0) << "no veil before a launch";
  Tap(Window(*TopCar()));
  EXPECT_TRUE(FramesUntil([&] { return veil->color.a >= 0.99f; }, 1.5)) << "the tap whitens the screen in a second";
  EXPECT_EQ(veil->color.r + veil->color.g + veil->color.b, 3) << "with white";
}

TEST_F(TrainTest, TheFirstMenuBringsUpTheStatisticsWhichSeeTheGameItLaunches) {
  Start(Number(SceneId::ShapesMenu), true);
  ASSERT_TRUE(FramesUntil([&] { return Menu() != nullptr && Menu()->started(); }, 3));
  kivro::AnalyticsGameEmpty* stats = kivro::AnalyticsGameEmpty::instant.Get();
  ASSERT_NE(stats, nullptr) << "made by the first menu of the run";
  EXPECT_EQ(stats->object().name, kivro::AnalyticsGameEmpty::ObjectName);
  Tap(Window(*TopCar()));
  const int game = kivro::SceneManagerExtra::MapScene(Number(SceneId::Silhouettes));
  ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == game; }, 15));
  Frames(3);
  ASSERT_EQ(kivro::AnalyticsGameEmpty::instant.Get(), stats) << "one object, kept across the load";
  EXPECT_EQ(stats->StartScene, game) << "the game's start was reported";
}

TEST_F(TrainTest, ALaunchArrivesInARunThatDrawsAlsoAfterARunInTheSameProcessThatDrewNothing) {
  // A run that draws nothing sizes its pictures without decoding them; a later run that draws
  // holds its launch until the game's pictures are on the device.
  const int game = kivro::SceneManagerExtra::MapScene(Number(SceneId::Silhouettes));
  for (const bool drawing : {false, true}) {
    const char* run = drawing ? "drawn, after a run that drew nothing" : "not drawn";
    Stored({});
    Start(Number(SceneId::ShapesMenu), drawing);
    ASSERT_TRUE(FramesUntil([&] { return Menu() != nullptr && Menu()->started(); }, 3)) << run;
    Tap(Window(*TopCar()));
    EXPECT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == game; }, 15)) << run;
    runtime.reset();
  }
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

TEST_F(TrainTest, TheEntryRollsInFromHalfATurnAwayStraightToTheStoredCar) {
  // The first car stood on top with the wheel at -25 degrees, stored as 335.
  Stored({{"Menu_Pos", 360 - 25}});
  Start(Number(SceneId::ShapesMenu));
  ASSERT_NE(Menu(), nullptr);
  float last = -180;
  float travelled = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        const float now = Menu()->WheelAngle();
        EXPECT_GE(now, last - 0.01f) << "the wheel turns one way only, without going round";
        travelled += std::abs(now - last);
        last = now;
        return Menu()->started();
      },
      3));
  EXPECT_NEAR(last, -25 + Menu()->minus, 5) << "the stored angle and the advance of one game";
  EXPECT_LT(travelled, 180) << "from -180 to the stored angle, not once more round";
}

/// A train and its first and last games.
struct TrainCase {
  SceneId menu;
  SceneId first;
  SceneId last;
};

const TrainCase kTrains[] = {
    {SceneId::ShapesMenu, SceneId::Silhouettes, SceneId::Buildings},
    {SceneId::ColorsMenu, SceneId::Aeroplane, SceneId::SummerWinter},
    {SceneId::BigSmallMenu, SceneId::GoodNight, SceneId::School},
    {SceneId::NumbersMenu, SceneId::UnderwaterGame1, SceneId::Clock},
    {SceneId::PuzzleMenu, SceneId::PuzzleAnimals, SceneId::PuzzleTen},
    {SceneId::FlashCardsMenu, SceneId::FlashFruits, SceneId::FlashSpace},
    {SceneId::AnimalHousesMenu, SceneId::AnimalHouses1, SceneId::Heads},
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
        const size_t cars = Menu()->Cars().size() - 1;  // and the engine
        EXPECT_EQ(TopCar()->name(), std::to_string(Number(train.first))) << where << ": the first car on top";
        // Drag the wheel step by step to its other end, checking that each car passes the middle.
        std::set<std::string> seen{TopCar()->name()};
        // A longer train is drawn smaller, so the same swipe turns it less; stop a little after the end.
        int afterAll = 3;
        for (int drag = 0; drag < 80 && afterAll > 0; ++drag) {
          if (seen.size() == cars) --afterAll;
          Turn(1, touch);
          for (const auto& car : Menu()->Cars()) {
            const float left = Screen(Window(*car) - engine::Vec3(3, 0, 0)).x;
            const float right = Screen(Window(*car) + engine::Vec3(3, 0, 0)).x;
            if (car->name() != "00" && left > 0 && right < size.x) seen.insert(car->name());
          }
        }
        EXPECT_EQ(seen.size(), cars) << "every car came fully into view, " << where << ": "
                                     << testing::PrintToString(seen);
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

/// From the main menu to a train and the contact form, and back.
class TourTest : public menutest::MenuTest {
 protected:
  bool Reach(SceneId id, double seconds = 20) {
    return FramesUntil([&] { return Active() == Number(id); }, seconds);
  }
};

TEST_F(TourTest, BeforeAnyGameATrainAndTheContactFormReachedFromTheMainMenuOfferBackToIt) {
  for (const bool touch : {false, true}) {
    Start(Number(SceneId::MainMenu));
    ASSERT_TRUE(FramesUntil([&] { return Menu() != nullptr; }, 5));
    Frames(30);
    EXPECT_FALSE(BackShown()) << "the main menu is the top";
    const std::string category = std::to_string(Number(SceneId::NumbersMenu));
    ASSERT_TRUE(BringToMiddle(category));
    Tap(Menu()->MiddleIcon()->position(), touch);
    ASSERT_TRUE(Reach(SceneId::NumbersMenu, 30));
    Frames(30);
    TapBack(touch);
    ASSERT_TRUE(Reach(SceneId::MainMenu)) << "Back from the train";
    Frames(30);
    EXPECT_FALSE(BackShown());
    // The parents' area opens the form the same way.
    kivro::SceneManagerExtra::LoadScene(Number(SceneId::ContactForm));
    ASSERT_TRUE(Reach(SceneId::ContactForm));
    Frames(30);
    TapBack(touch);
    EXPECT_TRUE(Reach(SceneId::MainMenu)) << "Back from the contact form";
    EXPECT_EQ(engine::log::ErrorCount(), 0u);
    runtime.reset();
  }
}

TEST_F(TrainTest, ATapOnAGameNotBuiltYetLeavesTheTrainRunning) {
  // The top car is made to lead to a scene number that nothing builds (a car's name is its game), as
  // an edition's table could.
  int unbuilt = Number(SceneId::ContactForm) + 1;
  while (scenes::FindScene(unbuilt) != nullptr) ++unbuilt;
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

TEST(TrainAngles, StoredAnglesAboveHalfATurnBecomeWheelAngles) {
  // A stored angle is the wheel's angle (0 to 360) plus the car's offset from the top, so the
  // entry rolls in from -180 over at most half a turn more than it needs.
  const struct {
    float stored, wheel;
  } cases[] = {{380, 20}, {335, -25}, {181, -179}, {180, 180}, {75, 75}, {-20, -20}};
  for (const auto& c : cases) EXPECT_NEAR(kivro::ScreenScroll::angelToFloat(c.stored), c.wheel, 1e-3) << c.stored;
}

}  // namespace
