#pragma once

#include "session/configuration.h"

namespace pool::testing {

// A configuration for tests: week 1 of a manual-mode season, picking
// unlocked until 99123113, three games, bulletins and screens under their
// usual names.
session::Configuration sample_configuration();

}  // namespace pool::testing
