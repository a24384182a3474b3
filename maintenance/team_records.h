#pragma once
// Every team's won-lost-tied record in pool.vpm, brought up to date with the
// scored week's results.

#include "players/visit.h"

namespace pool::maintenance {

// For every game of teams.vpm: the visitor's and the home team's records
// (upper-cased names, found or enrolled) count the result letter of
// results.vpm ("V", "H" or "T"; in week 0 no letter counts) and get "A" in
// picks position 1, each saved at once. Writes last.vpm (a sentence per game
// with a known result, then an empty line) and points.vpm. A dot is shown for
// each team looked up (not for a visitor in week 0), without a line end.
// A missing teams.vpm or results.vpm is fatal. A name line that is empty
// (the half game of an odd team list) makes no record.
void update_team_records(Visit& visit);

}  // namespace pool::maintenance
