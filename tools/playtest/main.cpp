// kivro-playtest: plays real scenes without a window, on a simulated clock, by pointer events only.
// One JSON line a run; exit status 1 if any run failed.
#include <spdlog/fmt/fmt.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "fingers.h"
#include "framework/celebration.h"
#include "framework/controller_base.h"
#include "framework/hint_hand.h"
#include "looking.h"
#include "menus/screen_scroll.h"
#include "platform/display.h"
#include "players.h"
#include "scenes/all_scenes.h"
#include "sheet.h"
#include "shell/back_button.h"
#include "shell/scene_manager.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr const char* kDefaultSize = "1280x720";
/// A run that has not returned to its menu after this much game time has failed.
constexpr double kGiveUpSeconds = 900;
/// Frames played after the return, so that the menu's start runs too.
constexpr int kSettleFrames = 45;
/// Exit status for a scene number that names no built scene (the test suite counts it as skipped).
constexpr int kNoSuchScene = 77;
/// Scenes with no end to play to: a run plays them this long and passes if nothing went wrong.
constexpr std::array kEndless{scenes::SceneId::ContactForm};
constexpr double kEndlessSeconds = 40;

bool Endless(int scene) {
  return std::any_of(kEndless.begin(), kEndless.end(), [&](scenes::SceneId id) { return scenes::Number(id) == scene; });
}

struct RunResult {
  int scene = 0;
  uint64_t seed = 0;
  bool finished = false;
  int moves = 0;
  double gameSeconds = 0;
  size_t errors = 0;
  int returnedTo = -1;
  std::string seen;  // what the eyes saw go wrong, if anything
};

/// Which frames go onto the contact sheet: round starts, a drag, a hint, transitions, the celebration.
class SheetDirector {
 public:
  void Frame(engine::World& world, const playtest::Player& player, platform::Display& display, int buildIndex) {
    if (buildIndex != lastScene_) {
      lastScene_ = buildIndex;
      Due(12);
      Due(75);  // after a menu's entry has settled
      roundKey_.clear();
    }
    // A round's items are told apart by slot and generation: a new round's items often reuse the
    // slots of the last round's, which were destroyed.
    std::set<uint64_t> key;
    const auto identity = [](const engine::Ref<engine::Transform>& t) -> uint64_t {
      if (!t) return 0;
      const auto id = t->HandleId();
      return (uint64_t{id.slot} << 32) | id.generation;
    };
    for (auto* hand : world.FindObjectsOfType<kivro::HowToPlayControl>())
      for (const auto& s : hand->showingItems) key.insert(identity(s.start));
    // Games on the older hint hand give their round's items to the controller's hint driver.
    for (auto* game : world.FindObjectsOfType<kivro::SceneControllerBase>())
      for (const auto& item : game->placeObjects) key.insert(identity(item));
    if (!key.empty() && key != roundKey_) {
      roundKey_ = key;
      Due(20);
      dragShot_ = hintShot_ = false;
    }
    if (!dragShot_ && player.dragFrame() == 9) {
      dragShot_ = true;
      Due(0);
    }
    if (playtest::SceneReader::HintShowing(world)) {
      if (!hintShot_ && ++hintFrames_ == 12) {
        hintShot_ = true;
        Due(0);
      }
    } else {
      hintFrames_ = 0;
    }
    const bool party = playtest::SceneReader::Celebrating(world);
    if (party && !party_) {
      Due(30);
      Due(150);
    }
    party_ = party;
    // A menu's tap reaction, about a second after the tap that launched a game.
    const bool launched = !kivro::ScreenScroll::menuActive && !world.FindObjectsOfType<kivro::ScreenScroll>().empty();
    if (launched && !launched_) Due(36);
    launched_ = launched;
    for (auto it = due_.begin(); it != due_.end();) {
      if (--*it <= 0) {
        int w = 0, h = 0;
        const auto pixels = display.device().ReadPixels(w, h);
        if (!frames.empty()) {
          char name[16];
          std::snprintf(name, sizeof name, "%02zu.png", sheet.count() + 1);
          platform::WritePng((std::filesystem::path(frames) / name).string(), w, h, pixels);
        }
        sheet.Add(pixels, w, h);
        it = due_.erase(it);
      } else {
        ++it;
      }
    }
  }
  playtest::ContactSheet sheet;
  /// Where each frame of the sheet is also written whole, as 01.png, 02.png...; none when empty.
  std::string frames;

 private:
  void Due(int frames) { due_.push_back(frames); }
  std::vector<int> due_;
  int lastScene_ = -2;
  std::set<uint64_t> roundKey_;
  bool dragShot_ = false, hintShot_ = false, party_ = false, launched_ = false;
  int hintFrames_ = 0;
};

/// Trouble a run can add: uneven frame times, and a tap on the back button at a random moment
/// (in a drag, a transition or the celebration), after which the run ends in the menu.
struct Trouble {
  bool uneven = false;
  bool back = false;
};

/// Taps the back button at its moment: a random time in the first minute, or early in the
/// celebration if that comes first. With a mouse it waits until the mouse is free.
class BackTapper {
 public:
  BackTapper(engine::World& world, bool touch, uint64_t seed)
      : world_(world), finger_(world.input, touch, touch ? 9 : 0), touch_(touch), random_(seed ^ 0xbac4u) {
    at_ = random_.Range(0.5f, 60.0f);
  }
  /// Called once a frame before the world steps; true once the tap is done.
  bool Step(const playtest::Player& player, bool celebrating) {
    if (done_) return true;
    const auto now = static_cast<float>(world_.time.time);
    if (celebrating && !celebrationSeen_) {
      celebrationSeen_ = true;
      at_ = std::min(at_, now + random_.Range(0.0f, 2.0f));
    }
    if (finger_.down()) {
      finger_.Release();
      done_ = true;
      return true;
    }
    if (now < at_ || (!touch_ && player.dragging())) return false;
    auto* service = kivro::BackButtonController::instance.Get();
    auto* rect = service ? service->rectTransform.Get() : nullptr;
    if (rect == nullptr || !rect->object().activeInHierarchy()) return false;
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    finger_.Press((min + max) * 0.5f);
    return false;
  }

 private:
  engine::World& world_;
  playtest::Finger finger_;
  bool touch_;
  engine::Random random_;
  float at_ = 0;
  bool celebrationSeen_ = false;
  bool done_ = false;
};

RunResult PlayOnce(const app::Options& base, int scene, uint64_t seed, bool wild, const std::string& sheets,
                   bool frames, Trouble trouble) {
  RunResult r;
  r.scene = scene;
  r.seed = seed;
  app::Options options = base;
  options.scene = scene;
  options.seed = seed;
  options.drawing = !sheets.empty();
  options.headless = true;
  options.silent = true;
  engine::log::ResetErrorCount();
  app::Runtime runtime(options);
  engine::World& world = runtime.world();
  runtime.Start();
  playtest::Player player(world, options.touch, seed, wild);
  SheetDirector director;
  if (frames && !sheets.empty()) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "%02d", scene);
    director.frames = (std::filesystem::path(sheets) / "frames" / folder).string();
    std::filesystem::create_directories(director.frames);
  }
  const int gameIndex = kivro::SceneManagerExtra::MapScene(scene);
  kivro::SceneControllerBase::rightMoves = 0;
  // A game must reach its celebration before its return counts: Back alone is no finish.
  bool celebrationExpected = false;
  for (engine::Object* root : world.activeScene().roots())
    celebrationExpected = celebrationExpected || !root->GetAllInChildren<kivro::PartyPostAction>(true).empty();
  bool celebrated = false;
  int settle = -1;
  engine::Random frameTimes(seed ^ 0xf7a3u);
  std::optional<BackTapper> back;
  if (trouble.back) back.emplace(world, options.touch, seed);
  bool backTapped = false;
  playtest::Eyes eyes;
  const bool endless = Endless(scene);
  while (world.time.time < (endless ? kEndlessSeconds : kGiveUpSeconds)) {
    player.Step();
    if (back && world.activeScene().buildIndex() == gameIndex)
      backTapped = back->Step(player, playtest::SceneReader::Celebrating(world)) || backTapped;
    // Uneven: anything from a fast display to a stalling one, clamped by the world as usual.
    const double seconds = trouble.uneven ? frameTimes.Range(1.0f / 90.0f, 1.0f / 6.0f) : kFrame;
    if (!runtime.Frame(seconds)) break;
    player.Watch();
    const int active = world.activeScene().buildIndex();
    if (active == gameIndex && r.seen.empty())
      if (auto fault = eyes.Look(world, player)) r.seen = fmt::format("at {:.1f} s: {}", world.time.time, *fault);
    celebrated = celebrated || (active == gameIndex && playtest::SceneReader::Celebrating(world));
    if (runtime.display() && !director.sheet.full()) director.Frame(world, player, *runtime.display(), active);
    if (settle < 0 && active != gameIndex && active >= 0) {
      r.returnedTo = kivro::SceneManagerExtra::GetOldIndex(active);
      settle = kSettleFrames;
    }
    if (settle > 0) {
      --settle;
      if (settle == 0) break;
    }
  }
  r.moves = kivro::SceneControllerBase::rightMoves;
  r.gameSeconds = world.time.time;
  r.errors = engine::log::ErrorCount();
  // After Back the run ends in the menu without a celebration.
  r.finished = r.returnedTo >= 0 && r.errors == 0 && (celebrated || !celebrationExpected || backTapped);
  if (endless) r.finished = r.errors == 0;
  if (!r.seen.empty()) r.finished = false;
  if (!sheets.empty()) {
    std::filesystem::create_directories(sheets);
    char name[16];
    std::snprintf(name, sizeof name, "%02d.png", scene);
    director.sheet.Write((std::filesystem::path(sheets) / name).string());
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Plays Kivro's scenes by pointer events alone and reports each run as a JSON line.", "kivro-playtest"};
  std::string scene, player = "careful", size = kDefaultSize, sheets;
  app::Options options;
  uint64_t seed = 1;
  int runs = 1;
  cli.add_option("--scene", scene, "Scene number, or all")->required();
  cli.add_option("--edition", options.edition, "Edition");
  cli.add_option("--player", player, "careful or wild")->check(CLI::IsMember({"careful", "wild"}));
  cli.add_option("--seed", seed, "First seed");
  cli.add_option("--runs", runs, "Runs, one seed each")->check(CLI::PositiveNumber);
  cli.add_option("--size", size, "Screen size in pixels, WxH");
  cli.add_flag("--touch", options.touch, "Play by touch as on a phone");
  cli.add_option("--sheets", sheets, "Write a contact sheet NN.png a scene into this folder");
  bool frames = false;
  cli.add_flag("--frames", frames, "With --sheets, also write each frame of a sheet whole, into frames/NN/ beside it");
  cli.add_flag("--verbose", options.verbose, "Trace to the log");
  Trouble trouble;
  cli.add_flag("--uneven", trouble.uneven, "Uneven frame times, from 1/90 to 1/6 of a second");
  cli.add_flag("--back", trouble.back, "Tap the back button at a random moment; the run ends in the menu");
  CLI11_PARSE(cli, argc, argv);

  std::smatch m;
  static const std::regex wxh(R"((\d{2,5})x(\d{2,5}))");
  if (!std::regex_match(size, m, wxh)) {
    std::fprintf(stderr, "kivro-playtest: --size wants WxH, not '%s'\n", size.c_str());
    return 2;
  }
  options.width = std::stoi(m[1]);
  options.height = std::stoi(m[2]);
  const auto temp = std::filesystem::temp_directory_path() / ("kivro-playtest-" + std::to_string(::getpid()));
  options.dataDir = temp;

  std::vector<int> scenes;
  if (scene == "all") {
    for (const auto& e : scenes::AllScenes())
      if (e.id != scenes::SceneId::Title) scenes.push_back(scenes::Number(e.id));
  } else {
    try {
      scenes.push_back(std::stoi(scene));
    } catch (const std::exception&) {
      std::fprintf(stderr, "kivro-playtest: --scene wants a number or all, not '%s'\n", scene.c_str());
      return 2;
    }
    if (!scenes::FindScene(scenes.back())) {
      std::fprintf(stderr, "kivro-playtest: no scene %s\n", scene.c_str());
      return kNoSuchScene;
    }
  }

  bool allFinished = true;
  for (int s : scenes)
    for (int k = 0; k < runs; ++k) {
      const uint64_t runSeed = seed + static_cast<uint64_t>(k);
      RunResult r;
      try {
        r = PlayOnce(options, s, runSeed, player == "wild", sheets, frames, trouble);
      } catch (const app::StartError& e) {
        std::fprintf(stderr, "kivro-playtest: %s\n", e.what());
        return 2;
      }
      nlohmann::ordered_json line{{"scene", r.scene},
                                  {"seed", r.seed},
                                  {"finished", r.finished},
                                  {"moves", r.moves},
                                  {"game_seconds", std::round(r.gameSeconds * 10) / 10},
                                  {"errors", r.errors},
                                  {"returned_to", r.returnedTo}};
      std::printf("%s\n", line.dump().c_str());
      std::fflush(stdout);
      if (!r.finished) {
        allFinished = false;
        if (!r.seen.empty()) std::fprintf(stderr, "kivro-playtest: scene %d, seen %s\n", s, r.seen.c_str());
        std::string replay = fmt::format("--scene {} --seed {} --player {}", s, runSeed, player);
        replay += " --edition " + options.edition;
        if (size != kDefaultSize) replay += " --size " + size;
        if (options.touch) replay += " --touch";
        if (trouble.uneven) replay += " --uneven";
        if (trouble.back) replay += " --back";
        std::fprintf(stderr, "kivro-playtest: scene %d failed; replay with %s\n", s, replay.c_str());
      }
    }
  std::error_code ec;
  std::filesystem::remove_all(temp, ec);
  return allFinished ? 0 : 1;
}
