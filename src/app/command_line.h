// kivro's command line: the options of a run, read from its arguments.
#pragma once

#include <optional>

#include "app/runtime.h"

namespace app {

/// What the arguments ask for: a run with these options, or an exit with this status (after
/// --help, or a bad value, which has then been explained on stderr).
struct CommandLine {
  Options options;
  std::optional<int> exitStatus;
};

/// Reads kivro's arguments. A run without --edition plays the edition that the identifier setting
/// names; a run without --window fills the screen once the title asks for it; every run draws its
/// random numbers from a seed of the system's entropy.
CommandLine ParseCommandLine(int argc, const char* const* argv);

/// 64 bits from the system's entropy source.
uint64_t EntropySeed();

}  // namespace app
