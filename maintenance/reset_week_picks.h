#pragma once
// A player's picks and wagers made ready for a new week: the default pick of
// configuration line 11 in every game and no wagers, or next week's early
// picks and wagers carried in when there are any.

#include <string_view>

#include "players/player_record.h"
#include "players/visit.h"

namespace pool::maintenance {

// Pure. Every pick becomes "H" when reset_picks (configuration line 11) is
// exactly "HOME" and " " otherwise; every wager 0. When next_picks position
// 1 is not " ", next_picks and next_wagers become picks and wagers, the
// next_ guesses become the guesses, played becomes "Y", next_picks position
// 1 becomes " " (the others keep their letters) and next_wagers become 0.
// Otherwise the guesses stay as they are.
void reset_picks_of_record(players::PlayerRecord& record, std::string_view reset_picks);

// reset_picks_of_record on the current record, then save_player.
void reset_week_picks(Visit& visit);

}  // namespace pool::maintenance
