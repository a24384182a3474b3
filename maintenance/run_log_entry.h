#pragma once
// What the run log (files/run_backup.h) says of each change of the pool's
// state, after its date, time and node: who made it and what it did, read
// from the files the change has staged.

#include <cstdint>
#include <string>

#include "maintenance/week_run_values.h"
#include "visit_state/pool_state.h"

namespace pool::maintenance {

// "SAM SYSOP  week 3 run: results H V T, last game 45-21; winner ANN (3
// points); 12 players scored"; week is the week scored, players the names
// on the roster the run leaves.
std::string week_run_entry(visit_state::PoolState& state, std::int16_t week,
                           const WeekRunValues& values, std::size_t players);
// "SAM SYSOP  season reset: week 1 loaded".
std::string season_reset_entry(visit_state::PoolState& state);
// "SAM SYSOP  season end: champion ANN, money leader BOB into the hall of fame".
std::string season_end_entry(visit_state::PoolState& state, const std::string& champion,
                             const std::string& money_leader);

}  // namespace pool::maintenance
