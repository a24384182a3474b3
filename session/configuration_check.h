#pragma once
// What each configuration line may hold, checked at start-up before any
// screen: a value the door would misread (a lock time with a letter in it,
// "unlocked" for UNLOCKED, "yes" for Y) stops the door naming the line and
// what belongs there, instead of misbehaving when a caller reaches it.

#include <optional>
#include <string>
#include <vector>

#include "session/configuration.h"

namespace pool::door::session {

struct ConfigurationProblem {
  int line = 0;      // 1 to 24
  std::string text;  // "line 22 holds \"2701O313\": ... belongs there"
};

// Every line that holds what the door would misread, in line order. Lines
// the door carries, shows or uses as names as they stand (1, 4, 5, 7 to 10,
// 13, 14, 21, 23, 24) are not looked at; line 3 empty has its own message.
std::vector<ConfigurationProblem> configuration_problems(const Configuration& config);

// The first problem, as the fatal error names it: "pool.cnf: line 22 ...".
std::optional<std::string> configuration_error(const Configuration& config,
                                               const std::string& file_name);

}  // namespace pool::door::session
