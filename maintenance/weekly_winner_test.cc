#include "maintenance/weekly_winner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pool::maintenance {
namespace {

using week_files::WinnerCandidate;

std::string names(const std::vector<WinnerCandidate>& candidates) {
  std::string out;
  for (const auto& c : candidates) out += (out.empty() ? "" : ",") + c.name;
  return out;
}

TEST(TieBreakFilter, Cases) {
  struct Row {
    std::vector<WinnerCandidate> candidates;
    std::int16_t actual;
    const char* kept;
  } const rows[] = {
      // at-or-under: differences 1 and 45, the 47 takes no part
      {{{"A", 44, 0}, {"B", 47, 0}, {"C", 0, 0}}, 45, "A"},
      // everybody over: the smallest excess
      {{{"A", 50, 0}, {"B", 47, 0}}, 45, "B"},
      {{{"A", 45, 0}, {"B", 45, 0}}, 45, "A,B"},
      // a 0 guess counts as under every total, so the over guesses drop out
      {{{"A", 60, 0}, {"B", 0, 0}}, 45, "B"},
      // equal guesses under the total both go through
      {{{"A", 40, 0}, {"B", 46, 0}, {"C", 40, 0}}, 45, "A,C"},
      // a difference above 100 never qualifies
      {{{"A", 0, 0}}, 101, ""},
      {{{"A", 0, 0}}, 100, "A"},
      {{}, 45, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(names(tie_break_filter(row.candidates, TieBreakGuess::total, row.actual)), row.kept)
        << names(row.candidates) << " actual " << row.actual;
  }
}

TEST(PickWeeklyWinner, TotalThenHomeThenRosterOrder) {
  struct Row {
    std::vector<WinnerCandidate> candidates;
    const char* winner;  // "" for none
  } const rows[] = {
      {{{"A", 44, 20}, {"B", 47, 21}, {"C", 44, 21}}, "C"},  // level on total, home decides
      {{{"A", 44, 21}, {"B", 44, 21}}, "A"},                 // equal on everything: roster order
      {{{"A", 46, 30}, {"B", 48, 21}}, "A"},                 // all over on the total
      {{{"A", 40, 25}, {"B", 40, 23}}, "B"},                 // home guesses both over: smallest
      {{}, ""},                                              // empty roster
  };
  for (const Row& row : rows) {
    const auto winner = pick_weekly_winner(row.candidates, 45, 21);
    EXPECT_EQ(winner.value_or(""), row.winner) << names(row.candidates);
  }
}

}  // namespace
}  // namespace pool::maintenance
