#pragma once
// The maintenance menu's L: picking locked or unlocked by the sysop.

#include "visit_state/visit.h"

namespace pool::maintenance {

// Configuration line 12 becomes "LOCKED", or "UNLOCKED" when it was
// "LOCKED"; the configuration file is rewritten at once and the new state
// shown.
void toggle_lock(visit_state::Visit& visit);

}  // namespace pool::maintenance
