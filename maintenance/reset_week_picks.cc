#include "maintenance/reset_week_picks.h"

#include "maintenance/score_player_week.h"
#include "players/player_file.h"

namespace pool::maintenance {

void reset_week_picks(Visit& visit) {
  reset_picks_for_new_week(visit.current, visit.session.config.reset_picks == "HOME");
  players::save_player(visit);
}

}  // namespace pool::maintenance
