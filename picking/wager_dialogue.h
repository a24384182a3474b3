#pragma once
// Wagers on this week's games, placed on the pick sheet: a game's letter,
// then an amount of $10 to the house limit of $500, never above the money
// available. Changing a wager first gives the old one back to cash; a
// refused amount leaves a wager of 0.

#include <cstdint>
#include <string>

#include "picking/house_limit.h"
#include "picking/kept_picks.h"
#include "picking/sheet_layout.h"
#include "visit_state/visit.h"

namespace pool::picking {

inline constexpr std::int16_t kSmallestBet = 10;
inline constexpr std::int32_t kHouseLimitPauseMs = 4000;
inline constexpr std::int32_t kNoFundsPauseMs = 3000;

// The W command of the sheet (the sheet is on screen, rows as drawn). Asks
// for game letters until the caller answers with Enter alone; changes
// wagers and cash of the current record. A letter beyond the week's games,
// "Q" or anything else changes nothing. Each wager placed is kept at once
// through kept (when given).
void run_wager_dialogue(visit_state::Visit& visit, const SheetRows& rows,
                        KeptPicks* kept = nullptr);

// An amount the caller wagers on a game.
struct WagerAmount {
  std::int32_t amount = 0;  // the accepted wager; 0 when refused
  int column = 60;          // where the sheet shows it (it ends in column 61)
};

// Asks the amount for the game on row with available dollars; placed is
// the game's bet before the question (0 for none), and the field starts
// from typed_ahead (what followed the game's letter on its line). The prompt
// offers the placed bet, and an empty answer keeps it; a game without a bet
// offers no amount, so an empty answer there is no bet. A caller who is gone
// meanwhile gave no amount.
WagerAmount enter_wager_amount(visit_state::Visit& visit, const SheetRows& rows, int row,
                               std::int32_t available, std::int32_t placed,
                               std::string typed_ahead = {});

}  // namespace pool::picking
