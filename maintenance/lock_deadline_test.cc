/*
 * Checks when picking gets locked by comparing the visit stamp with the lock time, and when the
 * configuration is written. Both are eight digits read as year, month, day and hour. The table
 * covers manual mode and Auto-Magic mode, told apart by cycle_days, and a last test covers a lock
 * line that is not a number.
 */
#include "maintenance/lock_deadline.h"

#include <gtest/gtest.h>

#include <string>

#include "door/session/configuration.h"
#include "door/testing/visit_fixture.h"

namespace pool::maintenance {
namespace {

using door::testing::exit_code_of;
using door::testing::read_file;

class LockDeadlineTest : public door::testing::VisitFixture {};

TEST_F(LockDeadlineTest, LocksInManualModeOnceTheStampReachesTheLock) {
  struct Row {
    const char* name;
    const char* stamp;
    const char* lock;
    std::int16_t cycle_days;
    const char* state_after;
    bool rewritten;
  };
  // The stamp is compared as one whole number: 25123123 is below 26010100 although its month, day
  // and hour are higher. A lock time of 0 is below any real stamp, so it counts as reached.
  const Row rows[] = {
      {"an hour before", "26122712", "26122713", 0, "UNLOCKED", false},
      {"the lock hour", "26122713", "26122713", 0, "LOCKED", true},
      {"a day after", "26122812", "26122713", 0, "LOCKED", true},
      {"a year before, later day", "25123123", "26010100", 0, "UNLOCKED", false},
      {"season over", "26122212", "00000000", 0, "LOCKED", true},
      {"empty lock line counts as 0", "26122212", "", 0, "LOCKED", true},
      {"Auto-Magic keeps the state", "26122813", "26122713", 7, "UNLOCKED", true},
      {"Auto-Magic, season over", "26122212", "00000000", 7, "UNLOCKED", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Removed before each row, so a file found afterwards was written by this row's check.
    std::filesystem::remove("pool.cnf");
    session.config.visit_stamp = row.stamp;
    session.config.lock_time = row.lock;
    session.config.cycle_days = row.cycle_days;
    session.config.lock_state = "UNLOCKED";
    check_lock_deadline(visit());
    EXPECT_EQ(session.config.lock_state, row.state_after);
    // In the Auto-Magic rows the file is written although the lock state stays UNLOCKED, so a
    // write does not imply a change of state.
    if (row.rewritten) {
      EXPECT_EQ(read_file("pool.cnf"), door::session::format_configuration(session.config));
    } else {
      EXPECT_FALSE(std::filesystem::exists("pool.cnf"));
    }
    // No shared work file is left or used.
    EXPECT_FALSE(std::filesystem::exists("systime.vpm"));
  }
}

TEST_F(LockDeadlineTest, ALockLineThatIsNoNumberIsFatalNamingIt) {
  session.config.lock_time = "SUNDAY";
  EXPECT_EQ(exit_code_of([&] { check_lock_deadline(visit()); }), 99);
  EXPECT_NE(read_file("$door.err").find("pool.cnf: line 22"), std::string::npos)
      << read_file("$door.err");
  // The check stops before it touches the lock state.
  EXPECT_EQ(session.config.lock_state, "UNLOCKED");
}

}  // namespace
}  // namespace pool::maintenance
