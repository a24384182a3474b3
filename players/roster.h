#pragma once
// Reading the roster users.vpm: the players' names in the order they first
// entered the door, each line taken as at most 25 characters.

#include <string>
#include <string_view>
#include <vector>

#include "door/services/door_services.h"

namespace pool::players {

// Pure: every line up to the end of the text, cut to 25 characters.
std::vector<std::string> parse_roster(std::string_view bytes);

// The roster file; a missing roster ends the door (fatal error path).
std::vector<std::string> read_roster(door::DoorServices& door);

}  // namespace pool::players
