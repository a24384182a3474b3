#pragma once

#include "session/configuration.h"

namespace pool::testing {

// A configuration for tests: the default configuration (early picking off)
// at week 1 of a manual-mode season on "Test Board", picking unlocked until
// 99123113, three games.
session::Configuration sample_configuration();

}  // namespace pool::testing
