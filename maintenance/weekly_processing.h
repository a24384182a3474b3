#pragma once
// The weekly processing run: scores every roster player against the week's
// results, settles the wagers, writes and ranks both standings bulletins,
// names the weekly winner and the season and money leaders, adds the week to
// the winners by week, updates the teams' records, loads the next week (or
// marks the season over) and writes last week's listing with the results.

#include "maintenance/random_draws.h"
#include "maintenance/run_progress.h"
#include "maintenance/week_run_values.h"
#include "visit_state/pool_state.h"
#include "visit_state/visit.h"

namespace pool::maintenance {

// The whole run, under the exclusive lock between nodes (released before
// the closing wait for Enter); ends with the caller's own record current. In
// manual mode results.tmp and the last-game figures come from result entry
// (values.week_high 0); in Auto-Magic mode the settlement draws them with
// draws (the clock-seeded generator when none is given). false, with
// nothing done but a message, when another node's run turned this week over
// first. The run loads what the week's settlement reads (settle_week.h),
// settles it, stages what it returns for the one commit and draws the
// progress it returns; nothing waits for a key under the lock. A benchmark
// or a test runs it on a PoolState without any door services.
bool run_weekly_processing(visit_state::PoolState& state, RunProgress& progress,
                           WeekRunValues& values, RandomDraws* draws = nullptr);
// The same, shown on the visit's screen: the sysop's R and the Auto-Magic
// cycle.
bool run_weekly_processing(visit_state::Visit& visit, WeekRunValues& values,
                           RandomDraws* draws = nullptr);

}  // namespace pool::maintenance
