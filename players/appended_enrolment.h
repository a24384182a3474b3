#pragma once
// A new player's enrolment as two appends: the record after the last one of
// pool.vpm and the roster line after the last line of users.vpm, both or
// neither (DoorFiles::append_whole: a kill at any moment leaves both files
// as before or both written), and neither file rewritten. It is taken only
// when pool.stm holds (player_index.h), so the index tells for sure that
// the name has no record yet, and when nothing asks for more than an
// append: no free "*" record waits to be reused, pool.vpm ends in a whole
// record and users.vpm in a line end (or is empty).

#include <cstdint>
#include <optional>
#include <string_view>

#include "files/door_files.h"
#include "players/player_record.h"

namespace pool::players {

struct AppendedEnrolment {
  std::int32_t record_no = 0;
  bool created = false;    // false: another node had enrolled the name, record_no is its
  bool on_roster = false;  // a roster line holds the name
};

// Enrols record (its name not yet looked up under this lock) with
// roster_line as its roster line, under the exclusive lock the caller
// holds, outside a group of changes. Nothing: the enrolment must take the
// long way (PlayerStore::enrol and add_roster_name), which the index and
// stamp do not follow (the next visit checks the files and makes them
// afresh).
std::optional<AppendedEnrolment> enrol_by_append(files::DoorFiles& files,
                                                 const PlayerRecord& record,
                                                 std::string_view roster_line);

}  // namespace pool::players
