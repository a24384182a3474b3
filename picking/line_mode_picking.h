#pragma once
// Picking for any terminal, a line at a time: one question per game, then
// the two tie-breakers, then the picks shown back as sentences. Replaces all
// of the caller's picks and both tie-breakers; wagers and cash are never
// touched. The answers go through the node's own work files (see
// work_file_names.h) and are read back into the current record, which the
// visit saves when it ends.

#include "visit_state/visit.h"

namespace pool::picking {

// An answer other than 1, 2, 3 or Q asks the same game again. Q, or the
// caller's line going, returns at once with the record unchanged.
void run_line_mode_picking(visit_state::Visit& visit);

}  // namespace pool::picking
