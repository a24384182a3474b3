#pragma once
// The maintenance menu's C: another player's record becomes the current one.

#include "visit_state/visit.h"

namespace pool::maintenance {

// Asks for a name; the current record is saved and that player's record
// loaded. It stays current after the menu (the main menu's commands then
// act for that player) until something loads the caller's own record
// again. A name not on file is reported and the caller's own record comes
// back; nobody is enrolled. An empty answer changes nothing.
void change_user(visit_state::Visit& visit);

}  // namespace pool::maintenance
