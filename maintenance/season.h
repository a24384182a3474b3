#pragma once
// The season: the season reset, the deadline lock and the Auto-Magic day
// counter's file for a new caller.

#include "players/visit.h"

namespace pool::maintenance {

inline constexpr const char* kMaintFile = "maint.vpm";

// Starts a new season (current week 0).
void season_reset(Visit& visit);
// Locks picking in manual mode once the visit's stamp reaches the lock time.
void check_lock_deadline(Visit& visit);

// For a caller enrolled in this visit in Auto-Magic mode: creates maint.vpm
// (today, the cycle days) when it is missing, then reads it into maint_date
// and days_to_new_games.
void read_maint_file(Visit& visit);

}  // namespace pool::maintenance
