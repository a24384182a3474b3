#pragma once
// The main menu: the full-screen box (ANSI), the line-mode menu and the
// expert menu, and the one-letter commands behind them.

#include "visit_state/visit.h"

namespace pool::door {

// Runs until the caller quits or says good-bye, the session is over, or the
// caller has less than a minute left.
void run_main_menu(visit_state::Visit& visit);

// The three faces of the menu, each drawn once.
void draw_full_screen_menu(visit_state::Visit& visit);
void show_line_mode_menu(visit_state::Visit& visit);
void show_expert_menu(visit_state::Visit& visit);

}  // namespace pool::door
