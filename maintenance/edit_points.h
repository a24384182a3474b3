#pragma once
// The maintenance menu's E: a player's season points and cash, or a team's
// won-lost-tied record, changed by the sysop.

#include "visit_state/visit.h"

namespace pool::maintenance {

// Asks for a name. Every roster line of that name (upper-cased) is edited
// in turn: points, then cash. Only when no player has the name, every line
// of teams.all of that name is edited as a team (a team without a record
// gets one). A name found nowhere is reported. Each record is saved before
// the next is loaded; the caller's own record is current at the end. A
// missing teams.all is fatal.
void edit_points(visit_state::Visit& visit);

}  // namespace pool::maintenance
