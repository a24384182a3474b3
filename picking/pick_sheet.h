#pragma once
// The full-screen pick sheet (ANSI callers): this week's games in a box with
// both teams' records, the caller's wager and pick per game and the two
// tie-breakers. A game's letter changes its pick, T asks the tie-breakers, W
// places wagers, Q (or Enter) leaves. Works on the current record; only the
// reset of a caller without picks writes it at once, the rest is saved when
// the visit ends. The door locks at the deadline while the sheet is open.

#include "visit_state/visit.h"

namespace pool::picking {

void run_pick_sheet(visit_state::Visit& visit);

}  // namespace pool::picking
