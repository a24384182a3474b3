#pragma once
// The Auto-Magic weekly cycle and the hall of fame.

#include "players/visit.h"

namespace pool::maintenance {

inline constexpr const char* kHallOfFame = "hof.vpm";

// The Auto-Magic day counter; in manual mode it only clears team_loading.
void automatic_cycle_check(Visit& visit);
// Merges the season's champion and money leader into the hall of fame.
void update_hall_of_fame(Visit& visit);

}  // namespace pool::maintenance
