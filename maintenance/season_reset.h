#pragma once
// A new season: the old season's players and standings go, the first week
// file is loaded, every team of it gets a fresh record.

#include "visit_state/visit.h"

namespace pool::maintenance {

inline constexpr const char* kOldPickListing = "viewold.vpm";

// Run at start-up when the current week is 0, and by the automatic cycle at
// a season's end. The first week is "WEEK" + configuration line 20 in manual
// mode and WEEK1 in Auto-Magic mode; that name replaces line 20. The week
// file is read before anything is deleted, so a missing one (fatal, naming
// it) leaves the old season's files as they were. Then: pool.vpm, users.vpm
// and viewold.vpm deleted; the season's ledger.csv kept as the next
// ledgerNN.csv; maint.vpm; empty results.vpm, high.vpm, cash.vpm,
// lastweek.vpm; the bulletins' empty forms; lines 18, 22, 24 from the week
// file; teams.vpm with every team at (0-0-0); team records (week 0); the
// current week from the digits of line 20; weekly.vpm's header. Manual mode
// shows its steps and waits for Enter twice. The current record is left
// as the last team record made: the caller's own is loaded again after.
// A line 20 holding a path separator is fatal: the name must stay in the
// door's directory. When the configuration file's current week is no longer
// the one in memory, another node was first: the file's configuration is
// taken (with this visit's stamp) and nothing is reset.
// The whole reset is one group of changes committed whole
// (DoorFiles::begin_changes), in the same hold as the check of another node.
void season_reset(visit_state::Visit& visit);

// Under the exclusive lock: true when the configuration file's current week
// is no longer the one in memory (another node reset the season or moved it
// on); the file's configuration is then taken, with this visit's stamp.
bool another_node_reset_first(visit_state::PoolState& state);

}  // namespace pool::maintenance
