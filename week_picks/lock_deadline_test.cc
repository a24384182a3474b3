#include "week_picks/lock_deadline.h"

#include <gtest/gtest.h>

#include <string>

#include "session/configuration.h"
#include "visit_state/testing/visit_fixture.h"

namespace pool::week_picks {
namespace {

using pool::testing::exit_code_of;
using pool::testing::read_file;

class LockDeadlineTest : public pool::visit_state::testing::VisitFixture {};

TEST_F(LockDeadlineTest, LocksInManualModeOnceTheStampReachesTheLock) {
  struct Row {
    const char* name;
    const char* stamp;
    const char* lock;
    std::int16_t cycle_days;
    const char* state_after;
    bool rewritten;
  };
  const Row rows[] = {
      {"an hour before", "26122712", "26122713", 0, "UNLOCKED", false},
      {"the lock hour", "26122713", "26122713", 0, "LOCKED", true},
      {"a day after", "26122812", "26122713", 0, "LOCKED", true},
      {"a year before, later day", "25123123", "26010100", 0, "UNLOCKED", false},
      {"season over", "26122212", "00000000", 0, "LOCKED", true},
      {"Auto-Magic keeps the state", "26122813", "26122713", 7, "UNLOCKED", true},
      {"Auto-Magic, season over", "26122212", "00000000", 7, "UNLOCKED", true},
  };
  visit();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session.config.visit_stamp = "00000000";
    session.config.lock_time = row.lock;
    session.config.cycle_days = row.cycle_days;
    session.config.lock_state = "UNLOCKED";
    const std::string before = session::format_configuration(session.config);
    pool::testing::write_file("pool.cnf", before);
    session.config.visit_stamp = row.stamp;
    check_lock_deadline(visit());
    EXPECT_EQ(session.config.lock_state.text(), row.state_after);
    EXPECT_EQ(read_file("pool.cnf"),
              row.rewritten ? session::format_configuration(session.config) : before);
    // No shared work file is left or used.
    EXPECT_FALSE(std::filesystem::exists("systime.vpm"));
  }
}

TEST_F(LockDeadlineTest, AWeekAnotherNodeLoadedMeanwhileStaysOpen) {
  // This visit read week 1 (deadline passed); the file says week 2 now.
  visit();
  session::Configuration week2 = session.config;
  week2.current_week = 2;
  week2.lock_time = "26122913";
  week2.lock_text = "Tuesday at 1:00 PM";
  pool::testing::write_file("pool.cnf", session::format_configuration(week2));
  session.config.lock_time = "26122212";
  session.config.visit_stamp = "26122212";
  check_lock_deadline(visit());
  EXPECT_EQ(session.config.lock_state.text(), "LOCKED") << "this visit's week is locked";
  session::Configuration on_disk;
  std::string error;
  ASSERT_TRUE(session::parse_configuration(read_file("pool.cnf"), &on_disk, &error));
  week2.visit_stamp = "26122212";
  EXPECT_EQ(on_disk, week2) << "week 2 stays loaded and unlocked";
}

TEST_F(LockDeadlineTest, ALockLineThatIsNoNumberIsFatalNamingIt) {
  session.config.lock_time = "SUNDAY";
  EXPECT_EQ(exit_code_of([&] { check_lock_deadline(visit()); }), 99);
  EXPECT_NE(read_file("$door.err").find("pool.cnf: line 22"), std::string::npos)
      << read_file("$door.err");
  EXPECT_EQ(session.config.lock_state.text(), "UNLOCKED");
}

}  // namespace
}  // namespace pool::week_picks
