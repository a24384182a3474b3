// Picking inside whole visits on the fake clock: the lock at the deadline
// goes by the time the caller entered the door.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "door/testing/visit_directory_fixture.h"
#include "door/visit_flow.h"
#include "players/player_record.h"
#include "session/configuration.h"
#include "testing/screen_checks.h"

namespace pool::door::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

session::Configuration configuration_on_disk() {
  session::Configuration config;
  std::string error;
  EXPECT_TRUE(session::parse_configuration(pool::testing::read_file("pool.cnf"), &config, &error))
      << error;
  return config;
}

void write_week_teams() {
  pool::testing::write_file(
      "teams.vpm",
      pool::testing::crlf_lines({"Bayou Gators", "(0-0-0)", "Iron Bison", "(0-0-0)", "Border Foxes",
                                 "(0-0-0)", "Steel Pilots", "(0-0-0)", "Delta Herons", "(0-0-0)",
                                 "Orchard Bees", "(0-0-0)"}));
}

std::optional<players::PlayerRecord> caller_record() {
  return players::decode_record(
      pool::testing::read_file("pool.vpm").substr(0, players::kRecordSize));
}

// The fake clock says 22 December 2026, 12:00: the visit's stamp is 26122212.
TEST_F(VisitTest, TheLockFallsOnTheSheetForACallerWhoCameAtTheDeadline) {
  config.lock_time = "26122212";
  install();
  enrol();
  write_week_teams();
  caller.line("").line("P").line("B").line("Q");
  EXPECT_EQ(run_visit(), 0);
  const std::string seen = pool::testing::plain_text(caller.output());
  // The menu still offered picking; the sheet's first prompt was the lock.
  EXPECT_THAT(seen, HasSubstr("Deadline for Game Picking is Sunday at 1:00 PM"));
  EXPECT_THAT(seen, HasSubstr(" Picking disabled while games in progress! "));
  EXPECT_THAT(seen, Not(HasSubstr("Select (Game Letter)")));
  EXPECT_EQ(configuration_on_disk().lock_state.text(), "LOCKED");
  EXPECT_EQ(configuration_on_disk().visit_stamp, "26122212");
  EXPECT_EQ(caller_record()->picks[1], "H") << "B changed nothing";
  EXPECT_EQ(caller_record()->played, "Y");
}

TEST_F(VisitTest, ACallerWhoCameBeforeTheDeadlineFinishesPicking) {
  config.lock_time = "26122213";
  install();
  enrol();
  write_week_teams();
  services::DoorSettings settings = pool::testing::test_settings();
  settings.caller.minutes_left = 120;
  caller.line("").line("P");
  // An hour and more on the sheet, a key now and then: 13:01 by the end.
  for (int i = 0; i < 16; ++i) caller.idle(230).keys("x\b");
  caller.line("B").line("Q").line("").line("").line("Q");
  EXPECT_EQ(run_visit(settings), 0);
  EXPECT_EQ(clock.wall_now() - pool::testing::FakeClock().wall_now() >= 61 * 60, true);
  const std::string seen = pool::testing::plain_text(caller.output());
  EXPECT_THAT(seen, Not(HasSubstr("Picking disabled")));
  EXPECT_EQ(caller_record()->picks[1], "V");
  EXPECT_EQ(configuration_on_disk().lock_state.text(), "UNLOCKED");
}

TEST_F(VisitTest, AHangUpOnTheSheetKeepsWhatWasPickedAndWagered) {
  install();
  enrol();
  write_week_teams();
  caller.line("").line("P").line("C").line("W").line("B").line("75").line("");
  caller.hang_up();
  EXPECT_EQ(run_visit(), 0);
  const std::optional<players::PlayerRecord> record = caller_record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->picks[2], "V");
  EXPECT_EQ(record->wagers[1], 75);
  EXPECT_EQ(record->cash, 925);
  EXPECT_EQ(record->played, "Y");
}

}  // namespace
}  // namespace pool::door::testing
