/*
 * Pairs the week's teams with their result letters by position and reads a letter from one team's
 * side. The teams decide how many games come back: surplus results are dropped, and a game without
 * one gets an empty letter.
 */
#include "week_files/week_games.h"

#include <cstddef>
#include <string>
#include <utility>

#include "files/letter_case.h"

namespace pool::week_files {

std::vector<GameResult> games_of_week(const TeamsOfWeek& teams, const WeekResults& results,
                                      bool week_zero) {
  std::vector<GameResult> games;
  games.reserve(teams.size());
  for (std::size_t game = 0; game < teams.size(); ++game) {
    GameResult played{
        week_zero ? "0" : (game < results.results.size() ? results.results[game] : ""),
        teams[game].visitor, teams[game].home};
    files::upcase(played.visitor);
    files::upcase(played.home);
    games.push_back(std::move(played));
  }
  return games;
}

TeamOutcome team_outcome(const GameResult& game, bool visitor) {
  if (game.result == "T") return TeamOutcome::tie;
  if (game.result == (visitor ? "V" : "H")) return TeamOutcome::win;
  if (game.result == (visitor ? "H" : "V")) return TeamOutcome::loss;
  // The comparisons are exact, so "", "0" and a lowercase "h" all end here.
  return TeamOutcome::none;
}

}  // namespace pool::week_files
