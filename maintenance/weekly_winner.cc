#include "maintenance/weekly_winner.h"

#include <algorithm>

namespace pool::maintenance {

std::vector<week_files::WinnerCandidate> tie_break_filter(
    const std::vector<week_files::WinnerCandidate>& candidates, TieBreakGuess guess,
    std::int16_t actual) {
  auto guess_of = [guess](const week_files::WinnerCandidate& c) -> int {
    return guess == TieBreakGuess::total ? c.total_guess : c.home_guess;
  };
  const int a = actual;
  const bool all_over = std::all_of(candidates.begin(), candidates.end(), [&](const auto& c) {
    return guess_of(c) != 0 && guess_of(c) > a;
  });
  // The difference a candidate takes part with, or nothing.
  auto difference = [&](const week_files::WinnerCandidate& c) -> std::optional<int> {
    const int g = guess_of(c);
    if (all_over) return g - a;
    if (g <= a) return a - g;
    return std::nullopt;
  };
  int tie_minimum = 100;
  for (const auto& c : candidates) {
    if (const auto d = difference(c)) tie_minimum = std::min(tie_minimum, *d);
  }
  std::vector<week_files::WinnerCandidate> kept;
  for (const auto& c : candidates) {
    if (const auto d = difference(c); d && *d == tie_minimum) kept.push_back(c);
  }
  return kept;
}

std::optional<std::string> pick_weekly_winner(
    const std::vector<week_files::WinnerCandidate>& candidates, std::int16_t last_game_total,
    std::int16_t last_game_home_score) {
  const auto on_total = tie_break_filter(candidates, TieBreakGuess::total, last_game_total);
  const auto on_home = tie_break_filter(on_total, TieBreakGuess::home, last_game_home_score);
  if (on_home.empty()) return std::nullopt;
  return on_home.front().name;
}

}  // namespace pool::maintenance
