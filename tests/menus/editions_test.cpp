// Every edition from its first scene: its intro (or title, or splash) lets in its main menu, a
// tap there opens a game, the back button comes back to the menu, and taps through its menus
// reach every game that its table lists. By pointer events only.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/widgets.h"
#include "menu_fixture.h"
#include "menus/older_menus.h"
#include "menus/screen_scroll.h"
#include "scenes/all_scenes.h"
#include "shell/scene_manager.h"
#include "shell/statistics_clients.h"

namespace {

using scenes::Number;
using scenes::SceneId;

// The walking helpers call each other: Walk picks WalkOlder, WalkStrip or WalkTrain by the kind of
// menu that is up, each of these hands its taps to Opened, and Opened calls Walk again when a tap
// led to another menu.
class EditionTest : public menutest::MenuTest {
 protected:
  /// The tagged "SceneType" object's word: "Game" in a game.
  std::string SceneWord() {
    const engine::Object* type = world().FindWithTag("SceneType");
    // Without a tagged object the word is empty, so InMenu and InGame are both false and waits on
    // them go on.
    if (type == nullptr) return {};
    // A name such as "Game_12" gives "Game"; a name without an underscore is kept whole, because
    // find then returns npos.
    return type->name.substr(0, type->name.find('_'));
  }
  bool InMenu() { return SceneWord() == "Menu"; }
  bool InGame() { return SceneWord() == "Game"; }
  /// Taps what the menu offers first: the middle icon, the car on top or the first older icon.
  void TapOffered() {
    if (auto* older = world().FindObjectOfType<kivro::MenuController>()) {
      Tap(older->gameTransform.front()->position());
      return;
    }
    kivro::ScreenScroll* menu = Menu();
    ASSERT_NE(menu, nullptr);
    // A menu without a middle icon is taken for a train, and its top car is tapped instead; Walk
    // tells the two kinds apart in the same way.
    if (engine::Transform* icon = menu->MiddleIcon()) {
      Tap(icon->position());
      return;
    }
    engine::Transform* top = TopCar();
    ASSERT_NE(top, nullptr);
    Tap(Window(*top));
  }
  // An older menu counts as ready as soon as its controller exists. A scrolling menu must itself
  // have started as well, since menuActive belongs to the class and not to one menu. Once this
  // holds, either a MenuController or a non-null Menu() is there, which Walk relies on.
  bool MenuReady() {
    if (!InMenu()) return false;
    if (world().FindObjectOfType<kivro::MenuController>() != nullptr) return true;
    kivro::ScreenScroll* menu = Menu();
    return menu != nullptr && menu->started() && kivro::ScreenScroll::menuActive;
  }
  /// From the first scene to the edition's main menu, tapping the splash's button if it shows one.
  bool OpenMainMenu(bool touch) {
    // MapScene turns a scene number into a build index, the only form that can be compared with
    // activeScene().buildIndex().
    const int menuIndex = kivro::SceneManagerExtra::MapScene(kivro::kMainMenuScene);
    // Each round waits up to a second for the menu and only then tries the button, so there are at
    // most forty tries. The result of TapButton is ignored, as an edition without a splash has no
    // such button to find.
    for (int second = 0; second < 40; ++second) {
      if (FramesUntil([&] { return world().activeScene().buildIndex() == menuIndex && MenuReady(); }, 1)) return true;
      TapButton("Play", touch);
    }
    return false;
  }

  /// The games of the running edition's table: every enabled row but the menus and the scenes
  /// around them (title, splash, intros, contact form).
  static std::set<int> TableGames() {
    // A new menu, intro or other scene that is not a game must be added here. Otherwise it counts
    // as a game, Opened never records it as one, and the comparison of reached and listed games
    // fails.
    static const std::set<int> others{Number(SceneId::Title),           Number(SceneId::OlderTapMenu),
                                      Number(SceneId::MainMenu),        Number(SceneId::ShapesMenu),
                                      Number(SceneId::ColorsMenu),      Number(SceneId::BigSmallMenu),
                                      Number(SceneId::NumbersMenu),     Number(SceneId::PuzzleMenu),
                                      Number(SceneId::FlashCardsMenu),  Number(SceneId::AnimalHousesMenu),
                                      Number(SceneId::ContactForm),     Number(SceneId::ShapesIntro),
                                      Number(SceneId::ColorsIntro),     Number(SceneId::BigSmallIntro),
                                      Number(SceneId::NumbersIntro),    Number(SceneId::PuzzleIntro),
                                      Number(SceneId::FlashCardsIntro), Number(SceneId::AnimalHousesIntro),
                                      Number(SceneId::Splash)};
    std::set<int> games;
    const auto& table = kivro::SceneManagerExtra::buildGroup;
    if (!table) return games;
    for (const auto& row : table->paths) {
      int number = -1;
      // A row whose oldIndex does not begin with a number sets error and is passed over; "57"
      // gives 57.
      const auto [end, error] = std::from_chars(row.oldIndex.data(), row.oldIndex.data() + row.oldIndex.size(), number);
      if (row.Enabled && error == std::errc() && !others.contains(number)) games.insert(number);
    }
    return games;
  }

  /// Taps everything that the menu up now offers, and what each tap opens, collecting the games
  /// reached; each game is left again by its back button. `where` names the menu in failures.
  void Walk(std::set<int>& reached, const std::string& where, int depth = 0) {
    // The menu walked first has depth 0, a train opened from it 1, and one more level 2 is
    // allowed. The limit ends the recursion if menus lead into each other in a circle.
    ASSERT_LT(depth, 3) << where << ": menus within menus";
    ASSERT_TRUE(FramesUntil([&] { return MenuReady(); }, 10)) << where;
    if (world().FindObjectOfType<kivro::MenuController>() != nullptr) {
      WalkOlder(reached, where, depth);
    } else if (Menu()->MiddleIcon() != nullptr) {
      WalkStrip(reached, where, depth);
    } else {
      WalkTrain(reached, where, depth);
    }
  }

 private:
  /// After a tap that launched: a game is recorded and left by Back, a menu is walked in turn.
  void Opened(std::set<int>& reached, int menuIndex, const std::string& what, int depth) {
    // The change of scene is awaited first, because the menu just tapped may still be up and
    // ready, and the next wait would take it for the menu that the tap opened.
    ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() != menuIndex; }, 10))
        << what << " opens nothing";
    ASSERT_TRUE(FramesUntil([&] { return InGame() || MenuReady(); }, 10)) << what;
    if (InGame()) {
      // The game is recorded before Back is tapped, while Active() still names it. Active() gives
      // the scene's number, not its build index, so it matches what TableGames collects.
      reached.insert(Active());
      Frames(15);
      TapBack(true);
    } else {
      Walk(reached, what, depth + 1);
      // A failed ASSERT returns only from the function it stands in, so every caller has to look
      // for the failure and stop too.
      if (::testing::Test::HasFatalFailure()) return;
      TapBack(false);
    }
    // On success the same menu is up and ready again, which lets the loops in the callers go on to
    // their next icon or car.
    ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == menuIndex && MenuReady(); }, 20))
        << "Back from " << what;
  }

  void WalkOlder(std::set<int>& reached, const std::string& where, int depth) {
    const int here = world().activeScene().buildIndex();
    const size_t icons = world().FindObjectOfType<kivro::MenuController>()->gameTransform.size();
    for (size_t i = 0; i < icons; ++i) {
      Frames(20);
      // The controller is looked up anew in each round, since the last tap left the scene that the
      // earlier one belonged to.
      auto* menu = world().FindObjectOfType<kivro::MenuController>();
      ASSERT_NE(menu, nullptr) << where;
      engine::Transform* icon = menu->gameTransform[i].Get();
      ASSERT_NE(icon, nullptr) << where << ": icon " << i;
      Tap(icon->position(), i % 2 == 1);
      Opened(reached, here, where + ", icon " + std::to_string(i), depth);
      if (HasFatalFailure()) return;
    }
  }

  void WalkStrip(std::set<int>& reached, const std::string& where, int depth) {
    const int here = world().activeScene().buildIndex();
    // Names are kept rather than pointers, because the strip's transforms do not outlast the
    // scene, which is left and opened again for each icon.
    std::vector<std::string> icons;
    const engine::Transform& strip = *Menu()->MiddleIcon()->parent();
    for (int i = 0; i < strip.childCount(); ++i) icons.push_back(strip.GetChild(i).name());
    for (const std::string& name : icons) {
      Frames(30);
      ASSERT_TRUE(BringToMiddle(name)) << where << ": icon " << name;
      Tap(Menu()->MiddleIcon()->position());
      Opened(reached, here, where + ", icon " + name, depth);
      if (HasFatalFailure()) return;
    }
  }

  void WalkTrain(std::set<int>& reached, const std::string& where, int depth) {
    const int here = world().activeScene().buildIndex();
    std::set<std::string> cars, tapped;
    // The car named "00" is left out here and in the search below; counted on one side only, it
    // would keep the two sets from ever matching.
    for (const auto& car : Menu()->Cars())
      if (car->name() != "00") cars.insert(car->name());
    // The wheel turns one way until a run of turns finds nothing new, then the other way.
    float way = 1;
    int idle = 0;
    // A round either taps one car or turns the wheel once. The limit of 120 ends a search that
    // cannot succeed, and the comparison after the loop then shows which cars were missed.
    for (int turn = 0; turn < 120 && tapped.size() < cars.size(); ++turn) {
      ASSERT_TRUE(FramesUntil([&] { return MenuReady(); }, 5)) << where;
      Frames(10);
      engine::Transform* next = nullptr;
      for (const auto& car : Menu()->Cars()) {
        // A car is tapped only if the points two units to its left and right are both on the
        // screen. On a screen 1280 wide, edges at 30 and 190 pass, while edges at -10 and 150 do
        // not.
        const float left = Screen(Window(*car) - engine::Vec3(2, 0, 0)).x;
        const float right = Screen(Window(*car) + engine::Vec3(2, 0, 0)).x;
        if (car->name() != "00" && !tapped.contains(car->name()) && left > 0 && right < world().input.screenSize.x) {
          next = car.Get();
          break;
        }
      }
      if (next == nullptr) {
        // Eleven empty rounds in a row turn one way; the twelfth flips the direction first, so its
        // own turn already goes back. Any car found sets the count to zero again.
        if (++idle == 12) {
          way = -way;
          idle = 0;
        }
        Turn(way);
        continue;
      }
      idle = 0;
      // The name is copied before the tap, as next points into a menu that the tap leaves.
      const std::string car = next->name();
      tapped.insert(car);
      Tap(Window(*next), true);
      Opened(reached, here, where + ", car " + car, depth);
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(tapped, cars) << where << ": every car came into view and was tapped";
  }
};

struct EditionCase {
  const char* name;
  bool viaMainMenu;  // the main menu's categories lead to trains first
};

class EachEdition : public EditionTest, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(EachEdition, OpensItsMenuThenAGameAndBackLeadsToTheMenu) {
  {
    const EditionCase c = GetParam();
    edition = c.name;
    Start(std::nullopt, true);
    const int menuIndex = kivro::SceneManagerExtra::MapScene(kivro::kMainMenuScene);
    ASSERT_TRUE(OpenMainMenu(false)) << c.name << ": the first scene lets in the main menu";
    Frames(20);
    if (c.viaMainMenu) {
      TapOffered();
      // Both conditions are needed: MenuReady alone would still be true of the main menu that was
      // just tapped.
      ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() != menuIndex && MenuReady(); }, 20))
          << c.name << ": a category";
      Frames(20);
    }
    // Taken after the category has opened, so that Back is expected to lead to the category's
    // train and not to the main menu.
    const int menuScene = world().activeScene().buildIndex();
    // Stays empty for strips and older menus, which have no top car, and the check after Back is
    // then skipped.
    const std::string picked = Menu() != nullptr && Menu()->MiddleIcon() == nullptr ? TopCar()->name() : "";
    TapOffered();
    ASSERT_TRUE(FramesUntil([&] { return InGame(); }, 20)) << c.name << ": a game opens";
    Frames(30);
    ASSERT_TRUE(TapButton("Button")) << c.name << ": the back button";
    ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() == menuScene && MenuReady(); }, 20))
        << c.name << ": back in its menu";
    if (!picked.empty()) {
      Frames(60);
      EXPECT_EQ(TopCar()->name(), picked) << c.name << ": after Back the same car is on top";
    }
    EXPECT_EQ(engine::log::ErrorCount(), 0u) << c.name;
  }
}

TEST_F(EditionTest, ATapOnTheTitleGoesStraightOnToTheMainMenu) {
  Start(std::nullopt, true);
  ASSERT_EQ(world().activeScene().buildIndex(), 0);
  EXPECT_TRUE(kivro::SocialClient::Instance().IsInitialized()) << "the title starts the social client";
  Frames(15);
  ASSERT_TRUE(TapButton("Skip", true));
  EXPECT_TRUE(FramesUntil([&] { return Active() == Number(SceneId::MainMenu); }, 0.5))
      << "at once, not when the intro ends";
}

TEST_F(EditionTest, EachTrainReportsItsCategoryWhenItOpens) {
  const std::filesystem::path log = dataDir / "events.jsonl";
  std::filesystem::create_directories(dataDir);
  // The log is put in place before Start, so that it is there when the title starts the clients.
  kivro::LocalEventLog::Use(std::make_unique<kivro::LocalEventLog>(log));
  // The title starts the statistics' clients, and the main menu brings up the statistics object.
  Start(std::nullopt);
  ASSERT_TRUE(TapButton("Skip"));
  ASSERT_TRUE(FramesUntil([&] { return Active() == Number(SceneId::MainMenu); }, 2));
  Frames(5);
  kivro::SceneManagerExtra::LoadScene(Number(SceneId::ShapesMenu));
  Frames(5);
  // The log is taken out of use before its file is read, and later tests in this process do not
  // write to it.
  kivro::LocalEventLog::Use(nullptr);
  std::ifstream in(log);
  bool reported = false;
  // Both pieces must stand on the same line, so a start event and the number from some other event
  // do not add up to a report. The quotes around the number keep 157 or 570 from matching.
  for (std::string line; std::getline(in, line);)
    reported = reported || (line.find("\"game_start\"") != std::string::npos &&
                            line.find("\"Build index\":\"57\"") != std::string::npos);
  EXPECT_TRUE(reported) << "the shapes train reports itself by its number";
}

TEST_F(EditionTest, TheClassicSplashWaitsForItsPlayButton) {
  edition = "classic";
  Start(std::nullopt, true);
  // Dividing seconds by the length of a frame gives a count of frames: with frames of 1/30 second,
  // ten seconds are about 300.
  Frames(static_cast<int>(10 / kFrame));
  EXPECT_EQ(world().activeScene().buildIndex(), 0) << "the splash stays until play is pressed";
  Tap({6, -5, 0}, true);  // beside the button
  Frames(static_cast<int>(3 / kFrame));
  EXPECT_EQ(world().activeScene().buildIndex(), 0) << "a tap beside the button opens nothing";
  ASSERT_TRUE(TapButton("Play", true));
  EXPECT_TRUE(FramesUntil([&] { return Active() == Number(SceneId::OlderTapMenu) && MenuReady(); }, 5))
      << "play lets in the tap menu";
}

TEST_P(EachEdition, TapsThroughItsMenusReachEveryGameThatItsTableLists) {
  const EditionCase c = GetParam();
  edition = c.name;
  Start(std::nullopt);
  ASSERT_TRUE(OpenMainMenu(true)) << c.name << ": the first scene lets in the main menu";
  const std::set<int> games = TableGames();
  // Without this check a missing table would pass unnoticed if the walk reached nothing, as two
  // empty sets are equal.
  ASSERT_FALSE(games.empty()) << c.name;
  std::set<int> reached;
  Walk(reached, c.name);
  // The sets must match both ways: a listed game that no tap reaches fails, and so does a game
  // reached without an enabled row.
  EXPECT_EQ(reached, games) << c.name << ": the games reached by taps, and those that the table lists";
  EXPECT_EQ(engine::log::ErrorCount(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Editions, EachEdition,
                         ::testing::Values(EditionCase{"rezirarur", true}, EditionCase{"Wendor", true},
                                           EditionCase{"shapes", false}, EditionCase{"colors", false},
                                           EditionCase{"bigsmall", false}, EditionCase{"numbers", false},
                                           EditionCase{"puzzles", false}, EditionCase{"flashcards", false},
                                           EditionCase{"animalhouses", false}, EditionCase{"classic", false}),
                         [](const ::testing::TestParamInfo<EditionCase>& info) {
                           // The name becomes the last part of the test's name, so it must be
                           // unique among the cases and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
