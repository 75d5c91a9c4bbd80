// Start-up shared by kivro, the playtest and the benchmark: the world, its systems, the display,
// sound, stored settings, content and the scenes of the chosen edition.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/world.h"

namespace platform {
class Display;
}

namespace app {

/// Start-up failed; the message is one line for the user.
class StartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string edition = "rezirarur";  // empty: the edition that the identifier setting names
  std::optional<int> scene;           // main-edition scene number to start in
  int width = 1280, height = 720;
  bool keepWindow = false;  // a window of width x height, even when the title asks for full screen
  bool touch = false;       // report a phone platform
  bool headless = false;    // offscreen display at a fixed size
  bool drawing = true;      // false: no display at all (the playtest without sheets)
  bool silent = false;
  bool verbose = false;
  std::filesystem::path config;      // product settings file
  std::filesystem::path dataDir;     // stored settings; empty: the user's data folder
  std::filesystem::path contentDir;  // empty: next to the program, or the build's content
  uint64_t seed = 1;
};

/// The names of all editions.
const std::vector<std::string>& EditionNames();

class Runtime {
 public:
  explicit Runtime(const Options& options);  // throws StartError
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  engine::World& world() { return *world_; }
  platform::Display* display() { return display_.get(); }
  const Options& options() const { return options_; }

  /// Loads the edition's first scene, or the asked scene with the persistent services up first.
  void Start();
  /// One frame of `seconds`; false once the user asked to quit.
  bool Frame(double seconds);
  /// Real-time loop at the target frame rate until quit, or for `seconds` of real time when above 0;
  /// when given, `stop` is asked after each frame and ends the loop once it says so.
  int Run(double seconds = 0, const std::function<bool()>& stop = {});

 private:
  /// Gives the pages of freed memory back to the system. The allocator keeps what the program
  /// frees for later, in arenas that it never shrinks past a block still in use, so that a burst of
  /// short-lived blocks (a scene switch, a frame that the software rasterizer bins in many pieces)
  /// would otherwise leave resident memory at its high-water mark, and the next burst on top of it.
  void GiveBackFreeMemory();
  // Every second or so, resident memory that grew this much since the last trim is trimmed again.
  static constexpr int kFramesBetweenMemoryLooks = 30;
  static constexpr size_t kResidentGrowthBeforeTrim = 8u << 20;

  Options options_;
  std::unique_ptr<platform::Display> display_;
  std::unique_ptr<engine::World> world_;
  int framesSinceMemoryLook_ = 0;
  size_t residentAfterTrim_ = 0;
};

}  // namespace app
