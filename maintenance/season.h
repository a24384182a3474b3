#pragma once
// The Auto-Magic weekly cycle as the visit calls it before the menu.

#include "players/visit.h"

namespace pool::maintenance {

// The Auto-Magic day counter; in manual mode it only clears team_loading.
void automatic_cycle_check(Visit& visit);

}  // namespace pool::maintenance
