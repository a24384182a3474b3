#include "maintenance/automatic_cycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "session/configuration.h"
#include "session/session.h"
#include "testing/door_fixture.h"

namespace pool::maintenance {
namespace {

using pool::testing::crlf_lines;
using pool::testing::read_file;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// The fake clock starts on 22 December 2026 ("261222").
class AutomaticCycleTest : public pool::testing::DoorTest {
 protected:
  AutomaticCycleTest() {
    session.config.cycle_days = 3;
    session.config.current_week = 5;
    session.config.lock_time = "27010313";
  }

  // One returning caller's check; the week run only records that it ran.
  void check() {
    visit_state::Visit visit{door(), session};
    session.team_loading = true;
    automatic_cycle_check(visit, [this](visit_state::Visit&) {
      runs.push_back(session.season_ending);
      maint_at_run = read_file("maint.vpm");
      days_at_run = session.days_to_new_games;
    });
    EXPECT_FALSE(session.team_loading);
  }

  session::Session session;
  std::vector<bool> runs;    // season_ending at each run
  std::string maint_at_run;  // maint.vpm as the last run found it
  std::int16_t days_at_run = 0;
};

TEST_F(AutomaticCycleTest, CounterFallsOncePerCallingDay) {
  write_file("maint.vpm", crlf_lines({"261222", "3"}));
  // Callers on days 1, 1, 2 and 5 of a 3-day cycle.
  struct Step {
    int day;
    std::int16_t days_left;
    const char* maint;
  } const steps[] = {
      {1, 3, "261222"},
      {1, 3, "261222"},
      {2, 2, "261223"},
      {5, 1, "261226"},  // three days passed, one step
  };
  int today = 1;
  for (const Step& step : steps) {
    clock.advance_ms((step.day - today) * kDayMs);
    today = step.day;
    check();
    EXPECT_EQ(session.days_to_new_games, step.days_left) << "day " << step.day;
    EXPECT_EQ(read_file("maint.vpm"), crlf_lines({step.maint, std::to_string(step.days_left)}))
        << "day " << step.day;
  }
  EXPECT_TRUE(runs.empty());
  EXPECT_THAT(caller.output(), Not(HasSubstr("maintenance in progress")));
}

// The counter that runs out is left on file as it was for the run, which
// writes it full with its own changes (here the run only records what it
// found): a run cut short leaves it to run out again.
TEST_F(AutomaticCycleTest, RunningOutRunsTheWeekWithTheCounterFullForItsCommit) {
  struct Row {
    std::int16_t week;
    std::vector<bool> runs;
  } const rows[] = {
      {1, {false}}, {16, {false}}, {17, {true}},  // the run closes the season
  };
  for (const Row& row : rows) {
    runs.clear();
    session.config.current_week = row.week;
    session.season_ending = false;
    write_file("maint.vpm", crlf_lines({"261221", "1"}));
    check();
    EXPECT_EQ(runs, row.runs) << "week " << row.week;
    EXPECT_EQ(days_at_run, 3) << "week " << row.week;
    EXPECT_EQ(session.days_to_new_games, 3) << "week " << row.week;
    EXPECT_EQ(maint_at_run, crlf_lines({"261221", "1"})) << "week " << row.week;
    EXPECT_EQ(read_file("maint.vpm"), crlf_lines({"261221", "1"})) << "week " << row.week;
  }
  EXPECT_THAT(caller.output(), HasSubstr("Please wait, maintenance in progress"));
}

TEST_F(AutomaticCycleTest, ClosedSeasonGoesIntoTheHallOfFameWithoutARun) {
  services::DoorSettings settings = pool::testing::test_settings();
  settings.config_file_name = "pool.cnf";
  make_door(settings);
  session.config.scores_bulletin = "scores.bul";
  session.config.cash_bulletin = "cash.bul";
  session.config.current_week = 18;
  write_file("maint.vpm", crlf_lines({"261221", "1"}));
  write_file("high.vpm", crlf_lines({"ACE", "42"}));
  write_file("cash.vpm", crlf_lines({"MONEYBAGS", "1530"}));
  write_file("pool.cnf", session::format_configuration(session.config));
  write_file("WEEK1",
             crlf_lines({"1", "27010313", "Sunday, Jan 3 at 1:00 PM", "Ace Team", "Two Team"}));
  check();
  EXPECT_TRUE(runs.empty());
  EXPECT_THAT(read_file("hofpts.vpm"), ::testing::StartsWith("ACE\r\n42\r\n"));
  EXPECT_THAT(read_file("hof.vpm"), HasSubstr("MONEYBAGS"));
  EXPECT_EQ(read_file("maint.vpm"), crlf_lines({"261222", "3"}));
  // The new season starts at week 1, its standings empty.
  EXPECT_EQ(session.config.current_week, 1);
  EXPECT_EQ(read_file("high.vpm"), "");
  EXPECT_EQ(read_file("teams.vpm"), crlf_lines({"Ace Team", "(0-0-0)", "Two Team", "(0-0-0)"}));
}

// Two nodes whose callers reach the closed season's expiry at the same
// moment: the second finds, under the lock, that the first has started the
// new season, and neither merges the champion a second time nor resets
// again; it takes the new season's configuration.
TEST_F(AutomaticCycleTest, TwoNodesAtTheSeasonsEndMergeTheChampionOnce) {
  services::DoorSettings settings = pool::testing::test_settings();
  settings.config_file_name = "pool.cnf";
  make_door(settings);
  session.config.scores_bulletin = "scores.bul";
  session.config.cash_bulletin = "cash.bul";
  session.config.current_week = 18;
  write_file("high.vpm", crlf_lines({"ACE", "42"}));
  write_file("cash.vpm", crlf_lines({"MONEYBAGS", "1530"}));
  write_file("pool.cnf", session::format_configuration(session.config));
  write_file("WEEK1",
             crlf_lines({"1", "27010313", "Sunday, Jan 3 at 1:00 PM", "Ace Team", "Two Team"}));
  session::Session other_node = session;  // read before either ran

  write_file("maint.vpm", crlf_lines({"261221", "1"}));
  check();
  const std::string points = read_file("hofpts.vpm");
  const std::string money = read_file("hofcash.vpm");
  ASSERT_THAT(points, ::testing::StartsWith("ACE\r\n42\r\n"));
  write_file("users.vpm", crlf_lines({"NEW PLAYER"}));  // the new season goes on

  // The other node read the counter run out before this one refilled it,
  // and the season's leaders before this one's reset emptied them.
  write_file("maint.vpm", crlf_lines({"261221", "1"}));
  write_file("high.vpm", crlf_lines({"ACE", "42"}));
  write_file("cash.vpm", crlf_lines({"MONEYBAGS", "1530"}));
  std::swap(session, other_node);
  check();
  EXPECT_EQ(read_file("hofpts.vpm"), points) << "the champion merged once";
  EXPECT_EQ(read_file("hofcash.vpm"), money);
  EXPECT_EQ(read_file("users.vpm"), crlf_lines({"NEW PLAYER"})) << "no second reset";
  EXPECT_EQ(session.config.current_week, 1);
}

TEST_F(AutomaticCycleTest, MissingCounterIsCreatedFullAndNotCounted) {
  check();
  EXPECT_EQ(read_file("maint.vpm"), crlf_lines({"261222", "3"}));
  EXPECT_EQ(session.maint_date, 261222);
  EXPECT_EQ(session.days_to_new_games, 3);
  EXPECT_TRUE(runs.empty());
}

TEST_F(AutomaticCycleTest, NegativeCycleIsAnErrorNamingTheLineBeforeAnyRun) {
  services::DoorSettings settings = pool::testing::test_settings();
  settings.config_file_name = "pool.cnf";
  make_door(settings);
  session.config.cycle_days = -1;
  write_file("maint.vpm", crlf_lines({"261222", "-1"}));
  EXPECT_EQ(pool::testing::exit_code_of([&] { check(); }), 99);
  EXPECT_THAT(read_file("$door.err"), HasSubstr("pool.cnf: line 19: -1 days between weeks"));
  EXPECT_EQ(read_file("maint.vpm"), crlf_lines({"261222", "-1"}));
  EXPECT_TRUE(runs.empty());
}

TEST_F(AutomaticCycleTest, ManualModeTouchesNothing) {
  session.config.cycle_days = 0;
  write_file("maint.vpm", crlf_lines({"261201", "1"}));
  check();
  EXPECT_EQ(read_file("maint.vpm"), crlf_lines({"261201", "1"}));
  EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace pool::maintenance
