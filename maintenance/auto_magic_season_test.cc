// A whole Auto-Magic season driven by the clock: a returning caller every
// day of a 2-day cycle on the sample installation's seventeen week files.
// The counter runs down, every expiry runs a week with drawn results, the
// run of week 17 closes the season, and the next expiry writes the hall of
// fame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "maintenance/automatic_cycle.h"
#include "maintenance/hall_of_fame.h"
#include "maintenance/testing/week_one_fixture.h"
#include "players/player_store.h"
#include "session/session.h"
#include "testing/door_fixture.h"

namespace pool::maintenance {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::read_file;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

class AutoMagicSeasonTest : public pool::testing::DoorTest {
 protected:
  AutoMagicSeasonTest() {
    services::DoorSettings settings = pool::testing::test_settings("ANN");
    settings.config_file_name = "pool.cnf";
    make_door(settings);
    session.config =
        testing::lay_out_week_one(door().files(), /*cycle_days=*/2, door().date_yymmdd());
    session.own_name = "ANN";
  }

  // One returning caller on the next day: the day's check, with Enter for
  // every pause of a run.
  void next_day_caller() {
    clock.advance_ms(kDayMs);
    caller.keys(std::string(40, '\r'));
    visit_state::Visit visit{door(), session};
    visit.caller.record = *players::PlayerStore(door().files()).read(0);
    automatic_cycle_check(visit);
  }

  session::Session session;
};

TEST_F(AutoMagicSeasonTest, SeventeenRunsCloseTheSeasonAndTheNextExpiryWritesTheHallOfFame) {
  for (int week = 1; week <= 17; ++week) {
    SCOPED_TRACE("week " + std::to_string(week));
    next_day_caller();  // the counter falls to 1
    EXPECT_EQ(session.config.current_week, week);
    EXPECT_EQ(session.days_to_new_games, 1);
    next_day_caller();  // and runs out: the week is run
    EXPECT_EQ(session.days_to_new_games, 2);
    ASSERT_EQ(session.config.current_week, week + 1);
    EXPECT_EQ(read_file("maint.vpm"), crlf_lines({door().date_yymmdd(), "2"}));
  }
  // Week 17 was the season's last: no games, the season over.
  EXPECT_EQ(session.config.games_this_week, 0);
  EXPECT_EQ(session.config.lock_time, "00000000");
  EXPECT_EQ(session.config.lock_text, "The Season is over, Thanks for playing!");
  EXPECT_EQ(count_of(caller.output(), "Please wait, maintenance in progress"), 17u);
  // Every week was scored: seventeen weeks for each player.
  EXPECT_EQ(players::PlayerStore(door().files()).find("ANN").record.weeks_scored, 17);
  EXPECT_FALSE(std::filesystem::exists("hof.vpm"));
  // The winners by week: the five header lines and one line a week.
  EXPECT_EQ(count_of(read_file("weekly.vpm"), "\r\n"), 5u + 17u);
  const std::string season_leader = read_file("high.vpm");
  ASSERT_FALSE(season_leader.empty());

  next_day_caller();  // the counter falls to 1: nothing yet
  EXPECT_FALSE(std::filesystem::exists("hof.vpm"));
  next_day_caller();  // runs out with the season closed
  EXPECT_EQ(count_of(caller.output(), "Please wait, maintenance in progress"), 18u);
  EXPECT_THAT(read_file("hof.vpm"), HasSubstr("finished as Champion winning"));
  // The season's leader heads the new points list.
  EXPECT_THAT(read_file("hofpts.vpm"), StartsWith(season_leader));
  // And a new season has started at week 1 with the counter full; the
  // hall of fame stays.
  EXPECT_EQ(session.config.current_week, 1);
  EXPECT_EQ(session.config.games_this_week, 14);
  EXPECT_THAT(caller.output(), HasSubstr("Season Reset in progress, please wait."));
  EXPECT_EQ(read_file("high.vpm"), "");
  EXPECT_THAT(read_file("hofpts.vpm"), StartsWith(season_leader));

  // The first week of the new season runs two days later.
  next_day_caller();
  next_day_caller();
  EXPECT_EQ(session.config.current_week, 2);
  EXPECT_EQ(read_file("maint.vpm"), crlf_lines({door().date_yymmdd(), "2"}));
}

TEST_F(AutoMagicSeasonTest, AMissingNextWeekIsReportedBeforeTheWeekIsScored) {
  next_day_caller();
  next_day_caller();  // week 1 is run
  ASSERT_EQ(session.config.current_week, 2);
  std::filesystem::rename("WEEK3", "week3.away");
  const std::string pool_before = read_file("pool.vpm");
  const std::string weekly_before = read_file("weekly.vpm");
  next_day_caller();
  for (int visit = 0; visit < 2; ++visit) {  // the day it runs out, and a caller after
    EXPECT_EQ(pool::testing::exit_code_of([&] { next_day_caller(); }), 99);
    EXPECT_EQ(read_file("pool.vpm"), pool_before) << "nobody scored";
    EXPECT_EQ(read_file("weekly.vpm"), weekly_before);
  }
  EXPECT_THAT(read_file("$door.err"), HasSubstr("WEEK3"));

  // The file back: the next caller runs week 2, once.
  std::filesystem::rename("week3.away", "WEEK3");
  next_day_caller();
  EXPECT_EQ(session.config.current_week, 3);
  EXPECT_EQ(players::PlayerStore(door().files()).find("ANN").record.weeks_scored, 2);
}

}  // namespace
}  // namespace pool::maintenance
