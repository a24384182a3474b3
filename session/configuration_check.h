#pragma once
// What each configuration line may hold, checked at start-up before any
// screen: a value the door would misread ("unlocked" for UNLOCKED, "yes" for
// Y, no board name) stops the door naming the line and what belongs there,
// instead of misbehaving when a caller reaches it.

#include <optional>
#include <string>
#include <vector>

#include "session/configuration.h"

namespace pool::session {

struct ConfigurationProblem {
  int line = 0;      // 1 to 24
  std::string text;  // "line 12 holds \"unlocked\": ... belongs there"
};

// Every line that holds what the door would misread, in line order. Lines
// the door carries, shows or uses as names as they stand (1, 4, 5, 7 to 10,
// 13, 14, 21, 23, 24) are not looked at, nor are the number lines and line
// 22, which parse_configuration has refused already as they were written;
// line 3 empty gives "line 3 is empty: Error in Config file, Invalid BBS
// Name.".
std::vector<ConfigurationProblem> configuration_problems(const Configuration& config);

// The first problem, as the fatal error names it: "pool.cnf: line 22 ...".
std::optional<std::string> configuration_error(const Configuration& config,
                                               const std::string& file_name);

}  // namespace pool::session
