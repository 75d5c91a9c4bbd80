// kivro: the game. Starts at the edition's first scene, or at --scene with the services up.
#include <cstdio>

#include "app/command_line.h"
#include "app/runtime.h"

int main(int argc, char** argv) {
  const app::CommandLine line = app::ParseCommandLine(argc, argv);
  if (line.exitStatus) return *line.exitStatus;
  try {
    app::Runtime runtime(line.options);
    runtime.Start();
    return runtime.Run();
  } catch (const app::StartError& e) {
    std::fprintf(stderr, "kivro: %s\n", e.what());
    return 1;
  }
}
