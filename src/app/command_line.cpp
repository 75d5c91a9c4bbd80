/*
 * Turns the arguments into a CommandLine in two stages: CLI11 fills the options and two local
 * values, then the window size and scene number are checked by hand. Each failure sets exitStatus
 * and returns early, so the seed is drawn only for a run that will go ahead.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <random>
#include <regex>

namespace app {

uint64_t EntropySeed() {
  std::random_device entropy;
  // The cast widens the first draw before the shift; shifting a 32-bit value by 32 would be
  // undefined.
  return static_cast<uint64_t>(entropy()) << 32 | entropy();
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  Options& options = line.options;
  options.edition.clear();  // the identifier's, unless asked
  CLI::App cli{"Kivro: short learning games for children of two to five.", "kivro"};
  std::string window;
  int scene = -1;
  cli.add_option("--edition", options.edition,
                 "Edition to run (rezirarur, Wendor, shapes, colors, bigsmall, numbers, "
                 "puzzles, flashcards, animalhouses, classic); default: the one the identifier setting names");
  cli.add_option("--scene", scene, "Start in this scene (main-edition number), services first");
  cli.add_option("--window", window, "Play in a window of this size in pixels, WxH, instead of full screen");
  cli.add_flag("--touch", options.touch, "Report a phone platform (touch input)");
  cli.add_option("--config", options.config, "Product settings file");
  cli.add_flag("--verbose", options.verbose, "Trace to the log");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for --help also arrives here as a ParseError; exit prints the text and gives 0 for
    // it, nonzero for real errors.
    line.exitStatus = cli.exit(e);
    return line;
  }
  if (!window.empty()) {
    std::smatch m;
    // Five digits at most keep std::stoi in range; 1280x720 gives 1280 and 720.
    static const std::regex size(R"((\d{2,5})x(\d{2,5}))");
    if (!std::regex_match(window, m, size)) {
      std::fprintf(stderr, "kivro: --window wants WxH, such as 1280x720, not '%s'\n", window.c_str());
      line.exitStatus = 2;
      return line;
    }
    options.width = std::stoi(m[1]);
    options.height = std::stoi(m[2]);
    options.keepWindow = true;
  }
  if (scene >= 0) {
    options.scene = scene;
  } else if (cli.count("--scene") != 0) {
    // A negative number that was typed is told from the default -1 by the option's count.
    std::fprintf(stderr, "kivro: no scene %d\n", scene);
    line.exitStatus = 2;
    return line;
  }
  options.seed = EntropySeed();
  return line;
}

}  // namespace app
