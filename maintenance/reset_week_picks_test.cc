#include "maintenance/reset_week_picks.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "door/testing/visit_fixture.h"

namespace pool::maintenance {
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

TEST(ResetPicksOfRecord, DefaultPickAndNoWagersOrNextWeeksCarriedIn) {
  struct Row {
    const char* name;
    const char* line_11;
    bool early;  // next week's picks were entered
    const char* pick;
    std::int32_t wager;
    std::int16_t total, home;
    const char* played;
  };
  const Row rows[] = {
      {"HOME", "HOME", false, "H", 0, 41, 20, "N"},
      {"NULL", "NULL", false, " ", 0, 41, 20, "N"},
      {"lower-case home is not HOME", "home", false, " ", 0, 41, 20, "N"},
      {"early picks win over HOME", "HOME", true, "T", 40, 33, 17, "Y"},
      {"early picks win over NULL", "NULL", true, "T", 40, 33, 17, "Y"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlayerRecord record = played_week();
    if (row.early) {
      record.next_picks = all("T");
      record.next_wagers.fill(40);
      record.next_total_guess = 33;
      record.next_home_guess = 17;
    }
    reset_picks_of_record(record, row.line_11);
    EXPECT_EQ(record.picks, all(row.pick));
    for (std::int32_t wager : record.wagers) EXPECT_EQ(wager, row.wager);
    EXPECT_EQ(record.total_guess, row.total);
    EXPECT_EQ(record.home_guess, row.home);
    EXPECT_EQ(record.played, row.played);
    EXPECT_EQ(record.cash, 650) << "cash never moves";
    // Next week's picks are used up: position 1 cleared, the rest kept.
    EXPECT_EQ(record.next_picks[0], " ");
    EXPECT_EQ(record.next_picks[1], row.early ? "T" : " ");
    for (std::int32_t wager : record.next_wagers) EXPECT_EQ(wager, 0);
  }
}

class ResetWeekPicksTest : public door::testing::VisitFixture {};

TEST_F(ResetWeekPicksTest, SavesTheRecordAtOnce) {
  record() = played_week();
  session.config.reset_picks = "NULL";
  reset_week_picks(visit());
  const auto stored = stored_record();
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, record());
  EXPECT_EQ(stored->picks, all(" "));
}

}  // namespace
}  // namespace pool::maintenance
