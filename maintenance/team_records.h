#pragma once
// update_team_records as the season reset and the processing run name it:
// every team's won-lost-tied record brought up to date with the scored
// week's results, last.vpm and points.vpm written.

#include "visit_state/visit.h"

namespace pool::maintenance {

// add_week_to_team_records over an index of pool.vpm built for the call.
// In week 0 it only creates each team's record (with "A" in picks position
// 1), writes last.vpm with its closing empty line and "No Games Scheduled!"
// to points.vpm. A missing teams.vpm or results.vpm is fatal.
void update_team_records(visit_state::Visit& visit);

}  // namespace pool::maintenance
