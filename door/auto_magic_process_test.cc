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
#include "testing/door_process.h"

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
  std::optional<ChildExit> end;
  std::string output;
};

// A LOCAL visit of the sysop on that day: Enter at every pause, then Q.
DayVisit visit_on(const std::string& day) {
  DoorProcess door(
      DoorLaunch{{POOLDOOR_BINARY, "pool.cnf", ".", "LOCAL"},
                 // faketime's library comes before the sanitizer's in a sanitizer build
                 {"POOLDOOR_DELAYS=off", "ASAN_OPTIONS=verify_asan_link_order=0",
                  std::string("LD_PRELOAD=") + kFaketime, "FAKETIME=@" + day + " 12:00:00"},
                 DoorLine::pipes,
                 DoorErrors::screens});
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
