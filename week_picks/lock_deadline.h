#pragma once
// The picking deadline: picking locks in manual mode once the visit's time
// stamp (configuration line 23, taken when the caller entered the door)
// reaches the lock date-time of line 22. Both are "YYMMDDHH" and compare as
// the numbers their digits form. The two stamps are compared in memory; no
// work file is shared with other nodes.

#include "files/status.h"
#include "session/configuration.h"
#include "visit_state/visit.h"

namespace pool::week_picks {

// Pure: whether line 23 is at or past line 22, each read as a number line
// (an empty line is 0, so the season-over "00000000" is always passed).
// An error naming the line when a line does not hold a number.
files::Result<bool> lock_deadline_passed(const session::Configuration& config);

// When the deadline has passed: line 12 becomes "LOCKED" in manual mode
// (Auto-Magic mode keeps it) and the configuration file is rewritten in
// either mode, under the lock between nodes, from what the file holds then:
// this visit's stamp goes in, and the lock when the file's own deadline has
// passed too (so a week another node has loaded meanwhile stays as it is).
// A line that holds no number is fatal, naming the line.
void check_lock_deadline(visit_state::Visit& visit);

}  // namespace pool::week_picks
