// The maintenance menu's E, U, L and C, each driven on its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "maintenance/change_user.h"
#include "maintenance/edit_points.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance/toggle_lock.h"
#include "maintenance/user_status_listing.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "session/configuration.h"
#include "session/session.h"
#include "testing/door_fixture.h"
#include "testing/sample_configuration.h"
#include "testing/screen_checks.h"
#include "visit_state/player_file.h"

namespace pool::maintenance {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::directory_entries;
using pool::testing::exit_code_of;
using pool::testing::plain_text;
using pool::testing::read_file;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test starts with one player, the sysop, on file as record 0, on the roster and as the
// visit's caller. The configuration is both in memory and in pool.cnf, so a test can make the two
// differ. The team names are in teams.all, but no team has a record until a test adds one or a
// command creates it.
class MaintenanceCommandsTest : public pool::testing::DoorTest {
 protected:
  MaintenanceCommandsTest() {
    services::DoorSettings settings = pool::testing::test_settings("SAM SYSOP");
    settings.config_file_name = "pool.cnf";
    make_door(settings);
    session.config = pool::testing::sample_configuration();
    session.own_name = "SAM SYSOP";
    write_file("pool.cnf", session::format_configuration(session.config));
    write_file("teams.all", crlf_lines({"Bears", "Lions", "ACE"}));
    add("SAM SYSOP", 3, 1000);
    // The visit refers to the door and the session, so it can be built only after make_door; that
    // is why the member is an optional.
    visit_.emplace(visit_state::Visit{door(), session});
    // Record 0 is the sysop's because his was the first one appended. This is a copy: later
    // changes to it reach the file only when a command or save_player writes them.
    visit_->caller.record = *store().read(0);
    visit_->caller.number = 0;
  }

  players::PlayerStore store() { return players::PlayerStore(door().files()); }
  visit_state::Visit& visit() { return *visit_; }

  // A player with a record and a roster line, or a team with a record.
  std::int32_t add(const std::string& name, std::int16_t points, std::int32_t cash,
                   bool on_roster = true, std::string played = "N") {
    players::PlayerRecord record = players::blank_record();
    record.name = name;
    record.season_points = points;
    record.cash = cash;
    record.played = std::move(played);
    const std::int32_t number = store().append(record);
    // A team's record is added without this step, so its name is missing from the roster even
    // though a lookup in the store finds it.
    if (on_roster) players::add_roster_name(door().files(), name);
    return number;
  }
  // Reads the record from the store, not from the visit, so a test sees what was really saved.
  players::PlayerRecord on_file(const std::string& name) { return store().find(name).record; }

  // Enough for the pauses of a change of user; the Enters left over are
  // empty answers of the next one, which change nothing.
  static constexpr const char* kEnters = "\r\r\r";
  // The name the next change of user shows as in use.
  std::string name_in_use_next() {
    const std::string label = "Current name in use is ";
    // The output grows over the whole test, so the label is counted before and after the command.
    // Exactly one more must appear; otherwise a name left from an earlier change could be taken
    // for the new one.
    const std::size_t shown_before = count_of(plain_text(caller.output()), label);
    caller.keys(kEnters);
    change_user(visit());
    const std::string seen = plain_text(caller.output());
    const std::size_t at = seen.rfind(label);
    if (count_of(seen, label) != shown_before + 1) return "(not shown)";
    // The last label belongs to the change just made; the name runs from its end to the line end.
    const std::size_t from = at + label.size();
    return seen.substr(from, seen.find("\r\n", from) - from);
  }

  // Declared before visit_, which refers to it, and so destroyed after it.
  session::Session session;

 private:
  std::optional<visit_state::Visit> visit_;
};

TEST_F(MaintenanceCommandsTest, LockTwiceComesBackAndEachChangeIsOnFile) {
  // One Enter for the pause after each of the two toggles.
  caller.keys("\r\r");
  toggle_lock(visit());
  EXPECT_EQ(session.config.lock_state.text(), "LOCKED");
  // The line ends on both sides matter: UNLOCKED contains LOCKED, so the bare word would match in
  // either state.
  EXPECT_THAT(read_file("pool.cnf"), HasSubstr("\r\nLOCKED\r\n"));
  EXPECT_THAT(plain_text(caller.output()), HasSubstr("The door is now LOCKED\r\n"));
  toggle_lock(visit());
  EXPECT_EQ(session.config.lock_state.text(), "UNLOCKED");
  // Comparing the whole text shows that file and memory agree on every setting, not just on the
  // lock.
  EXPECT_EQ(read_file("pool.cnf"), session::format_configuration(session.config));
  EXPECT_THAT(plain_text(caller.output()), HasSubstr("The door is now UNLOCKED\r\n"));
  EXPECT_EQ(pool::testing::count_of(caller.output(), "Press (Enter) to continue:"), 2u);
}

TEST_F(MaintenanceCommandsTest, LockFromAnyOtherValueLocks) {
  session.config.lock_state = "locked";
  caller.keys("\r");
  toggle_lock(visit());
  EXPECT_EQ(session.config.lock_state.text(), "LOCKED");
}

// While the sysop sat in this menu another node locked picking, or ran the
// week: L flips the lock the file holds; a week turned over meanwhile is
// neither written back to the old one nor locked.
TEST_F(MaintenanceCommandsTest, LockWorksOnTheConfigurationAsAnotherNodeLeftIt) {
  // A copy, so the session keeps its own state, which is not locked, while the file says LOCKED.
  // Flipping the state in memory would give LOCKED; the expected UNLOCKED can only come from the
  // file.
  session::Configuration elsewhere = session.config;
  elsewhere.lock_state = "LOCKED";
  write_file("pool.cnf", session::format_configuration(elsewhere));
  caller.keys("\r");
  toggle_lock(visit());
  EXPECT_EQ(session.config.lock_state.text(), "UNLOCKED");
  EXPECT_THAT(read_file("pool.cnf"), HasSubstr("\r\nUNLOCKED\r\n"));
  EXPECT_THAT(plain_text(caller.output()), HasSubstr("The door is now UNLOCKED\r\n"));

  elsewhere.current_week = 2;
  elsewhere.games_this_week = 9;
  elsewhere.lock_state = "UNLOCKED";
  // The file now holds week 2, while the session still has the week it started with. The text is
  // kept to check that the command leaves the file unchanged byte for byte.
  const std::string turned = session::format_configuration(elsewhere);
  write_file("pool.cnf", turned);
  caller.keys("\r");
  toggle_lock(visit());
  EXPECT_EQ(read_file("pool.cnf"), turned);
  // The toggle is refused, yet the session takes over the newer week and its lock state.
  EXPECT_EQ(session.config.current_week, 2);
  EXPECT_EQ(session.config.lock_state.text(), "UNLOCKED");
  EXPECT_THAT(plain_text(caller.output()),
              HasSubstr("This week was processed on another node meanwhile.\r\n"));
}

// The name is typed in lower case and must still find JOE PLAYER. His record is number 1, the
// second appended. The sysop's file record held 1000, so finding 777 there shows that it was saved
// before the switch.
TEST_F(MaintenanceCommandsTest, ChangeUserKeepsTheOtherRecordCurrent) {
  add("JOE PLAYER", 12, 640);
  visit().caller.record.cash = 777;  // the sysop's record in memory goes back first
  caller.keys("joe player\r").keys(kEnters);
  change_user(visit());
  EXPECT_EQ(visit().caller.record.name, "JOE PLAYER");
  EXPECT_EQ(visit().caller.record.cash, 640);
  EXPECT_EQ(visit().caller.number, 1);
  EXPECT_EQ(on_file("SAM SYSOP").cash, 777);
  EXPECT_THAT(plain_text(caller.output()), HasSubstr("Current name in use is SAM SYSOP\r\n"));
  EXPECT_EQ(name_in_use_next(), "JOE PLAYER");
}

TEST_F(MaintenanceCommandsTest, ChangeUserToANameNotOnFileBringsTheOwnRecordBack) {
  caller.keys("NOBODY\r").keys(kEnters);
  change_user(visit());
  EXPECT_EQ(visit().caller.record.name, "SAM SYSOP");
  EXPECT_EQ(name_in_use_next(), "SAM SYSOP");
  EXPECT_EQ(store().count(), 1);  // nobody enrolled
  // The roster is checked as well as the record count, since enrolling a player would touch both.
  EXPECT_EQ(players::read_roster(door().files()), (std::vector<std::string>{"SAM SYSOP"}));
}

// Having a record is not enough to become the current user: LIONS has one, but the name is in
// teams.all and not on the roster.
TEST_F(MaintenanceCommandsTest, ChangeUserToATeamNameBringsTheOwnRecordBack) {
  add("LIONS", 0, 0, false);  // a team's record
  caller.keys("LIONS\r").keys(kEnters);
  change_user(visit());
  EXPECT_EQ(visit().caller.record.name, "SAM SYSOP");
  EXPECT_EQ(name_in_use_next(), "SAM SYSOP");
}

TEST_F(MaintenanceCommandsTest, EditPlayerPointsAndCash) {
  add("JOE PLAYER", 12, 640);
  // In order: the name, Y and a value for the points, Y and a value for the cash, then Enter for
  // the closing pause.
  caller.keys("Joe Player\r").line("Y").line("15").line("Y").line("1250").keys("\r");
  edit_points(visit());
  EXPECT_EQ(on_file("JOE PLAYER").season_points, 15);
  EXPECT_EQ(on_file("JOE PLAYER").cash, 1250);
  // Editing another player must leave the visit with the sysop's record.
  EXPECT_EQ(visit().caller.record.name, "SAM SYSOP");
  const std::string shown = plain_text(caller.output());
  EXPECT_THAT(shown, HasSubstr("JOE PLAYER now has 12 points.\r\n"));
  EXPECT_THAT(shown, HasSubstr("JOE PLAYER now has 15 points.\r\n"));
  EXPECT_THAT(shown, HasSubstr("JOE PLAYER also has $640.\r\n"));
  EXPECT_THAT(shown, HasSubstr("JOE PLAYER now has $1250.\r\n"));
  // No key left over means that every queued answer was asked for; an omitted question or pause
  // would leave some behind.
  EXPECT_EQ(caller.keys_left(), 0u);
}

// The sysop edits his own record: what the visit holds of it afterwards
// (and writes last) is the edited record, with the change he had not yet
// saved when he asked for the edit.
TEST_F(MaintenanceCommandsTest, EditOfTheSysopsOwnRecordIsTheVisitsRecordAfterwards) {
  visit().caller.record.cash = 777;
  caller.keys("SAM SYSOP\r").line("Y").line("15").line("N");
  edit_points(visit());
  EXPECT_EQ(visit().caller.record.season_points, 15);
  EXPECT_EQ(visit().caller.record.cash, 777);
  // Saving exposes a stale copy. If the visit had kept its old record, this would put the points
  // back to 3; if the edit had started from the file's record, the cash would be 1000 instead of
  // 777.
  visit_state::save_player(visit(), visit().caller);
  EXPECT_EQ(on_file("SAM SYSOP").season_points, 15);
  EXPECT_EQ(on_file("SAM SYSOP").cash, 777);
}

TEST_F(MaintenanceCommandsTest, EditAnswersThatChangeNothing) {
  add("JOE PLAYER", 12, 640);
  // Points: Y with an empty answer keeps them; cash: not Y, so no pause.
  caller.keys("JOE PLAYER\r").line("Y").line("").line("N");
  edit_points(visit());
  EXPECT_EQ(on_file("JOE PLAYER").season_points, 12);
  EXPECT_EQ(on_file("JOE PLAYER").cash, 640);
  EXPECT_THAT(caller.output(), Not(HasSubstr("Press (Enter)")));
  EXPECT_EQ(caller.keys_left(), 0u);
}

// Every answer read only its digits and wrapped: 4294967295 stored -1,
// -1 stored 1, abc stored 0. Now a value outside the field is asked again
// and an answer without a digit changes nothing.
TEST_F(MaintenanceCommandsTest, EditRefusesValuesOutsideTheFieldAndAsksAgain) {
  // The limits are those of the fields: points are 16 bits, so 32767 is accepted and 32768
  // refused; cash is 32 bits, so 2147483647 is accepted and 2147483648 refused.
  const struct {
    const char* name;
    std::vector<const char*> points;  // the answers typed, in turn
    std::vector<const char*> cash;
    std::int16_t points_after;
    std::int32_t cash_after;
    // Counts both questions together: one bad answer for the points and one for the cash make 2.
    int refusals;
  } cases[] = {
      {"in range", {"15"}, {"1250"}, 15, 1250, 0},
      {"the highest values", {"32767"}, {"2147483647"}, 32767, 2147483647, 0},
      {"zero", {"0"}, {" 0 "}, 0, 0, 0},
      {"beyond 32 bits, then good", {"4294967295", "20"}, {"4294967295", "900"}, 20, 900, 2},
      {"beyond 31 bits", {"32768", "21"}, {"2147483648", "901"}, 21, 901, 2},
      {"twenty nines", {"99999999999999999999", "22"}, {"99999999999999999999", "902"}, 22, 902, 2},
      {"negative", {"-1", "23"}, {"-1", "903"}, 23, 903, 2},
      {"digits among letters", {"1x2", "24"}, {"$500", "904"}, 24, 904, 2},
      {"no digits keeps the value", {"abc"}, {"   "}, 12, 640, 0},
  };
  int player = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row gets a player of its own, so it starts from 12 points and $640 whatever the rows
    // before it stored. The last row relies on those values staying.
    const std::string name = "JOE PLAYER " + std::to_string(++player);
    add(name, 12, 640);
    caller.keys(name + "\r").line("Y");
    // A refused answer is followed by the next one in the list, which the repeated question takes.
    // Were the question not repeated, the later answers would go to the wrong questions.
    for (const char* typed : row.points) caller.line(typed);
    caller.line("Y");
    for (const char* typed : row.cash) caller.line(typed);
    caller.keys("\r");
    // Drops the output so far, so that the refusals counted below belong to this row alone.
    caller.take_new_output();
    edit_points(visit());
    EXPECT_EQ(on_file(name).season_points, row.points_after);
    EXPECT_EQ(on_file(name).cash, row.cash_after);
    const std::string shown = plain_text(caller.take_new_output());
    EXPECT_EQ(count_of(shown, "Enter a number from 0 to 32767.") +
                  count_of(shown, "Enter a number from 0 to 2147483647."),
              static_cast<std::size_t>(row.refusals));
    EXPECT_EQ(caller.keys_left(), 0u);
  }
}

// Wins take 7 after 70000 is refused, losses take 0 after -2 is refused, and x, having no digit,
// leaves the ties at 0 without a refusal. That makes two refusals in all.
TEST_F(MaintenanceCommandsTest, EditTeamRefusesCountsOutsideTheField) {
  caller.keys("LIONS\r").line("70000").line("7").line("-2").line("0").line("x").keys("\r");
  edit_points(visit());
  const players::NameLookup lions = store().find("LIONS");
  ASSERT_TRUE(lions.found);
  players::PlayerRecord team = lions.record;
  EXPECT_EQ(team.team_wins(), 7);
  EXPECT_EQ(team.team_losses(), 0);
  EXPECT_EQ(team.team_ties(), 0);
  EXPECT_EQ(count_of(plain_text(caller.output()), "Enter a number from 0 to 32767."), 2u);
  EXPECT_EQ(caller.keys_left(), 0u);
}

TEST_F(MaintenanceCommandsTest, EditNameOfAPlayerAndATeamEditsOnlyThePlayer) {
  add("ACE", 9, 900);
  add("ACE", 0, 0, false);  // a team record of the same name, after it
  caller.keys("ACE\r").line("Y").line("10").line("N");
  edit_points(visit());
  // Read by number because two records share the name: the player's is 1, the team's 2.
  EXPECT_EQ(store().read(1)->season_points, 10);
  // The wins prompt belongs to the team questions, so its absence shows that the team was not
  // offered for editing.
  EXPECT_THAT(caller.output(), Not(HasSubstr("Enter Total Wins")));
}

// LIONS matches the Lions of teams.all but has no record yet, so the first line shown has zeros.
// The empty answer keeps the losses at 0 between the two counts that are typed.
TEST_F(MaintenanceCommandsTest, EditTeamWithoutARecordCreatesIt) {
  caller.keys("LIONS\r").line("7").line("").line("2").keys("\r");
  edit_points(visit());
  const players::NameLookup lions = store().find("LIONS");
  ASSERT_TRUE(lions.found);
  players::PlayerRecord team = lions.record;
  EXPECT_EQ(team.team_wins(), 7);
  EXPECT_EQ(team.team_losses(), 0);
  EXPECT_EQ(team.team_ties(), 2);
  const std::string shown = plain_text(caller.output());
  EXPECT_THAT(shown, HasSubstr("LIONS now has 0 Wins, 0 Losses, & 0 Ties.\r\n"));
  EXPECT_THAT(shown, HasSubstr("LIONS now has 7 Wins, 0 Losses, & 2 Ties \r\n"));
  EXPECT_EQ(visit().caller.record.name, "SAM SYSOP");
}

TEST_F(MaintenanceCommandsTest, EditNameFoundNowhereIsReported) {
  // The second Enter answers the pause after the message.
  caller.keys("ZEBRAS\r\r");
  edit_points(visit());
  EXPECT_THAT(plain_text(caller.output()), HasSubstr(" Sorry, (ZEBRAS) was not found!\r\n"));
  // Unlike a team from teams.all, an unknown name must not get a record.
  EXPECT_EQ(store().count(), 1);
}

TEST_F(MaintenanceCommandsTest, EditWithoutTeamsAllIsFatal) {
  // The fixture wrote this file. Without it the edit has to end the door with exit code 99.
  std::filesystem::remove("teams.all");
  EXPECT_EQ(exit_code_of([&] { edit_points(visit()); }), 99);
}

// Rows follow the order in which the players were added. Names are aligned on the right, which
// puts the played letter in column 42 for each of them.
TEST_F(MaintenanceCommandsTest, StatusListingShowsEveryRosterPlayer) {
  add("JOE PLAYER", 12, 640, true, "Y");
  add("ANN", 2, 10, true, "N");
  caller.keys("\r");
  list_user_status(visit());
  pool::testing::ScreenModel& shown = screen();
  EXPECT_EQ(shown.row_text(2), "                      Current User Status Listing");
  EXPECT_EQ(shown.row_text(4), "                     Name         Played This Week");
  EXPECT_EQ(shown.row_text(5), "                      SAM SYSOP          N");
  EXPECT_EQ(shown.row_text(6), "                     JOE PLAYER          Y");
  EXPECT_EQ(shown.row_text(7), "                            ANN          N");
  // The letter's colour depends on the answer: 9 for Y, 12 for N.
  EXPECT_EQ(shown.cell(6, 42).foreground, 9);
  EXPECT_EQ(shown.cell(7, 42).foreground, 12);
  EXPECT_EQ(visit().caller.record.name, "SAM SYSOP");
  // The listing must not leave this temporary file behind.
  EXPECT_THAT(directory_entries(), Not(::testing::Contains("users.tmp")));
}

TEST_F(MaintenanceCommandsTest, FreeDiskSpaceOnlyOnTheLocalConsole) {
  // Without sysop rights the menu returns before it shows anything.
  session.sysop_rights = true;
  file_system.set_free_space(123456);
  // The empty line answers the pause after L; Q then leaves the menu.
  caller.line("L").line("").line("Q");
  maintenance_menu(visit());
  EXPECT_THAT(console.str(), HasSubstr("    Free Disk Space = 123456 Bytes"));
  EXPECT_THAT(caller.output(), Not(HasSubstr("Free Disk Space")));
  // The menu came twice: before L and after it.
  EXPECT_EQ(pool::testing::count_of(console.str(), "Free Disk Space"), 2u);
  // Shows that the L typed in the menu really reached the toggle.
  EXPECT_EQ(session.config.lock_state.text(), "LOCKED");
}

// 77 GB free showed as 21474836: capped at 2^31-1, then cut to 8 digits.
TEST_F(MaintenanceCommandsTest, FreeDiskSpaceIsTheRealFigure) {
  session.sysop_rights = true;
  // Each figure breaks one of the old limits: 77000000000 and 2147483648 lie above 2^31-1, and
  // 123456789 lies below it but has nine digits.
  for (const std::int64_t free_bytes :
       {std::int64_t{77} * 1000 * 1000 * 1000, std::int64_t{2147483648}, std::int64_t{123456789}}) {
    // Emptied on each round, so that a figure from an earlier one cannot satisfy the check.
    console.str("");
    file_system.set_free_space(free_bytes);
    caller.line("Q");
    maintenance_menu(visit());
    EXPECT_THAT(console.str(),
                HasSubstr("    Free Disk Space = " + std::to_string(free_bytes) + " Bytes"));
  }
}

}  // namespace
}  // namespace pool::maintenance
