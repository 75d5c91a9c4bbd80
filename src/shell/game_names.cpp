/*
 * Builds the catalogue of scenes, menus and settings buttons in one static list and answers
 * lookups by scanning it from the front. GetGame and GetGameFull fill the list on first use
 * through EnsureBuilt, while getTrackType reads it as it stands. Since a scan stops at its first
 * match, the order in which GenerateNames appends its groups decides which of several equal
 * numbers is found. The per-language captions of GamesNameObject are searched in the same way but
 * come from that object's own data.
 */
#include "shell/game_names.h"

#include <initializer_list>
#include <utility>

namespace kivro {

namespace {

using Rows = std::initializer_list<std::pair<const char*, int>>;

// Each row gets the same group and kind, and goes to the end of the shared list, behind all rows
// that are already there.
void Append(const char* group, TrackType type, Rows rows) {
  for (const auto& [name, scene] : rows) GameNames::GamesName.push_back({name, scene, group, type});
}

}  // namespace

const char* TrackTypeName(TrackType type) {
  switch (type) {
    case TrackType::SubGameName:
      return "SubGameName";
    case TrackType::GameName:
      return "GameName";
    case TrackType::Game:
      return "Game";
    case TrackType::SettingButtonName:
      return "SettingButtonName";
  }
  // An enum class can hold a number outside its named values, for instance after a cast from
  // stored data. Such a value leaves the switch without a match and gets this name.
  return "SubGameName";
}

// The numbers here differ from those of the catalogue below: "FruitBasket" stands at index 11,
// while the catalogue has "Fruit basket" at scene 6. An index into this array therefore must not
// be used as a scene number. The array's length is part of its type, so adding a name means
// changing the declaration too.
const std::array<const char*, 51> GameNames::names = {"SplashScreen",
                                                      "Shapes_and_colors_Menu",
                                                      "ParyScreen",
                                                      "GeometricalObjects",
                                                      "MatchingObjects",
                                                      "MatchingColors",
                                                      "Barbecue",
                                                      "BigSmall",
                                                      "Space",
                                                      "Pizza",
                                                      "SummerWinter",
                                                      "FruitBasket",
                                                      "Color_pen",
                                                      "FoodMenu",
                                                      "Number_Matching",
                                                      "color_clock",
                                                      "AnimalHome",
                                                      "Buildings",
                                                      "__________",
                                                      "Puzzle_Menu",
                                                      "Animals",
                                                      "Birds",
                                                      "Numbers",
                                                      "Puzzle_Space",
                                                      "Toys",
                                                      "Vehicles",
                                                      "Underwater",
                                                      "Sweets",
                                                      "Professions",
                                                      "Playground",
                                                      "Underwater_Menu",
                                                      "Find_Number",
                                                      "Missing_Numbers",
                                                      "Number_Box",
                                                      "Number_Matching",
                                                      "Submarine",
                                                      "ShipBUilding",
                                                      "UnderwaterBigSmall",
                                                      "Bubbles",
                                                      "SameNumber",
                                                      "FishMaching",
                                                      "MinManu",
                                                      "BeeFish",
                                                      "CatBird",
                                                      "DogFrog",
                                                      "DolphinMonkey",
                                                      "ParrotSeal",
                                                      "PenguinOwl",
                                                      "SpiderChicken",
                                                      "SqyirrelHippo",
                                                      "AnimalHome_Menu"};

// The scene number identifies a row, not its caption: "Shapes" names scenes 2, 59 and 44 as well
// as menu 57. No row is given the kind Game, so GetGame finds nothing when asked for that kind.
void GameNames::GenerateNames() {
  constexpr auto Sub = TrackType::SubGameName;
  Append("Shapes", Sub, {{"Shapes", 2}, {"Robots", 58}, {"Forms", 61}, {"Pizza", 5}, {"Shapes", 59}, {"Vehicles", 60}});
  Append("Colors", Sub,
         {{"Park", 55},
          {"Sea Adventures", 56},
          {"Ice - cream shop", 53},
          {"Fruit basket", 6},
          {"Airplane", 3},
          {"Matching Colors 1", 54},
          {"Matching Colors 2", 52}});
  Append("Flashcards", Sub,
         {{"Space", 73},
          {"Animals", 42},
          {"Vegetable", 49},
          {"Food", 48},
          {"Shapes", 44},
          {"Musical Instruments", 45},
          {"Vehicles", 47},
          {"Toys", 46},
          {"Fruits", 41},
          {"Colors", 43}});
  Append(
      "Big-Small", Sub,
      {{"Good Night", 4}, {"Sandwich", 65}, {"School", 66}, {"Food Menu", 7}, {"Vehicles", 63}, {"Swimming Pool", 64}});
  Append("Puzzles", Sub,
         {{"Animals", 10},
          {"Birds", 11},
          {"Vehicles", 15},
          {"Dino", 70},
          {"Professions", 18},
          {"Underwater", 16},
          {"Space", 13},
          {"6 Pieces", 67},
          {"8 Pieces", 68},
          {"10 Pieces", 69}});
  Append("Numbers", Sub,
         {{"Number Matching", 24},
          {"Ship Building", 26},
          {"Same Number", 29},
          {"Bubbles", 28},
          {"Matching Fishes", 30},
          {"Missing Number", 22},
          {"Big Small", 27},
          {"Number Shade", 25},
          {"Find Number", 21},
          {"Number Box", 23}});
  // The named list keeps its backing array alive until the function ends, so it can be passed to
  // Append more than once.
  const Rows houses = {{"Monkey Dolphin", 35}, {"Parrot Seal", 36}, {"Spider Chicken", 38}, {"Squirrel Hippo", 39},
                       {"Dog Frog", 34},       {"Kitty Bird", 33},  {"Fish Bee", 32},       {"Owl Penguin", 37}};
  Append("Animal Houses", Sub, houses);
  Append("Animal Houses", Sub, houses);
  Append("Menu", TrackType::GameName,
         {{"Puzzle", 9},
          {"Shapes", 57},
          {"Colors", 51},
          {"FlashCards", 50},
          {"Numbers", 20},
          {"Animal Houses", 40},
          {"Big-Small", 62}});
  // Negative numbers keep the settings buttons apart from the scenes. The number -5 has no row, so
  // a lookup for it gets the answer for an unknown number.
  Append("Settings", TrackType::SettingButtonName,
         {{"With Pronunciation", -1}, {"Contact us", -2}, {"Rate us", -3}, {"Languages", -4}, {"Close(X) Button", -6}});
}

// An empty list is the sign that nothing has been built. Clearing GamesName makes the next lookup
// build it again, whereas calling GenerateNames on a filled list adds every row a second time.
void GameNames::EnsureBuilt() {
  if (GamesName.empty()) GenerateNames();
}

// Number and kind must both match. Scene 9 is a menu, so asking for it as GameName gives "Puzzle",
// but asking for it as SubGameName gives "No game name".
std::string GameNames::GetGame(int buildindex, TrackType trackType) {
  EnsureBuilt();
  for (const auto& row : GamesName)
    if (row.trackType == trackType && row.sceneId == buildindex) return row.name;
  return NoGameName;
}

// The kind passed in has no influence on the result: number 20 returns the "Numbers" menu row,
// whose own trackType is GameName, even when SubGameName was asked for. A miss has an empty name,
// which is how a caller can tell it from a found row.
GameNameOfScene GameNames::GetGameFull(int buildindex, TrackType trackType) {
  EnsureBuilt();
  for (const auto& row : GamesName)
    if (row.sceneId == buildindex) return row;
  return {};
}

// The answer depends on what ran before. Until some other call has built the list, menu 40 is
// reported as SubGameName; afterwards it is GameName.
TrackType GameNames::getTrackType(int id) {
  for (const auto& row : GamesName)
    if (row.sceneId == id) return row.trackType;
  return TrackType::SubGameName;
}

// A miss returns a default entry whose gameScene is 0, so a caller that may ask for scene 0 has to
// look at gameStateName to tell the two apart.
GameLang GamesNameObject::GetGameOptions(int gameIndex) const {
  for (const auto& game : Games)
    if (game.gameScene == gameIndex) return game;
  return {};
}

// An unknown game, the index -1 and a missing language all give an empty string. The first game
// with the number settles the result: if it lacks the language, later entries with the same number
// are not searched.
std::string GamesNameObject::GetGameName(Leng leng, int gameIndex) const {
  if (gameIndex == -1) return {};
  for (const auto& game : Games) {
    if (game.gameScene != gameIndex) continue;
    for (const auto& state : game.gameStateName)
      if (state.leng == leng) return state.state;
    return {};
  }
  return {};
}

}  // namespace kivro
