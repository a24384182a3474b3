#pragma once
// poolsetup's commands on the roster:
//
//   poolsetup roster DIR          writes users.vpm afresh from pool.vpm's
//                                 player records
//   poolsetup remove DIR NAME     takes a player off pool.vpm and users.vpm
//
// Both say what they wrote (or, on standard error, why nothing was); exit
// codes as poolsetup's.

#include <string>
#include <vector>

#include "setup/poolsetup.h"

namespace pool::setup {

int command_roster(const std::vector<std::string>& args, SetupConsole& console);
int command_remove(const std::vector<std::string>& args, SetupConsole& console);

}  // namespace pool::setup
