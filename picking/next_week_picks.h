#pragma once
// Picks and wagers for next week's games, entered early (main menu N). The
// games come from next week's week file; the answers are collected in the
// node's work file (next_work_file: "next" + node + ".vpm", deleted after
// every use) and go
// into next_picks, next_wagers and the two next-week tie-breakers of the
// current record. The weekly run that loads that week makes them the week's
// picks.

#include <cstdint>
#include <string>

#include "visit_state/visit.h"

namespace pool::picking {

// Refused with a message unless configuration line 6 is "Y" and next week's
// file exists. A caller who has next week's picks sees them and may keep
// them. Picking covers every game of the file; Q (or a hang-up) leaves with
// the record unchanged. A completed run replaces all next-week picks, wagers
// and tie-breakers and takes the wagers out of cash, after giving the old
// next-week wagers back.
void run_next_week_picks(visit_state::Visit& visit);

// One game's wager with available dollars left: any amount from 0 to 500
// within the money; over $500 is asked once more, then more than the money
// once more, and an amount still out of bounds is 0.
std::int32_t ask_next_week_wager(services::DoorServices& door, std::int32_t available);

}  // namespace pool::picking
