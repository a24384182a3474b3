#pragma once
// The sysop's repairs of the roster users.vpm: writing it afresh from the
// player records of pool.vpm, and taking a player off the pool. Each is one
// change under the exclusive lock between nodes (as the weekly run takes
// it), written whole or not at all; a failure goes through the file layer's
// fatal path and leaves both files as they were.
//
// Taking a player off frees his record where it stands: it becomes a free
// "*" record with the new-record values (the next new player's enrolment
// takes it), and his roster line goes. Every other record keeps its number
// and its bytes, and the other roster lines keep their order (the
// tie-break order), so no reader ever finds a record moved.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/door_files.h"

namespace pool::setup {

struct RosterRebuild {
  std::vector<std::string> names;    // written, in pool.vpm's record order
  std::size_t team_records = 0;      // left out
  std::size_t free_records = 0;      // "*" records, left out
  std::size_t nameless_records = 0;  // records with an empty name, left out
  std::size_t old_names = 0;         // names the roster held before
  std::vector<std::string> added;    // written but not on the roster before
  // On the roster before but with no record (each would have been enrolled
  // anew with $1000 at his next visit).
  std::vector<std::string> dropped;
};

// Writes users.vpm afresh: every player record's name in record order (the
// order the door enrolled them in, but for free records taken again), each
// name once. Team records (picks position 1 "A", or a name of team_names),
// free records and records with an empty name are left out. A record the
// door could not have written is fatal before anything is written; so is a
// pool.vpm without a player record (nothing to rebuild from: users.vpm
// stays as it is).
RosterRebuild rebuild_roster(files::DoorFiles& files, const std::vector<std::string>& team_names);

struct RemovedPlayer {
  std::string name;                 // as stored
  std::vector<std::int32_t> freed;  // record numbers (from 0) made free
  std::vector<int> lines;           // roster lines (from 1) taken out
};

// Takes the player named name (upper-cased, cut to 25) off pool.vpm and
// users.vpm. Fatal, with nothing written, for a team's name (a marked
// record, or a name of team_names), for a name neither file holds, for a
// player in the door on some node now (his visit would write his record
// back), and on damage to either file.
RemovedPlayer remove_player(files::DoorFiles& files, std::string_view name,
                            const std::vector<std::string>& team_names);

}  // namespace pool::setup
