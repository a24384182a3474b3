#include "maintenance/season.h"

namespace pool::maintenance {

// The visit does not run the Auto-Magic cycle yet (automatic_cycle.h holds
// it); until it does the cycle never turns a week over.
void automatic_cycle_check(Visit& visit) { visit.session.team_loading = "N"; }

}  // namespace pool::maintenance
