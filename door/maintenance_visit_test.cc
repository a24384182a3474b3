// The maintenance menu's C in a whole visit: the other player's record
// stays current in the main menu afterwards; a name not on file is reported
// and the sysop's own record comes back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "door/testing/visit_directory_fixture.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "testing/screen_checks.h"

namespace pool::door::testing {
namespace {

using ::testing::HasSubstr;

class MaintenanceVisitTest : public VisitTest {
 protected:
  void add(const std::string& name, std::int32_t cash) {
    players::PlayerRecord record = players::blank_record();
    record.name = name;
    record.cash = cash;
    players::PlayerStore(door().files()).append(record);
    players::add_roster_name(door().files(), name);
  }
  int sysop_visit() {
    services::DoorSettings settings = pool::testing::test_settings("SAM SYSOP");
    settings.caller.security = 255;
    return run_visit(settings);
  }
  players::PlayerRecord on_file(const std::string& name) {
    return players::PlayerStore(door().files()).find(name).record;
  }
};

TEST_F(MaintenanceVisitTest, ChangedUserStaysCurrentInTheMainMenu) {
  install();
  add("SAM SYSOP", 1000);
  add("JOE PLAYER", 640);
  caller.line("").line("D").line("C").line("JOE PLAYER").line("Q").line("Q");
  EXPECT_EQ(sysop_visit(), 0);
  // The main menu after the maintenance menu shows Joe's statistics.
  const std::string seen = pool::testing::plain_text(caller.output());
  const std::size_t back = seen.rfind("What's your play?");
  ASSERT_NE(back, std::string::npos);
  EXPECT_THAT(seen.substr(seen.rfind("Your Statistics", back)), HasSubstr("$640"));
  EXPECT_EQ(on_file("JOE PLAYER").cash, 640);
  EXPECT_EQ(on_file("SAM SYSOP").cash, 1000);
}

TEST_F(MaintenanceVisitTest, ChangeToANameNotOnFileIsReported) {
  install();
  add("SAM SYSOP", 1000);
  caller.line("").line("D").line("C").line("NOBODY").line("").line("Q").line("Q");
  EXPECT_EQ(sysop_visit(), 0);
  EXPECT_THAT(pool::testing::plain_text(caller.output()), HasSubstr("NOBODY not found!"));
  EXPECT_EQ(players::PlayerStore(door().files()).count(), 1);
  EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({"SAM SYSOP"}));
}

}  // namespace
}  // namespace pool::door::testing
