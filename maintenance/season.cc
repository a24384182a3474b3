#include "maintenance/season.h"

namespace pool::maintenance {

// The Auto-Magic processing and the hall of fame arrive with the weekly
// processing run; until then the cycle never turns a week over.
void automatic_cycle_check(Visit& visit) { visit.session.team_loading = "N"; }

void update_hall_of_fame(Visit& /*visit*/) {}

}  // namespace pool::maintenance
