#pragma once
// Turning the week over: the next week's games and settings, or the season
// marked over instead.

#include "maintenance/run_progress.h"
#include "visit_state/pool_state.h"
#include "visit_state/record_index.h"

namespace pool::maintenance {

inline constexpr const char* kSeasonOverLockTime = "00000000";
inline constexpr const char* kSeasonOverText = "The Season is over, Thanks for playing!";

// Current week + 1; its week file's game count, lock date-time and lock
// text go to configuration lines 18, 22 and 24, picking is unlocked and the
// configuration is written; teams.vpm gets the week's teams (names as the
// week file spells them) with each team's record. Shows "@X0B." per team.
void load_next_week(PoolState& state, RunProgress& progress, players::RecordIndex& index);

// Current week + 1, no games, the lock date-time "00000000" that marks the
// season over, its text, picking unlocked; the configuration is written.
// teams.vpm keeps the last week's games.
void mark_season_over(PoolState& state);

}  // namespace pool::maintenance
