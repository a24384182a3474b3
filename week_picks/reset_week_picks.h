#pragma once
// A player's picks and wagers made ready for a new week: the default pick of
// configuration line 11 in every game and no wagers, or next week's early
// picks and wagers carried in when there are any.

#include "players/player_record.h"
#include "visit_state/visit.h"

namespace pool::week_picks {

// The new week's picks: every pick "H" (reset to home) or " ", no wagers,
// both tie-breaker guesses 0; then next week's early picks, wagers and
// guesses are carried in when there are any (played "Y", next_picks
// position 1 cleared, next wagers 0).
void reset_picks_for_new_week(players::PlayerRecord& record, bool reset_to_home);

// reset_picks_for_new_week on the current record (every pick "H" when line
// 11 is exactly "HOME", " " otherwise), then save_player.
void reset_week_picks(visit_state::Visit& visit);

}  // namespace pool::week_picks
