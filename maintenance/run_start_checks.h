#pragma once
// What the weekly run makes sure of before it writes anything: the roster
// and pool.vpm are not damaged (no player would be re-enrolled fresh or left
// out of the scoring), teams.vpm holds this week's games, and the disk has
// room for what the run writes. Reports what the sysop should know: the
// roster name enrolled as new, the player records not on the roster, the
// player records holding figures the door never writes.

#include <cstdint>
#include <string>
#include <vector>

#include "maintenance/run_progress.h"
#include "visit_state/pool_state.h"

namespace pool::maintenance {

// Bytes a run writes for each roster player, beyond pool.vpm itself: the
// raw and ranked lines of both standings bulletins and the two pick
// listings (about 600), with room to spare.
inline constexpr std::int64_t kRunBytesPerPlayer = 1024;
// About what the run writes for a pool.vpm of pool_bytes and a roster of
// players names (pool.vpm written anew, the bulletins and listings), and
// never less than the floor the door always keeps (kDiskFloorBytes, enough
// for the run of a small pool).
std::int64_t run_space_needed(std::int64_t pool_bytes, std::size_t players);

// The space the run needs in this directory, and what is free (-1 unknown).
struct RunSpace {
  std::int64_t needed = 0;
  std::int64_t free = 0;
  bool enough() const { return free >= needed; }
};
RunSpace run_space(files::DoorFiles& files);
// "the weekly run needs about N bytes free, M are free".
std::string describe_run_space(const RunSpace& space);

// teams.vpm against the configuration's game count; fatal when it does not
// hold exactly this week's games.
void check_teams_of_week(visit_state::PoolState& state);

// Every check above, at the start of the run (fatal on damage or too little
// space, nothing written). Names the roster name that will be enrolled, the
// player records off the roster and the player records holding figures the
// door never writes (players/unwritten_figures.h) in "$door.err" and on the
// console, and
// to the caller too (through progress, the run's screen) when the caller is
// the sysop running the week by hand.
void check_run_can_start(visit_state::PoolState& state, RunProgress& progress);

}  // namespace pool::maintenance
