// kivro-bench: plays each scene on the real renderer (offscreen, at a fixed size) and prints its
// load time, frame and script times, the CPU a frame costs at rest and in play, draw calls, the time
// Back takes and its peak memory, beside a floor measured in the same run: a bare frame of one
// backdrop and 40 sprites. Each scene then rests in a real window, when there is a display, for the
// share of a core it holds there. Three tours of all scenes show whether memory or objects grow.
// Targets missed are named on each line.
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runtime.h"
#include "engine/handle.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/widgets.h"
#include "measure.h"
#include "platform/display.h"
#include "platform/gl_device.h"
#include "players.h"
#include "scenes/all_scenes.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/stage.h"
#include "shell/back_button.h"
#include "shell/scene_manager.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr int kFloorIndex = 9000;
constexpr int kFloorSprites = 40;
constexpr int kLoadGiveUpFrames = 300;

// Targets, as multiples of the floor frame or absolute.
constexpr double kMedianTimesFloor = 2;
constexpr double kP99TimesFloor = 4;
constexpr double kScriptMs = 0.3;
constexpr double kSwitchMs = 50;
constexpr double kBackMs = 150;
constexpr double kFirstPictureExtraMs = 200;
// Memory in MB, millions of bytes (190 MB is 181 MiB); the baked content in MiB.
constexpr double kPeakMB = 190;
constexpr double kContentMiB = 60;
// Shares of one core at 30 frames a second: at rest (nothing touched, only ambient motion) and
// in careful play.
constexpr double kRestCoreShare = 0.35;
constexpr double kPlayCoreShare = 1.0;
// Frames a scene rests, untouched, for its CPU at rest; the first few settle its arrival.
constexpr int kRestSettleFrames = 15;
constexpr int kRestFrames = 150;
// Real seconds a scene settles in a real window before its CPU is taken over the next seconds.
constexpr double kWindowSettleSeconds = 2;
// Memory may wander this much between tours as the allocator reuses its pages.
constexpr double kTourGrowthMB = 1;
// The value a child gives for a measurement that does not apply to its scene.
constexpr double kNotApplicable = -2;
constexpr const char* kBackNotApplicable =
    "back ms is n/a in scenes that offer no Back: the main menu, which is the top, and the title and the "
    "intros, which go on to the main menu by themselves.";

/// One backdrop and 40 sprites, nothing else: what any scene costs at least.
void BuildFloor(engine::Scene& scene) {
  scenes::Stage stage(scene);
  scenes::kit::Camera(stage);
  scenes::kit::Backdrop(stage, "meadow");
  for (int i = 0; i < kFloorSprites; ++i) {
    const int column = i % 10, row = i / 10;
    stage.Picture(
        "kit/balloon-red",
        {.at = {-10.0f + static_cast<float>(column) * 2.2f, -4.5f + static_cast<float>(row) * 3.0f}, .order = i});
  }
}

struct Frames {
  std::vector<double> total, scripts, cpu;  // seconds; cpu: the whole process's, all threads
  std::vector<int> draws;
  double MedianMs() const { return bench::Percentile(total, 0.5) * 1000; }
  double P99Ms() const { return bench::Percentile(total, 0.99) * 1000; }
  /// CPU milliseconds a frame, the mean: what the frames cost together, spread evenly.
  double CpuMs() const {
    double sum = 0;
    for (double c : cpu) sum += c;
    return cpu.empty() ? 0 : sum / static_cast<double>(cpu.size()) * 1000;
  }
  void PopBack() {
    total.pop_back();
    scripts.pop_back();
    draws.pop_back();
    cpu.pop_back();
  }
};

/// CPU milliseconds a frame that hold `share` of one core at 30 frames a second.
double CpuBudgetMs(double share) { return share * kFrame * 1000; }

class Bench {
 public:
  explicit Bench(app::Runtime& runtime)
      : runtime_(runtime),
        world_(runtime.world()),
        device_(dynamic_cast<platform::GlDevice*>(&runtime.display()->device())),
        render_(world_.GetSystem<engine::RenderSystem>()) {}

  /// One frame, waited for until the device has drawn it; its real seconds. `whole` draws all of
  /// the screen, as if everything had changed. While the screen
  /// still shows the previous scene, the new one's pictures arrive from the loading threads over
  /// real time: such a frame then lasts its full 1/30 s, as in the program's own frame loop.
  double Frame(Frames* into = nullptr, bool whole = false) {
    if (whole && device_) device_->Invalidate();
    const bench::Stopwatch watch;
    const double cpuBefore = bench::ProcessCpuSeconds();
    runtime_.Frame(kFrame);
    if (device_) device_->Finish();
    const double seconds = watch.Seconds();
    const double cpu = bench::ProcessCpuSeconds() - cpuBefore;
    if (render_ != nullptr && render_->showsEarlierScene() && seconds < kFrame)
      std::this_thread::sleep_for(std::chrono::duration<double>(kFrame - seconds));
    if (into) {
      into->total.push_back(seconds);
      into->scripts.push_back(world_.lastFrame.scripts);
      into->draws.push_back(device_ ? device_->lastDrawCalls() : 0);
      into->cpu.push_back(cpu);
    }
    return seconds;
  }

  /// Lets the active scene run untouched: a few frames to settle, then `frames` measured. A scene
  /// that goes on to another by itself (an intro) is measured until it does, and not in the next.
  Frames Rest(int frames) {
    const int index = Active();
    Frames rest;
    for (int i = 0; i < kRestSettleFrames && Active() == index; ++i) Frame();
    for (int i = 0; i < frames && Active() == index; ++i) {
      Frame(&rest);
      if (Active() != index) rest.PopBack();  // the hand-over frame belongs to the next scene
    }
    return rest;
  }

  int Active() const { return world_.activeScene().buildIndex(); }

  /// Whether the active scene is on the screen: everything it asked for is on the device, and the
  /// last frame drew it rather than keeping the previous scene's picture up.
  bool Shown() const {
    return engine::Resources::Tracker().Progress(world_.activeScene()) >= 1.0f &&
           !(render_ != nullptr && render_->showsEarlierScene());
  }

  /// Whether the active scene offers Back: every scene but the edition's main menu and the title
  /// and intro scenes, which go on to the main menu by themselves (see kBackNotApplicable).
  static bool OffersBack() {
    const auto tagged = engine::World::Current().FindAllWithTag("SceneType");
    const std::string kind = tagged.empty() ? "" : tagged.back()->name.substr(0, tagged.back()->name.find('_'));
    return kind != "Title" && !kivro::SceneManagerExtra::isMainScene();
  }

  /// Frames until `index` is active and everything it asked for is on the device; milliseconds.
  std::optional<double> WaitFor(int index, const bench::Stopwatch& since) {
    for (int i = 0; i < kLoadGiveUpFrames; ++i) {
      Frame();
      if (Active() == index && Shown()) return since.Milliseconds();
    }
    return std::nullopt;
  }

  std::optional<double> Load(int sceneNumber) {
    const bench::Stopwatch watch;
    kivro::SceneManagerExtra::LoadScene(sceneNumber);
    return WaitFor(kivro::SceneManagerExtra::MapScene(sceneNumber), watch);
  }

  /// Plays the active scene carefully for up to `maxFrames`, or until it hands over to another
  /// scene; the worst frame from the one before that hand-over until the next scene is shown, and
  /// the one after, goes to `switchMs`.
  Frames Play(int maxFrames, uint64_t seed, std::optional<double>& switchMs) {
    Frames frames;
    const int index = Active();
    playtest::Player player(world_, false, seed, false);
    for (int i = 0; i < maxFrames; ++i) {
      player.Step();
      const double before = frames.total.empty() ? 0 : frames.total.back();
      Frame(&frames);
      if (Active() != index) {
        double worst = std::max(before, frames.total.back());
        for (int k = 0; k < kLoadGiveUpFrames && !Shown(); ++k) worst = std::max(worst, Frame());
        worst = std::max(worst, Frame());
        switchMs = worst * 1000;
        frames.PopBack();  // the hand-over frame belongs to the switch, not to the scene
        break;
      }
    }
    return frames;
  }

  /// Presses the scene's back button; milliseconds until its parent is up and drawn.
  std::optional<double> Back() {
    const int index = Active();
    engine::Button* button = nullptr;
    if (auto* back = kivro::BackButtonController::instance.Get())
      if (auto* rect = back->rectTransform.Get()) button = rect->object().Get<engine::Button>();
    if (!button) return std::nullopt;
    const bench::Stopwatch watch;
    button->Click();
    for (int i = 0; i < kLoadGiveUpFrames; ++i) {
      Frame();
      if (Active() != index && Shown()) return watch.Milliseconds();
    }
    return std::nullopt;
  }

 private:
  app::Runtime& runtime_;
  engine::World& world_;
  platform::GlDevice* device_;
  const engine::RenderSystem* render_;
};

/// Runs `phase` in a child process and returns the numbers it gave, or nothing when it failed.
std::optional<std::vector<double>> InChild(const std::function<std::vector<double>()>& phase) {
  std::fflush(stdout);
  std::array<int, 2> pipeEnds{};
  if (::pipe(pipeEnds.data()) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipeEnds[0]);
    int status = 0;
    try {
      std::string text;
      for (double v : phase()) text += std::to_string(v) + " ";
      if (::write(pipeEnds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) status = 3;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kivro-bench: %s\n", e.what());
      status = 2;
    }
    ::close(pipeEnds[1]);
    std::fflush(stderr);
    ::_exit(status);
  }
  ::close(pipeEnds[1]);
  std::string text;
  std::array<char, 4096> buffer{};
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0;)
    text.append(buffer.data(), static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::vector<double> values;
  std::istringstream in(text);
  for (double v; in >> v;) values.push_back(v);
  return values;
}

std::string Ms(const std::optional<double>& v) {
  if (!v) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *v);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Measures Kivro's scenes on the real renderer beside a bare floor frame.", "kivro-bench"};
  cli.footer(kBackNotApplicable);
  std::string scene = "all", size = "1280x720";
  app::Options options;
  int playFrames = 900, tours = 3, tourFrames = 60;
  double windowSeconds = 6;
  cli.add_option("--scene", scene, "Scene number, or all")->capture_default_str();
  cli.add_option("--edition", options.edition, "Edition")->capture_default_str();
  cli.add_option("--size", size, "Screen size in pixels, WxH")->capture_default_str();
  cli.add_option("--frames", playFrames, "Frames of careful play measured a scene")->capture_default_str();
  cli.add_option("--tours", tours, "Tours of all scenes for memory growth (0: none)")->capture_default_str();
  cli.add_option("--window-seconds", windowSeconds,
                 "Seconds each scene rests in a real window for its CPU there (0: none; needs DISPLAY)")
      ->capture_default_str();
  bool toursOnly = false;
  cli.add_flag("--tours-only", toursOnly, "Only the tours, without measuring each scene");
  CLI11_PARSE(cli, argc, argv);

  std::smatch m;
  static const std::regex wxh(R"((\d{2,5})x(\d{2,5}))");
  if (!std::regex_match(size, m, wxh)) {
    std::fprintf(stderr, "kivro-bench: --size wants WxH, not '%s'\n", size.c_str());
    return 2;
  }
  options.width = std::stoi(m[1]);
  options.height = std::stoi(m[2]);
  options.headless = true;
  options.silent = true;
  const auto temp = std::filesystem::temp_directory_path() / ("kivro-bench-" + std::to_string(::getpid()));
  options.dataDir = temp;

  std::vector<int> scenes;
  for (const auto& e : scenes::AllScenes())
    if (e.id != scenes::SceneId::Title && (scene == "all" || scene == std::to_string(scenes::Number(e.id))))
      scenes.push_back(scenes::Number(e.id));
  if (scenes.empty()) {
    std::fprintf(stderr, "kivro-bench: no scene %s\n", scene.c_str());
    return 2;
  }

  // Each measurement runs in a fresh process of its own, so that its memory and caches are its own.
  const auto opt = [](double v) { return v < 0 ? std::nullopt : std::optional<double>(v); };
  const auto bare = InChild([&] {
    const bench::Stopwatch watch;
    platform::DisplayOptions d{.width = options.width, .height = options.height, .headless = true};
    platform::Display display(d);
    engine::DrawList empty;
    display.device().Render(empty, engine::Mat4(1.0f), {1, 1, 1, 1}, true);
    if (auto* gl = dynamic_cast<platform::GlDevice*>(&display.device())) gl->Finish();
    return std::vector<double>{watch.Milliseconds()};
  });
  // The program's first picture: start-up, the title, everything it asked for drawn.
  const auto first = InChild([&] {
    const bench::Stopwatch watch;
    app::Runtime runtime(options);
    runtime.Start();
    Bench b(runtime);
    return std::vector<double>{b.WaitFor(runtime.world().activeScene().buildIndex(), watch).value_or(-1)};
  });
  const auto floor = InChild([&] {
    app::Runtime runtime(options);
    runtime.world().RegisterScene(kFloorIndex, "floor", BuildFloor);
    runtime.world().LoadScene(kFloorIndex);
    Bench b(runtime);
    b.WaitFor(kFloorIndex, bench::Stopwatch());
    Frames frames;
    // The floor is a frame drawn whole, which is what a frame costs at most; it shows little else
    // at rest, where nothing of it changes.
    for (int i = 0; i < 30; ++i) b.Frame(nullptr, true);
    for (int i = 0; i < 300; ++i) b.Frame(&frames, true);
    const Frames rest = b.Rest(kRestFrames);
    return std::vector<double>{frames.MedianMs(),
                               frames.P99Ms(),
                               static_cast<double>(frames.draws.back()),
                               bench::PeakMemory(),
                               bench::FolderBytes(engine::Resources::Root()) / (1024.0 * 1024.0),
                               frames.CpuMs(),
                               rest.CpuMs()};
  });
  if (!bare || !first || !floor) return 2;
  const double floorMs = (*floor)[0];
  std::printf(
      "floor: one backdrop and %d sprites at %s: frame %.2f ms median, %.2f ms p99, %.0f draws, %.0f MB peak;\n"
      "       CPU a frame (all threads) %.2f ms drawn whole, %.2f ms at rest\n",
      kFloorSprites, size.c_str(), floorMs, (*floor)[1], (*floor)[2], (*floor)[3], (*floor)[5], (*floor)[6]);
  const std::optional<double> firstMs = opt((*first)[0]);
  std::printf("first picture: %s ms (a bare GL window: %.1f ms)%s\n", Ms(firstMs).c_str(), (*bare)[0],
              firstMs && *firstMs <= (*bare)[0] + kFirstPictureExtraMs ? "" : "  MISSED");
  const double contentMiB = (*floor)[4];
  std::printf("baked content: %.1f MiB%s\n\n", contentMiB, contentMiB < kContentMiB ? "" : "  MISSED");

  if (!toursOnly)
    std::printf("%-5s %-22s %8s %8s %8s %8s %8s %8s %8s %8s %6s %8s %8s %8s  %s\n", "scene", "name", "load ms", "frame",
                "p99", "rest", "rest cpu", "play cpu", "script", "p99", "draws", "switch", "back ms", "peak MB",
                "missed");
  int missedScenes = 0;
  for (int s : scenes) {
    if (toursOnly) break;
    const auto r = InChild([&] {
      app::Options o = options;
      o.scene = s;
      app::Runtime runtime(o);
      runtime.Start();
      Bench b(runtime);
      std::optional<double> switchMs;
      const std::optional<double> load = b.WaitFor(kivro::SceneManagerExtra::MapScene(s), bench::Stopwatch());
      const Frames rest = load ? b.Rest(kRestFrames) : Frames{};
      // A scene that went on by itself while it rested starts again for its play.
      const bool up = load && (b.Active() == kivro::SceneManagerExtra::MapScene(s) || b.Load(s));
      const Frames play = up ? b.Play(playFrames, 1, switchMs) : Frames{};
      std::optional<double> back;
      if (b.Load(s)) {
        if (Bench::OffersBack()) {
          for (int i = 0; i < 45; ++i) b.Frame();
          back = b.Back();
        } else {
          back = kNotApplicable;
        }
      }
      // A second load, from another scene as a menu would, is the load that counts.
      std::optional<double> again = b.Load(s);
      std::vector<double> draws(play.draws.begin(), play.draws.end());
      return std::vector<double>{again.value_or(-1),
                                 play.MedianMs(),
                                 play.P99Ms(),
                                 bench::Percentile(play.scripts, 0.5) * 1000,
                                 bench::Percentile(play.scripts, 0.99) * 1000,
                                 bench::Percentile(draws, 0.5),
                                 switchMs.value_or(-1),
                                 back.value_or(-1),
                                 bench::PeakMemory(),
                                 rest.MedianMs(),
                                 rest.CpuMs(),
                                 play.CpuMs()};
    });
    const scenes::SceneEntry* entry = scenes::FindScene(s);
    if (!r) {
      ++missedScenes;
      std::printf("%-5d %-22.22s failed to run\n", s, entry ? entry->name.c_str() : "?");
      continue;
    }
    const auto& v = *r;
    const bool backApplies = v[7] != kNotApplicable;
    const std::optional<double> load = opt(v[0]), switchMs = opt(v[6]), back = opt(v[7]);
    std::string missed;
    const auto miss = [&missed](bool failed, const char* what) {
      if (failed) missed += std::string(missed.empty() ? "" : ", ") + what;
    };
    miss(!load, "no load");
    miss(v[1] > kMedianTimesFloor * floorMs, "frame");
    miss(v[2] > kP99TimesFloor * floorMs, "p99");
    miss(v[3] > kScriptMs, "script");
    miss(switchMs && *switchMs > kSwitchMs, "switch");
    miss(backApplies && (!back || *back > kBackMs), "back");
    miss(v[8] > kPeakMB, "memory");
    miss(v[10] > CpuBudgetMs(kRestCoreShare), "rest cpu");
    miss(v[11] > CpuBudgetMs(kPlayCoreShare), "play cpu");
    if (!missed.empty()) ++missedScenes;
    std::printf("%-5d %-22.22s %8s %8.2f %8.2f %8.2f %8.2f %8.2f %8.3f %8.3f %6.0f %8s %8s %8.0f  %s\n", s,
                entry ? entry->name.c_str() : "?", Ms(load).c_str(), v[1], v[2], v[9], v[10], v[11], v[3], v[4], v[5],
                Ms(switchMs).c_str(), backApplies ? Ms(back).c_str() : "n/a", v[8], missed.c_str());
    std::fflush(stdout);
  }
  if (!toursOnly)
    std::printf(
        "\n%d of %zu scenes missed a target (frame %.0fx and p99 %.0fx the floor's median, scripts %.1f ms, "
        "switch %.0f ms, back %.0f ms, peak %.0f MB, CPU a frame %.1f ms at rest and %.1f ms in play)\n",
        missedScenes, scenes.size(), kMedianTimesFloor, kP99TimesFloor, kScriptMs, kSwitchMs, kBackMs, kPeakMB,
        CpuBudgetMs(kRestCoreShare), CpuBudgetMs(kPlayCoreShare));

  // Each scene, and the floor, at rest in a real window at the program's own pace: the share of
  // one core the whole process holds, all threads, the window's presenting included.
  const char* x = std::getenv("DISPLAY");
  if (!toursOnly && windowSeconds > 0 && (x == nullptr || *x == '\0'))
    std::printf("\nreal window: not measured (no DISPLAY)\n");
  if (!toursOnly && windowSeconds > 0 && x != nullptr && *x != '\0') {
    std::printf("\nreal window %s at rest, %.0f s a scene after %.0f s to settle, %% of one core (target %.0f%%):\n",
                size.c_str(), windowSeconds, kWindowSettleSeconds, kRestCoreShare * 100);
    int missedWindow = 0;
    std::vector<int> rested{kFloorIndex};
    rested.insert(rested.end(), scenes.begin(), scenes.end());
    for (int s : rested) {
      const auto r = InChild([&] {
        app::Options o = options;
        o.headless = false;
        if (s != kFloorIndex) o.scene = s;
        app::Runtime runtime(o);
        if (s == kFloorIndex) {
          runtime.world().RegisterScene(kFloorIndex, "floor", BuildFloor);
          runtime.world().LoadScene(kFloorIndex);
        } else {
          runtime.Start();
        }
        // A scene that goes on to another by itself (an intro) counts only while it is up: after
        // the settling, or from its start when it is gone before the settling ends.
        const int index = s == kFloorIndex ? kFloorIndex : kivro::SceneManagerExtra::MapScene(s);
        const bench::Stopwatch watch;
        struct Mark {
          double seconds = -1, cpu = 0;
        };
        Mark up, settled, end;
        const auto mark = [&watch](Mark& m) { m = {watch.Seconds(), bench::ProcessCpuSeconds()}; };
        const auto gone = [&] {
          const bool shown = runtime.world().activeScene().buildIndex() == index;
          if (shown && up.seconds < 0) mark(up);
          return !shown && up.seconds >= 0;
        };
        runtime.Run(kWindowSettleSeconds, gone);
        if (up.seconds >= 0 && runtime.world().activeScene().buildIndex() == index) {
          mark(settled);
          runtime.Run(windowSeconds, gone);
        }
        mark(end);
        const Mark& from = settled.seconds >= 0 ? settled : up;
        if (from.seconds < 0 || end.seconds <= from.seconds) return std::vector<double>{0};
        return std::vector<double>{(end.cpu - from.cpu) / (end.seconds - from.seconds) * 100};
      });
      const scenes::SceneEntry* entry = s == kFloorIndex ? nullptr : scenes::FindScene(s);
      const char* name = s == kFloorIndex ? "floor" : entry ? entry->name.c_str() : "?";
      if (!r) {
        ++missedWindow;
        std::printf("%-5d %-22.22s failed to run\n", s, name);
        continue;
      }
      const bool missed = (*r)[0] > kRestCoreShare * 100;
      missedWindow += missed ? 1 : 0;
      std::printf("%-5s %-22.22s %6.1f%%%s\n", s == kFloorIndex ? "-" : std::to_string(s).c_str(), name, (*r)[0],
                  missed ? "  MISSED" : "");
      std::fflush(stdout);
    }
    std::printf("%d of %zu at more than %.0f%% of one core at rest in a real window\n", missedWindow, rested.size(),
                kRestCoreShare * 100);
  }

  // Tours of all scenes in one process: the first warms the caches; later ones must not grow.
  if (tours > 0) {
    const auto grown = InChild([&] {
      app::Options o = options;
      o.scene = scenes.front();
      app::Runtime runtime(o);
      runtime.Start();
      Bench b(runtime);
      std::vector<double> out;
      for (int t = 0; t < tours; ++t) {
        for (int s : scenes) {
          std::optional<double> ignored;
          if (b.Load(s)) b.Play(tourFrames, static_cast<uint64_t>(t) + 1, ignored);
        }
        b.Load(scenes.front());
        engine::Resources::FreeUnused();
        for (int i = 0; i < 10; ++i) b.Frame();
        out.push_back(bench::ResidentMemory());
        out.push_back(bench::AllocatedMemory());
        out.push_back(static_cast<double>(engine::HandleTable::LiveCount()));
      }
      return out;
    });
    if (!grown) return 2;
    // Three numbers a tour: resident MB, allocated MB, live objects and components.
    constexpr size_t kPerTour = 3;
    const size_t toursRun = grown->size() / kPerTour;
    const auto at = [&](size_t tour, size_t field) { return (*grown)[tour * kPerTour + field]; };
    for (size_t t = 0; t < toursRun; ++t)
      std::printf("after tour %zu: %.1f MB resident, %.1f MB allocated, %.0f live objects and components\n", t + 1,
                  at(t, 0), at(t, 1), at(t, 2));
    // The first tour fills the caches, so growth counts from the second; with only two tours there
    // is nothing after the second to compare, and the first is compared, without a verdict.
    if (toursRun >= 2) {
      const size_t from = toursRun >= 3 ? 1 : 0, last = toursRun - 1;
      const double resident = at(last, 0) - at(from, 0), allocated = at(last, 1) - at(from, 1),
                   handles = at(last, 2) - at(from, 2);
      // What the program holds is what the allocator handed out; resident memory also counts the
      // allocator's spare pages and what the GL driver maps for itself outside the allocator.
      const bool grew = allocated > kTourGrowthMB || handles > 0;
      std::printf("growth from tour %zu to tour %zu: %+.1f MB allocated, %+.0f handles, %+.1f MB resident%s\n",
                  from + 1, toursRun, allocated, handles, resident,
                  from == 0                  ? "  (tour 1 fills the caches: three tours or more give a verdict)"
                  : grew                     ? "  MISSED"
                  : resident > kTourGrowthMB ? "  (resident only: the allocator's and driver's own)"
                                             : "");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(temp, ec);
  return 0;
}
