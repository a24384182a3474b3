#pragma once
// A player's picks and wagers made ready for a new week: the default pick of
// configuration line 11 in every game and no wagers, or next week's early
// picks and wagers carried in when there are any.

#include "players/visit.h"

namespace pool::maintenance {

// reset_picks_for_new_week on the current record (every pick "H" when line
// 11 is exactly "HOME", " " otherwise), then save_player.
void reset_week_picks(Visit& visit);

}  // namespace pool::maintenance
