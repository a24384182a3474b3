#pragma once
// The caller's own results of the last scored week: how each game ended,
// what the caller's wager on it did, the last game's total and the money.
// Only reads: results.vpm, last.vpm, points.vpm and the current record.

#include <cstdint>
#include <string_view>

#include "services/door_services.h"
#include "visit_state/visit.h"

namespace pool::standings {

// Main menu L. Before the first processing run (no lastweek.vpm) only
// "No results the 1st week." is shown, with no pause. A missing or
// unreadable results.vpm, last.vpm or points.vpm is fatal.
void show_last_week(visit_state::Visit& visit);

// One game's line: the sentence, then "You did not play!" for no pick, WON
// with the wager (for a win, already the net amount) when the pick was the
// result, LOST with the wager otherwise. Nothing at all when result is
// empty or starts with a digit (the total line, or past the end).
void show_game_result(services::DoorServices& door, std::string_view result,
                      std::string_view sentence, std::string_view last_pick,
                      std::int32_t last_wager);

}  // namespace pool::standings
