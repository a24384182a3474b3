#pragma once
// The roster users.vpm: one player name per CR LF line, in the order the
// players first came in; a line counts as its first 25 characters. Changed
// only under the exclusive lock between nodes; users.bak is the work file
// of a change and exists only while its writer holds that lock.

#include <string>
#include <string_view>
#include <vector>

#include "files/door_files.h"

namespace pool::players {

inline constexpr const char* kRosterFile = "users.vpm";
inline constexpr const char* kRosterBackup = "users.bak";

// The names in order; nothing when users.vpm is missing.
std::vector<std::string> read_roster(files::DoorFiles& files);
// How many names read_roster gives, without keeping them.
std::size_t roster_size(files::DoorFiles& files);

// Adds name as the roster's last line unless a line already holds it (cut
// to 25 characters). true when it was added. A left-over users.bak is
// removed either way.
bool add_roster_name(files::DoorFiles& files, std::string_view name);

}  // namespace pool::players
