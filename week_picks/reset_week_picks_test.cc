#include "week_picks/reset_week_picks.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "visit_state/testing/visit_fixture.h"

namespace pool::week_picks {
namespace {

using players::kGames;
using players::PlayerRecord;

std::array<std::string, kGames> all(const char* pick) {
  std::array<std::string, kGames> picks;
  picks.fill(pick);
  return picks;
}

PlayerRecord played_week() {
  PlayerRecord record = players::blank_record();
  record.name = "TEST CALLER";
  record.picks = all("V");
  record.wagers.fill(25);
  record.cash = 650;
  record.total_guess = 41;
  record.home_guess = 20;
  record.played = "N";
  return record;
}

class ResetWeekPicksTest : public pool::visit_state::testing::VisitFixture {};

TEST_F(ResetWeekPicksTest, TheDefaultOfLine11AndTheRecordSavedAtOnce) {
  struct Row {
    const char* line_11;
    bool early;  // next week's picks were entered
    const char* pick;
    std::int16_t total;
    std::int16_t home;
  };
  // Last week's guesses (41 and 20) never stay for the new week.
  const Row rows[] = {
      {"HOME", false, "H", 0, 0},  {"NULL", false, " ", 0, 0},  {"home", false, " ", 0, 0},
      {"HOME", true, "T", 33, 12}, {"NULL", true, "T", 33, 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.line_11) + (row.early ? ", early picks" : ""));
    record() = played_week();
    if (row.early) {
      record().next_picks = all("T");
      record().next_total_guess = 33;
      record().next_home_guess = 12;
    }
    session.config.reset_picks = row.line_11;
    reset_week_picks(visit());
    EXPECT_EQ(record().picks, all(row.pick));
    EXPECT_EQ(record().total_guess, row.total);
    EXPECT_EQ(record().home_guess, row.home);
    for (std::int32_t wager : record().wagers) EXPECT_EQ(wager, 0);
    const auto stored = stored_record();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, record());
  }
}

}  // namespace
}  // namespace pool::week_picks
