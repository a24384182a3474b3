#pragma once
// The weekly winner among the players level on the week's best score: the
// total points guess closest to the actual total without going over, then
// the same on the home team's score, then roster order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "week_files/winner_candidates.h"

namespace pool::maintenance {

enum class TieBreakGuess { total, home };

// One filter pass, candidates kept in their order. At-or-under mode (some
// guess is 0 or not above the actual figure): the smallest actual - guess
// among guesses at or under it wins, guesses above take no part. All-over
// mode (every guess non-zero and above): the smallest guess - actual wins.
// The smallest difference starts at 100, so a larger one never qualifies.
std::vector<week_files::WinnerCandidate> tie_break_filter(
    const std::vector<week_files::WinnerCandidate>& candidates, TieBreakGuess guess,
    std::int16_t actual);

// Both passes, the total first; the first candidate left, or nothing.
std::optional<std::string> pick_weekly_winner(
    const std::vector<week_files::WinnerCandidate>& candidates, std::int16_t last_game_total,
    std::int16_t last_game_home_score);

}  // namespace pool::maintenance
