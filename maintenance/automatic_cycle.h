#pragma once
// The Auto-Magic cycle: maint.vpm counts the days left until the next
// automatic processing run, one step for each calendar day on which a
// returning caller enters the door. When it runs out the caller's visit
// runs the week (or, after week 17, writes the hall of fame and starts a new
// season) before the menu.

#include <functional>

#include "visit_state/visit.h"

namespace pool::maintenance {

// Runs the week's processing when the counter has run out.
using WeekRun = std::function<void(visit_state::Visit&)>;

// In manual mode only turns team_loading off. In Auto-Magic mode: creates
// a missing maint.vpm (today, configuration line 19), reads it into
// maint_date and days_to_new_games, counts one day down when today is later
// than maint_date (and writes that back while the count stays above 0),
// and when the count is then 0 or less: "Please wait, maintenance in
// progress", a full counter again, and either the hall of fame and a season
// reset (week 18 or more: the season was closed) or run_week (season_ending
// on from week 17 on). maint.vpm, today and the full counter, is then
// written by the run or the reset, among the changes of its commit.
void automatic_cycle_check(visit_state::Visit& visit, const WeekRun& run_week);

// The same with the weekly processing run, its results drawn at random.
void automatic_cycle_check(visit_state::Visit& visit);

}  // namespace pool::maintenance
