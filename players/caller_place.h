#pragma once
// Where a visit's caller is in pool.vpm and the roster, found at the start
// of the visit. When pool.stm holds (player_index.h) the index answers with
// a few small reads; otherwise the files are checked whole first
// (check_player_files: damage stops the door before anything is written),
// and the index and the stamp are made afresh for the visits after.

#include <cstdint>
#include <optional>
#include <string_view>

#include "files/door_files.h"

namespace pool::players {

struct CallerPlace {
  std::optional<std::int32_t> at;  // the number of the caller's record
  bool absent = false;             // no record holds the name
  bool on_roster = false;          // a roster line holds it
  bool checked = false;            // the files were checked whole
};

CallerPlace locate_caller(files::DoorFiles& files, std::string_view name);

}  // namespace pool::players
