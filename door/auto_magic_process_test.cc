// The built pooldoor in Auto-Magic mode on the days faketime gives it: the
// sysop comes back every day of a 1-day cycle and each new day's first
// visit runs the week before the menu.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "maintenance/testing/week_one_fixture.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "session/configuration.h"
#include "testing/child_process.h"
#include "testing/door_process.h"
#include "week_files/raw_standings.h"
#include "week_files/season_ledger.h"

namespace pool::door::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// faketime's library loaded into the door itself: the faketime program
// leaves a semaphore named by its process number behind at every run, and
// fails once a later run gets the same number.
constexpr const char* kFaketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

struct DayVisit {
  std::optional<pool::testing::ChildExit> end;
  std::string output;
};

// A LOCAL visit of the sysop on that day: Enter at every pause, then Q.
DayVisit visit_on(const std::string& day) {
  pool::testing::DoorProcess door(pool::testing::DoorLaunch{
      {POOLDOOR_BINARY, "pool.cnf", ".", "LOCAL"},
      // faketime's library comes before the sanitizer's in a sanitizer build
      {"POOLDOOR_DELAYS=off", "ASAN_OPTIONS=verify_asan_link_order=0",
       std::string("LD_PRELOAD=") + kFaketime, "FAKETIME=@" + day + " 12:00:00"},
      pool::testing::DoorLine::pipes,
      pool::testing::DoorErrors::screens});
  door.type(std::string(30, '\r') + "Q\r\r");
  door.keys.reset();  // after the keys the line is gone
  DayVisit visit;
  visit.end = door.child->wait(door.limit, door.screen.get());
  door.screen->read_until_eof(door.limit);
  visit.output = door.output();
  return visit;
}

class AutoMagicProcessTest : public VisitTest {};

TEST_F(AutoMagicProcessTest, EachNewDaysFirstVisitRunsTheWeek) {
  if (::access(kFaketime, R_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  make_door(pool::testing::test_settings());
  config = maintenance::testing::lay_out_week_one(door().files(), 1, "270105");
  install();
  players::PlayerRecord sysop = players::blank_record();
  sysop.name = "SAM SYSOP";
  players::PlayerStore(door().files()).append(sysop);
  players::add_roster_name(door().files(), "SAM SYSOP");

  struct Day {
    const char* date;
    std::int16_t week_after;
    bool ran;
  } const days[] = {
      {"2027-01-05", 1, false},  // the day the counter was set: nothing
      {"2027-01-06", 2, true},
      {"2027-01-06", 2, false},  // the same day again
      {"2027-01-09", 3, true},   // days passed count once
  };
  for (const Day& day : days) {
    SCOPED_TRACE(day.date);
    const DayVisit visit = visit_on(day.date);
    ASSERT_TRUE(visit.end && visit.end->exited) << visit.output;
    EXPECT_EQ(visit.end->code, 0) << visit.output;
    session::Configuration on_file;
    std::string error;
    ASSERT_TRUE(
        session::parse_configuration(pool::testing::read_file("pool.cnf"), &on_file, &error))
        << error;
    EXPECT_EQ(on_file.current_week, day.week_after);
    if (day.ran) {
      EXPECT_THAT(visit.output, HasSubstr("Please wait, maintenance in progress"));
    } else {
      EXPECT_THAT(visit.output, Not(HasSubstr("maintenance in progress")));
    }
    const std::string stamp = std::string(day.date).substr(2, 2) +
                              std::string(day.date).substr(5, 2) +
                              std::string(day.date).substr(8, 2);
    // Every visit leaves the day it counted (or found) in maint.vpm.
    EXPECT_EQ(pool::testing::read_file("maint.vpm"), pool::testing::crlf_lines({stamp, "1"}));
  }
  EXPECT_EQ(players::PlayerStore(door().files()).find("SAM SYSOP").record.weeks_scored, 2);
}

// Four weeks run by the built door, one a day: the season's ledger then
// recounts to every player's record, and its ranks and percentages are
// those of the scores bulletin. Besides the week's ANN and BOB (every pick
// "H"), CY picks visitors in every other game and leaves game B blank, and
// DI has no picks in week 1 (the reset to "HOME" gives picks after it).
TEST_F(AutoMagicProcessTest, FourWeeksLeaveALedgerThatRecountsToTheRecords) {
  if (::access(kFaketime, R_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  make_door(pool::testing::test_settings());
  config = maintenance::testing::lay_out_week_one(door().files(), 1, "270105");
  install();
  const std::vector<std::string> names{"ANN", "BOB", "SAM SYSOP", "CY", "DI"};  // roster order
  for (const std::string name : {"SAM SYSOP", "CY", "DI"}) {
    players::PlayerRecord record = players::blank_record();
    record.name = name;
    if (name == "CY") {
      for (std::size_t k = 0; k < record.picks.size(); k += 2) record.picks[k] = "V";
      record.picks[1] = " ";  // a game not picked: in games_played, not in picked
      record.total_guess = 41;
    }
    if (name == "DI") record.picks.fill(" ");
    players::PlayerStore(door().files()).append(record);
    players::add_roster_name(door().files(), name);
  }
  for (const char* day : {"2027-01-05", "2027-01-06", "2027-01-07", "2027-01-08", "2027-01-09"}) {
    const DayVisit visit = visit_on(day);

    ASSERT_TRUE(visit.end && visit.end->exited && visit.end->code == 0) << day << visit.output;
  }

  std::vector<week_files::LedgerWeek> weeks;
  std::string error;
  ASSERT_TRUE(week_files::parse_ledger(pool::testing::read_file("ledger.csv"), &weeks, &error))
      << error;

  ASSERT_EQ(weeks.size(), 4u);
  std::map<std::string, std::vector<week_files::LedgerLine>> lines_of;
  for (std::size_t n = 0; n < weeks.size(); ++n) {
    EXPECT_EQ(weeks[n].week, static_cast<std::int16_t>(n + 1));
    ASSERT_EQ(weeks[n].lines.size(), names.size());
    std::vector<std::int32_t> ranks;
    for (std::size_t place = 0; place < names.size(); ++place) {
      const week_files::LedgerLine& line = weeks[n].lines[place];
      EXPECT_EQ(line.name, names[place]) << "roster order";
      EXPECT_EQ(line.points, line.correct + line.bonus);
      EXPECT_TRUE(line.bonus == 0 || line.bonus == 3) << line.bonus;
      ranks.push_back(line.rank);
      lines_of[line.name].push_back(line);
    }
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<std::int32_t>{1, 2, 3, 4, 5})) << "week " << n + 1;
  }
  EXPECT_EQ(lines_of["DI"].front().picked, 0) << "no picks in week 1";
  EXPECT_EQ(lines_of["DI"].front().points, 0);

  ASSERT_EQ(pool::testing::read_file("users.vpm"),
            pool::testing::crlf_lines({"ANN", "BOB", "SAM SYSOP", "CY", "DI"}));
  const std::string scores = pool::testing::read_file("scores.bul");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const players::PlayerRecord record = players::PlayerStore(door().files()).find(name).record;
    std::int32_t points = 0, picked = 0, correct = 0;
    for (const week_files::LedgerLine& line : lines_of[name]) {
      points += line.points;
      picked += line.picked;
      correct += line.correct;
    }
    const week_files::LedgerLine& last = lines_of[name].back();
    EXPECT_EQ(static_cast<std::int16_t>(lines_of[name].size()), record.weeks_scored);
    EXPECT_EQ(points, record.season_points);
    EXPECT_EQ(picked, record.games_played - (name == "CY" ? 1 : 0))
        << "every game scored was picked, but for CY's blank one in week 1";
    EXPECT_EQ(last.cash, record.cash);
    EXPECT_EQ(last.won, record.week_won);
    EXPECT_EQ(last.lost, record.week_lost);
    EXPECT_EQ(last.points, record.week_points);
    // The scores bulletin's line at the last week's rank is this player's,
    // with the ledger's percentage.
    week_files::StandingsPlayer shown;
    shown.name = name;
    shown.games_played = record.games_played;
    shown.week_points = record.week_points;
    shown.picks_made = picked;
    shown.picks_correct = correct;
    const std::string line =
        week_files::format_scores_display_line(shown, config.min_games).substr(0, 72);
    std::size_t at = 0;
    for (int n = 1; n < 6 + last.rank; ++n) at = scores.find("\r\n", at) + 2;  // to line 6 + rank
    EXPECT_EQ(scores.substr(at, line.size()), line);
  }
}

}  // namespace
}  // namespace pool::door::testing
