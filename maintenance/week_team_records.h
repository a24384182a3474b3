#pragma once
// Adding the scored week's results to every team's won-lost-tied record,
// and the week's results as sentences (last.vpm) and the last game's total
// (points.vpm). In week 0 (the season reset) no result counts: every team
// only gets its "A" mark.

#include "maintenance/run_progress.h"
#include "visit_state/record_index.h"
#include "visit_state/visit.h"

namespace pool::maintenance {

// For every game of teams.vpm with its line of results.vpm: the visitor
// and the home team (upper-cased names, found or created) get a win, a loss
// or a tie and "A" in picks position 1, each saved at once. Shows one "."
// per team (the visitor's only outside week 0).
void add_week_to_team_records(visit_state::PoolState& state, RunProgress& progress,
                              visit_state::RecordIndex& index);
// The same, the dots on the visit's screen.
void add_week_to_team_records(visit_state::Visit& visit, visit_state::RecordIndex& index);

}  // namespace pool::maintenance
