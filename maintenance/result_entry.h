#pragma once
// The sysop's entry of the week's results: the winner of every game of
// teams.vpm, then the last game's total and home score, read back as
// sentences for a last check.

#include <string>

#include "maintenance/week_run_values.h"
#include "visit_state/visit.h"

namespace pool::maintenance {

// true when the answer is exactly "H", "V" or "T". Otherwise tells the
// sysop (the answer then counts as "N", asked again).
bool check_result_answer(services::DoorServices& door, const std::string& answer);

// Asks for every result (again while an answer is not acceptable and the
// visit goes on), then both tie-breaker figures (two characters, digits
// only; both again, after a refusal, while the home score is above the
// total and the visit goes on). When both figures are typed, the last
// game's letter must be the one they make (home score above the rest of
// the total H, below V, equal T): otherwise, while the visit goes on, that
// letter and both figures are asked again. Writes results.tmp, sets the
// two last-game figures and echoes what was entered.
void enter_results(visit_state::Visit& visit, WeekRunValues& values);

// The last-chance question; returns the answer.
std::string confirm_results(visit_state::Visit& visit);

}  // namespace pool::maintenance
