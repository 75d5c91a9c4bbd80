// The game catalogue: a display name, a group and a kind for every game scene, category menu
// and settings button, keyed by scene number (negative for settings buttons). Statistics name
// what the child plays by it; the menus look up a tapped game's name.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace kivro {

/// Kind of a catalogue entry; the value names are also the statistics' property names.
enum class TrackType : int { SubGameName = 0, GameName = 1, Game = 2, SettingButtonName = 3 };
const char* TrackTypeName(TrackType type);

struct GameNameOfScene {
  std::string name;
  int sceneId = 0;
  std::string folderName;
  TrackType trackType = TrackType::SubGameName;
};

class GameNames : public engine::Behaviour<GameNames> {
 public:
  /// What lookups answer for a number without an entry.
  static constexpr const char* NoGameName = "No game name";

  static inline std::vector<GameNameOfScene> GamesName;
  /// Scene names of an earlier scene order, for reference; nothing reads them.
  static const std::array<const char*, 51> names;

  /// Appends the whole catalogue (it does not clear the list first).
  static void GenerateNames();
  /// The name of the first entry of that kind and number, else "No game name".
  static std::string GetGame(int buildindex, TrackType trackType);
  /// The first entry with that number, whatever its kind; an empty entry when there is none.
  static GameNameOfScene GetGameFull(int buildindex, TrackType trackType);
  /// The kind of the first entry with that number, SubGameName when none. Does not build the catalogue.
  static TrackType getTrackType(int id);

 private:
  static void EnsureBuilt();
};

/// Per-game captions by language, as an editable data asset; nothing in the system reads them.
enum class Leng : int { EN = 0, RU = 1, AM = 2 };
struct gameLengState {
  Leng leng = Leng::EN;
  std::string state;
  int size = 0;
};
struct GameLang {
  int gameScene = 0;
  engine::Color color;
  std::vector<gameLengState> gameStateName;
};
struct GamesNameObject {
  std::vector<GameLang> Games;
  GameLang GetGameOptions(int gameIndex) const;
  std::string GetGameName(Leng leng, int gameIndex) const;
};

}  // namespace kivro
