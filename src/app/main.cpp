// kivro: the game. Starts at the edition's first scene, or at --scene with the services up.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

#include "app/runtime.h"

int main(int argc, char** argv) {
  CLI::App cli{"Kivro: short learning games for children of two to five.", "kivro"};
  app::Options options;
  std::string window = "1280x720";
  int scene = -1;
  cli.add_option("--edition", options.edition,
                 "Edition to run (rezirarur, Wendor, shapes, colors, bigsmall, numbers, "
                 "puzzles, flashcards, animalhouses, classic)");
  cli.add_option("--scene", scene, "Start in this scene (main-edition number), services first");
  cli.add_option("--window", window, "Window size in pixels, WxH");
  cli.add_flag("--touch", options.touch, "Report a phone platform (touch input)");
  cli.add_option("--config", options.config, "Product settings file");
  cli.add_flag("--verbose", options.verbose, "Trace to the log");
  CLI11_PARSE(cli, argc, argv);

  std::smatch m;
  static const std::regex size(R"((\d{2,5})x(\d{2,5}))");
  if (!std::regex_match(window, m, size)) {
    std::fprintf(stderr, "kivro: --window wants WxH, such as 1280x720, not '%s'\n", window.c_str());
    return 2;
  }
  options.width = std::stoi(m[1]);
  options.height = std::stoi(m[2]);
  if (scene >= 0)
    options.scene = scene;
  else if (cli.count("--scene")) {
    std::fprintf(stderr, "kivro: no scene %d\n", scene);
    return 2;
  }
  try {
    app::Runtime runtime(options);
    runtime.Start();
    return runtime.Run();
  } catch (const app::StartError& e) {
    std::fprintf(stderr, "kivro: %s\n", e.what());
    return 1;
  }
}
