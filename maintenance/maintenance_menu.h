#pragma once
// The sysop's maintenance menu: results and the weekly run (R), editing
// points and team records (E), the user status listing (U), the lock (L),
// another player's record (C), and back to the main menu (Q). Each command
// is a function of its own; R says whether the menu goes on.

#include <string_view>

#include "visit_state/visit.h"

namespace pool::maintenance {

// Writes the caller's record back, then returns at once without a word
// unless the caller has sysop rights.
void maintenance_menu(visit_state::Visit& visit);

// What the menu does after a command.
enum class MenuNext { stay, leave };

// R: the refusals (Auto-Magic mode, season over, low disk space, no next
// week file unless the season is to end, no weekly.vpm), the end-of-season
// questions, result entry, confirmation and the run. end_season is what
// followed "R" on the command line: "Y" asks to end the season even when
// next week's file is there.
MenuNext results_command(visit_state::Visit& visit, std::string_view end_season);

}  // namespace pool::maintenance
