#include "maintenance/team_records.h"

#include "maintenance/week_team_records.h"
#include "visit_state/record_index.h"

namespace pool::maintenance {

void update_team_records(visit_state::Visit& visit) {
  visit_state::RecordIndex index(visit);
  add_week_to_team_records(visit, index);
}

}  // namespace pool::maintenance
