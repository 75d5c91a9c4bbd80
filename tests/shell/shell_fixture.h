// The shell's tests run in the small test world.
#pragma once

#include "support/world_fixture.h"

namespace kivro::testing {

using ShellTest = WorldTest;

}  // namespace kivro::testing
