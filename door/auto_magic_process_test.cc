// The built pooldoor in Auto-Magic mode on the days faketime gives it: the
// sysop comes back every day of a 1-day cycle and each new day's first
// visit runs the week before the menu.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "door/testing/visit_directory_fixture.h"
#include "maintenance/testing/week_one_fixture.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "session/configuration.h"
#include "testing/child_process.h"

namespace pool::door::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kFaketime = "/usr/bin/faketime";

struct DayVisit {
  std::optional<ChildExit> end;
  std::string output;
};

// A LOCAL visit of the sysop on that day: Enter at every pause, then Q.
DayVisit visit_on(const std::string& day) {
  Pipe in = make_pipe();
  Pipe out = make_pipe();
  ChildProcess child(
      SpawnRequest{{kFaketime, day + " 12:00:00", POOLDOOR_BINARY, "pool.cnf", ".", "LOCAL"},
                   // faketime's library comes before the sanitizer's in a sanitizer build
                   {"POOLDOOR_DELAYS=off", "ASAN_OPTIONS=verify_asan_link_order=0"},
                   {{0, in.read_end.get()}, {1, out.write_end.get()}, {2, out.write_end.get()}},
                   false});
  in.read_end.reset();
  out.write_end.reset();
  EXPECT_EQ(files::write_all(in.write_end.get(), std::string(30, '\r') + "Q\r\r"), 0);
  in.write_end.reset();  // after the keys the line is gone
  OutputReader reader(out.read_end.get());
  DayVisit visit;
  visit.end = child.wait(10s, &reader);
  reader.read_until_eof(10s);
  visit.output = reader.bytes();
  return visit;
}

class AutoMagicProcessTest : public VisitTest {};

TEST_F(AutoMagicProcessTest, EachNewDaysFirstVisitRunsTheWeek) {
  if (::access(kFaketime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  make_door(test_settings());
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
    ASSERT_TRUE(session::parse_configuration(read_file("pool.cnf"), &on_file, &error)) << error;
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
    EXPECT_EQ(read_file("maint.vpm"), crlf_lines({stamp, "1"}));
  }
  EXPECT_EQ(players::PlayerStore(door().files()).find("SAM SYSOP").record.weeks_scored, 2);
}

}  // namespace
}  // namespace pool::door::testing
