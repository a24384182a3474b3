/*
 * Checks the pairing by flattening each game to one string, and the meaning of a letter by asking
 * about both sides of the same game.
 */
#include "week_files/week_games.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pool::week_files {
namespace {

// Each game as "RESULT|VISITOR|HOME".
std::vector<std::string> shown(const std::vector<GameResult>& games) {
  std::vector<std::string> lines;
  for (const GameResult& game : games)
    lines.push_back(game.result + "|" + game.visitor + "|" + game.home);
  return lines;
}

// The spellings differ between visitors and home teams so that a missed conversion on either side
// shows. Three games against two results leave the last one without a letter.
const TeamsOfWeek kTeams = {{"Bears", "(0-0-0)", "lions", "(0-0-0)"},
                            {"JETS", "(0-0-0)", "Giants", "(0-0-0)"},
                            {"colts", "(0-0-0)", "RAMS", "(0-0-0)"}};

// Each game's letter from the results in order, "" past their end; the teams
// upcased; week zero's letters all "0" whatever the results hold.
TEST(WeekGames, PairsEachGameWithItsResult) {
  WeekResults results;
  results.results = {"H", "T"};
  EXPECT_THAT(shown(games_of_week(kTeams, results, false)),
              ::testing::ElementsAre("H|BEARS|LIONS", "T|JETS|GIANTS", "|COLTS|RAMS"));
  // The same results go in again: "H" and "T" must give way to "0", and the third game gets "0"
  // instead of an empty letter.
  EXPECT_THAT(shown(games_of_week(kTeams, results, true)),
              ::testing::ElementsAre("0|BEARS|LIONS", "0|JETS|GIANTS", "0|COLTS|RAMS"));
}

TEST(WeekGames, TheLetterIsAWinALossOrATieForEachSide) {
  struct Case {
    const char* letter;
    TeamOutcome visitor;
    TeamOutcome home;
  };
  const Case cases[] = {
      {"V", TeamOutcome::win, TeamOutcome::loss},  {"H", TeamOutcome::loss, TeamOutcome::win},
      {"T", TeamOutcome::tie, TeamOutcome::tie},   {"", TeamOutcome::none, TeamOutcome::none},
      {"0", TeamOutcome::none, TeamOutcome::none}, {"h", TeamOutcome::none, TeamOutcome::none},
  };
  for (const Case& row : cases) {
    const GameResult game{row.letter, "BEARS", "LIONS"};
    // The quotes in the message keep the empty letter visible when a row fails.
    EXPECT_EQ(team_outcome(game, true), row.visitor) << '"' << row.letter << '"';
    EXPECT_EQ(team_outcome(game, false), row.home) << '"' << row.letter << '"';
  }
}

}  // namespace
}  // namespace pool::week_files
