#pragma once
// The bookie's rescue of a player who has lost nearly everything: when the
// money the player controls is below $250, cash is set to $500.

#include <cstdint>

#include "players/player_record.h"
#include "visit_state/visit.h"

namespace pool::picking {

inline constexpr std::int32_t kRescueBelow = 250;
inline constexpr std::int32_t kRescueCash = 500;

// Pure: cash, the 14 wagers and the 14 next_wagers summed as a signed
// 32-bit number (wrapping as one).
std::int32_t money_controlled(const players::PlayerRecord& record);

// When money_controlled is below 250: tells the caller, sets cash to 500
// (set, not added; the wagers stay), waits for Enter and clears the screen.
// Otherwise shows nothing. true when the rescue ran.
bool rescue_bankroll(visit_state::Visit& visit);

}  // namespace pool::picking
