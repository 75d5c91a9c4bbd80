// The framework's tests run in the small test world.
#pragma once

#include "support/world_fixture.h"

namespace kivro::testing {

using FrameworkTest = WorldTest;

}  // namespace kivro::testing
