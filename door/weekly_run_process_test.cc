// The weekly run as a sysop and callers drive the built pooldoor: each door
// on a pseudo-terminal of its own, several at once over one directory. Every
// wait has a deadline; a door still running at the end is killed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "files/derived_files.h"
#include "files/run_backup.h"
#include "files/staged_file_system.h"
#include "players/player_record.h"
#include "session/configuration.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kMaintenancePrompt = "Maintenance Command >";
constexpr std::string_view kClosingText = "GOOD-BYE SCREEN";
constexpr std::string_view kSheetPrompt = "uit >";  // the pick sheet's command prompt ends so
constexpr std::string_view kLetterPrompt = "(Enter=Quit)";
constexpr std::string_view kAmountPrompt = "Amount to wager?";

// One door on a pseudo-terminal.
pool::testing::DoorProcess start_door(const std::vector<std::string>& args, bool delays = false) {
  std::vector<std::string> argv{POOLDOOR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return pool::testing::DoorProcess(
      pool::testing::DoorLaunch{argv, {std::string("POOLDOOR_DELAYS=") + (delays ? "on" : "off")}});
}

// The sysop at the console.
pool::testing::DoorProcess start_sysop(bool delays = false) {
  return start_door({"pool.cnf", ".", "LOCAL"}, delays);
}

// A caller on a node of the board: its drop file in a directory of its own.
pool::testing::DoorProcess start_caller(const std::string& name, const std::string& node) {
  std::filesystem::create_directory(node);
  pool::testing::write_file(node + "/door32.sys",
                            pool::testing::crlf_lines({"0", "-1", "38400", "Test BBS 1.0", "1",
                                                       name, name, "20", "60", "1", "1"}));
  return start_door({"pool.cnf", node});
}

players::PlayerRecord record_of(std::string_view name) {
  const std::string bytes = pool::testing::read_file("pool.vpm");
  for (std::size_t at = 0; at + players::kRecordSize <= bytes.size(); at += players::kRecordSize) {
    auto record = players::decode_record(std::string_view(bytes).substr(at, players::kRecordSize));
    if (record && record->name == name) return *record;
  }
  ADD_FAILURE() << name << " has no record";
  return players::blank_record();
}

// Week 1 of a season with three games; the sysop and one caller have
// picked, a week 2 on file.
class WeeklyRunProcessTest : public VisitTest {
 protected:
  void SetUp() override {
    config.lock_state = "LOCKED";
    config.remote_sysop = "SECOND SYSOP";
    install();
    std::string pool;
    for (const auto& [name, picks, guess] :
         {std::tuple{"SAM SYSOP", "HVT", 44}, std::tuple{"TEST CALLER", "HHH", 40},
          std::tuple{"SECOND SYSOP", "VVV", 10}}) {
      players::PlayerRecord record = players::blank_record();
      record.name = name;
      for (std::size_t k = 0; k < 3; ++k) record.picks[k] = std::string(1, picks[k]);
      record.wagers[0] = 100;
      record.cash = 900;
      record.total_guess = static_cast<std::int16_t>(guess);
      record.played = "Y";
      pool += players::encode_record(record);
    }
    pool::testing::write_file("pool.vpm", pool);
    pool::testing::write_file(
        "users.vpm", pool::testing::crlf_lines({"SAM SYSOP", "TEST CALLER", "SECOND SYSOP"}));
    lay_out_week_two();
  }

  // D, R, the results H V T with 46 and 23 (the tie), up to the last question.
  // others: the callers in the door on other nodes, in the order R names
  // them; picking_open: the week's deadline is not reached. R then asks
  // whether to go on, and the sysop says yes.
  static void enter_the_week(pool::testing::DoorProcess& sysop,
                             const std::vector<std::string_view>& others = {},
                             bool picking_open = false) {
    sysop.type("D\r");
    ASSERT_TRUE(sysop.see(kMaintenancePrompt));
    sysop.type("R\r");
    if (!others.empty()) {
      ASSERT_TRUE(sysop.see("Callers in the door on other nodes:"));
      for (std::string_view name : others) {
        ASSERT_TRUE(sysop.see("Node 1  "));
        ASSERT_TRUE(sysop.see(name));
      }
    }
    if (picking_open) {
      ASSERT_TRUE(
          sysop.see("Picking is still open: the deadline (Sunday at 1:00 PM) is not "
                    "reached."));
    }
    if (!others.empty() || picking_open) {
      ASSERT_TRUE(sysop.see("Enter the results now? (Y/N) > "));
      sysop.type("Y\r");
    }
    ASSERT_TRUE(sysop.enter_results({"H", "V", "T"}, "46", "23"));
  }
  static void run_the_week(pool::testing::DoorProcess& sysop,
                           const std::vector<std::string_view>& others = {},
                           bool picking_open = false) {
    enter_the_week(sysop, others, picking_open);
    sysop.type("Y\r");
  }

  static void finish_the_run(pool::testing::DoorProcess& sysop) {
    ASSERT_TRUE(sysop.see("Maintenance Complete"));
    ASSERT_TRUE(sysop.see(pool::testing::kPressEnter));
    sysop.type("\r");
    ASSERT_TRUE(sysop.see(kMaintenancePrompt));
    sysop.type("Q\r");
    ASSERT_TRUE(sysop.see(pool::testing::kMenuPrompt));
  }
};

TEST_F(WeeklyRunProcessTest, SysopRunsTheWeekAndACallerSeesTheStandings) {
  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  run_the_week(sysop);
  finish_the_run(sysop);
  ASSERT_TRUE(sysop.quit(kClosingText));

  session::Configuration after;
  std::string error;
  ASSERT_TRUE(session::parse_configuration(pool::testing::read_file("pool.cnf"), &after, &error))
      << error;
  EXPECT_EQ(after.current_week, 2);
  EXPECT_EQ(after.games_this_week, 2);
  EXPECT_EQ(after.lock_state.text(), "UNLOCKED");
  EXPECT_EQ(pool::testing::read_file("results.vpm"),
            pool::testing::crlf_lines({"H", "V", "T", "46"}));
  EXPECT_EQ(pool::testing::read_file("lastweek.vpm"),
            pool::testing::crlf_lines({"SAM SYSOP", "3"}));
  EXPECT_EQ(pool::testing::read_file("teams.vpm"),
            pool::testing::crlf_lines(
                {"LIONS", "(1-0-0)", "JETS", "(1-0-0)", "RAMS", "(0-0-1)", "BEARS", "(0-1-0)"}));
  const players::PlayerRecord sam = record_of("SAM SYSOP");
  EXPECT_EQ(sam.week_points, 3);
  EXPECT_EQ(sam.cash, 900 + 190);
  EXPECT_EQ(sam.weeks_scored, 1);

  pool::testing::DoorProcess player = start_caller("Test Caller", "node1");
  ASSERT_TRUE(player.reach_menu());
  player.type("R\r");
  ASSERT_TRUE(player.see("Current Player Standing's   Week 1"));
  ASSERT_TRUE(player.see("SAM SYSOP"));
  ASSERT_TRUE(player.see(pool::testing::kPressEnter));
  player.type("\r");
  ASSERT_TRUE(player.see("Winner's by the Week"));
  ASSERT_TRUE(player.see(pool::testing::kPressEnter));
  player.type("\r");
  ASSERT_TRUE(player.see(pool::testing::kMenuPrompt));
  player.type("C\r");
  ASSERT_TRUE(player.see("Top Cash Money Winner's    Week 1"));
  ASSERT_TRUE(player.see(pool::testing::kPressEnter));
  player.type("\r");
  ASSERT_TRUE(player.see(pool::testing::kMenuPrompt));
  player.type("V\r");
  ASSERT_TRUE(player.see("after the door is locked."));
  ASSERT_TRUE(player.see("ACTUAL RESULTS"));
  ASSERT_TRUE(player.see(pool::testing::kPressEnter));
  player.type("\r");
  ASSERT_TRUE(player.see(pool::testing::kMenuPrompt));
  ASSERT_TRUE(player.quit(kClosingText));
}

TEST_F(WeeklyRunProcessTest, RYEndsTheSeasonWithThisWeek) {
  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  sysop.type("D\r");
  ASSERT_TRUE(sysop.see(kMaintenancePrompt));
  sysop.type("R Y\r");
  ASSERT_TRUE(sysop.see("ARE YOU SURE??? >"));
  sysop.type("Y\r");
  ASSERT_TRUE(sysop.enter_results({"V", "V", "V"}, "10", "3"));
  sysop.type("Y\r");
  finish_the_run(sysop);
  ASSERT_TRUE(sysop.quit(kClosingText));
  session::Configuration after;
  std::string error;
  ASSERT_TRUE(session::parse_configuration(pool::testing::read_file("pool.cnf"), &after, &error))
      << error;
  EXPECT_EQ(after.current_week, 2);
  EXPECT_EQ(after.games_this_week, 0);
  EXPECT_EQ(after.lock_time, "00000000");
  EXPECT_EQ(after.lock_text, "The Season is over, Thanks for playing!");
  // VVV all right and the exact total of 10: 6 points, but the file names
  // the winner's correct picks, the bonus of 3 left out.
  EXPECT_EQ(pool::testing::read_file("lastweek.vpm"),
            pool::testing::crlf_lines({"SECOND SYSOP", "3"}));
}

// The sysop's run holds the files; another node's caller, in the menu all
// the while, leaves afterwards; a second sysop's run of the same week,
// confirmed while the first was under way, waits for it and is refused.
TEST_F(WeeklyRunProcessTest, OtherNodesDuringTheRun) {
  pool::testing::DoorProcess player = start_caller("Test Caller", "node1");
  ASSERT_TRUE(player.reach_menu());
  pool::testing::DoorProcess second = start_caller("Second Sysop", "node2");
  ASSERT_TRUE(second.reach_menu());
  enter_the_week(second, {"TEST CALLER"});

  // The delays keep the first sysop's run two seconds under the lock, so
  // the second sysop's confirmation lands in the middle of it.
  pool::testing::DoorProcess sysop = start_sysop(/*delays=*/true);
  ASSERT_TRUE(sysop.reach_menu());
  run_the_week(sysop, {"SECOND SYSOP", "TEST CALLER"});
  ASSERT_TRUE(sysop.see("Opening Player Files"));
  second.type("Y\r");
  finish_the_run(sysop);
  ASSERT_TRUE(second.see("This week was processed on another node meanwhile."));
  ASSERT_TRUE(second.see(pool::testing::kPressEnter));
  second.type("\r");
  ASSERT_TRUE(second.see(kMaintenancePrompt));
  second.type("Q\r");
  ASSERT_TRUE(second.see(pool::testing::kMenuPrompt));
  ASSERT_TRUE(second.quit(kClosingText));
  ASSERT_TRUE(sysop.quit(kClosingText));
  EXPECT_EQ(pool::testing::read_file("lastweek.vpm"),
            pool::testing::crlf_lines({"SAM SYSOP", "3"}));

  // The caller who sat in the menu through the run is in week 2 now: R
  // shows the winners by week too, as from week 2 on.
  player.type("R\r");
  ASSERT_TRUE(player.see("Current Player Standing's   Week 1"));
  ASSERT_TRUE(player.see(pool::testing::kPressEnter));
  player.type("\r");
  ASSERT_TRUE(player.see("Winner's by the Week"));
  ASSERT_TRUE(player.see(pool::testing::kPressEnter));
  player.type("\r");
  ASSERT_TRUE(player.see(pool::testing::kMenuPrompt));
  // Leaving now, the record read before the run must not go back over the
  // scored one.
  ASSERT_TRUE(player.quit(kClosingText));
  const players::PlayerRecord test_caller = record_of("TEST CALLER");
  EXPECT_EQ(test_caller.weeks_scored, 1);
  EXPECT_EQ(test_caller.week_points, 1);
  EXPECT_EQ(test_caller.games_played, 3);
  EXPECT_EQ(test_caller.cash, 900 + 190);
  EXPECT_EQ(test_caller.last_picks[1], "H");
  EXPECT_EQ(record_of("SECOND SYSOP").weeks_scored, 1);  // scored once, not twice
}

// The sysop's L on the maintenance menu, while a caller sits in the menu
// on another node: the caller's next command follows the new lock state.
TEST_F(WeeklyRunProcessTest, ALockChangedOnAnotherNodeReachesACallerInTheMenu) {
  pool::testing::DoorProcess player = start_caller("Test Caller", "node1");
  ASSERT_TRUE(player.reach_menu());
  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  const auto toggle = [&sysop](std::string_view now) {
    sysop.type("D\r");
    ASSERT_TRUE(sysop.see(kMaintenancePrompt));
    sysop.type("L\r");
    ASSERT_TRUE(sysop.see("The door is now "));
    ASSERT_TRUE(sysop.see(now));
    ASSERT_TRUE(sysop.see(pool::testing::kPressEnter));
    sysop.type("\r");
    ASSERT_TRUE(sysop.see(kMaintenancePrompt));
    sysop.type("Q\r");
    ASSERT_TRUE(sysop.see(pool::testing::kMenuPrompt));
  };

  toggle("UNLOCKED");
  player.type("T\r");
  ASSERT_TRUE(player.see("Enter 1 for Visitor, 2 for Home, 3 for Tie game or Q to Quit"));
  ASSERT_TRUE(player.see("Your pick? >"));
  player.type("Q\r");
  ASSERT_TRUE(player.see(pool::testing::kMenuPrompt));

  toggle("LOCKED");
  player.type("T\r");
  ASSERT_TRUE(player.see("Sorry, picking is disabled while the games are in progress."));
  ASSERT_TRUE(player.see(pool::testing::kPressEnter));
  player.type("\r");
  ASSERT_TRUE(player.see(pool::testing::kMenuPrompt));
  ASSERT_TRUE(player.quit(kClosingText));
  ASSERT_TRUE(sysop.quit(kClosingText));
}

}  // namespace
}  // namespace pool::door::testing

namespace pool::door::testing {
namespace {

// On the pick sheet (P): game commands, then $amount on wager_game.
void change_on_the_sheet(pool::testing::DoorProcess& player,
                         std::initializer_list<const char*> games, const char* wager_game = nullptr,
                         const char* amount = nullptr) {
  for (const char* game : games) {
    player.type(std::string(game) + "\r");
    ASSERT_TRUE(player.see(kSheetPrompt));
  }
  if (!wager_game) return;
  player.type("W\r");
  ASSERT_TRUE(player.see(kLetterPrompt));
  player.type(std::string(wager_game) + "\r");
  ASSERT_TRUE(player.see(kAmountPrompt));
  player.type(std::string(amount) + "\r");
  ASSERT_TRUE(player.see(kLetterPrompt));
  player.type("\r");
  ASSERT_TRUE(player.see(kSheetPrompt));
}

// A caller changes picks and places a wager on the sheet, goes back to the
// menu and stays there while the sysop runs the week on another node: every
// pick and the wager made before the run are scored, and leaving afterwards
// keeps the scored record.
TEST_F(WeeklyRunProcessTest, PicksAndAWagerMadeBeforeARunOnAnotherNodeAreScored) {
  config.lock_state = "UNLOCKED";
  install();
  pool::testing::DoorProcess player = start_caller("Test Caller", "node1");
  ASSERT_TRUE(player.reach_menu());
  player.type("P\r");
  ASSERT_TRUE(player.see(kSheetPrompt));
  // B from home to visitor, C from home to a tie: H V T; $50 on B.
  change_on_the_sheet(player, {"B", "C", "C"}, "B", "50");
  player.type("Q\r");
  ASSERT_TRUE(player.see(pool::testing::kMenuPrompt));

  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  run_the_week(sysop, {"TEST CALLER"}, /*picking_open=*/true);
  finish_the_run(sysop);
  ASSERT_TRUE(sysop.quit(kClosingText));
  ASSERT_TRUE(player.quit(kClosingText));

  const players::PlayerRecord scored = record_of("TEST CALLER");
  EXPECT_EQ(scored.weeks_scored, 1);
  EXPECT_EQ(scored.week_points, 3) << "H V T against the results H V T";
  EXPECT_EQ(
      (std::vector<std::string>{scored.last_picks[0], scored.last_picks[1], scored.last_picks[2]}),
      (std::vector<std::string>{"H", "V", "T"}));
  // A winning wager is kept as the net amount won: $10 less than the stake.
  EXPECT_EQ(scored.last_wagers[0], 90);
  EXPECT_EQ(scored.last_wagers[1], 40) << "the $50 placed on the sheet";
  // 900 less the $50, then both winning wagers paid: 2 x 100 - 10 and 2 x 50 - 10.
  EXPECT_EQ(scored.cash, 850 + 190 + 90);
}

// WWIV's connect-back modes kill the door within a tenth of a second of a
// hang-up: a pick and a wager made on the sheet are on file by then.
TEST_F(WeeklyRunProcessTest, ADoorKilledAfterAChangeOnTheSheetKeepsIt) {
  config.lock_state = "UNLOCKED";
  install();
  pool::testing::DoorProcess player = start_caller("Test Caller", "node1");
  ASSERT_TRUE(player.reach_menu());
  player.type("P\r");
  ASSERT_TRUE(player.see(kSheetPrompt));
  change_on_the_sheet(player, {"B"}, "C", "30");
  player.child->send_signal(SIGKILL);
  const std::optional<pool::testing::ChildExit> end =
      player.child->wait(pool::testing::kProcessLimit, player.screen.get());
  ASSERT_TRUE(end && !end->exited);

  const players::PlayerRecord kept = record_of("TEST CALLER");
  EXPECT_EQ(kept.picks[1], "V");
  EXPECT_EQ(kept.wagers[2], 30);
  EXPECT_EQ(kept.cash, 870);
  EXPECT_EQ(kept.played, "Y");
  // The killed door's mark of being in the door is stale: R names nobody.
  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  run_the_week(sysop, {}, /*picking_open=*/true);
  finish_the_run(sysop);
  ASSERT_TRUE(sysop.quit(kClosingText));
}

// A caller still on the sheet while the run closes the week: what was
// picked before the run is scored; a pick made after it is not, and the
// caller is told so on leaving the sheet.
TEST_F(WeeklyRunProcessTest, ACallerOnTheSheetThroughARunIsToldWhatWasNotCounted) {
  config.lock_state = "UNLOCKED";
  install();
  pool::testing::DoorProcess player = start_caller("Test Caller", "node1");
  ASSERT_TRUE(player.reach_menu());
  player.type("P\r");
  ASSERT_TRUE(player.see(kSheetPrompt));
  change_on_the_sheet(player, {"B"});

  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  run_the_week(sysop, {"TEST CALLER"}, /*picking_open=*/true);
  finish_the_run(sysop);

  change_on_the_sheet(player, {"C"}, "A", "20");
  player.type("Q\r");
  ASSERT_TRUE(player.see("This week was processed on another node meanwhile."));
  ASSERT_TRUE(player.see("The picks and wagers you made since then were not counted."));
  ASSERT_TRUE(player.see(pool::testing::kPressEnter));
  player.type("\r");
  ASSERT_TRUE(player.see(pool::testing::kMenuPrompt));
  ASSERT_TRUE(player.quit(kClosingText));
  ASSERT_TRUE(sysop.quit(kClosingText));

  const players::PlayerRecord scored = record_of("TEST CALLER");
  EXPECT_EQ(scored.weeks_scored, 1);
  EXPECT_EQ(scored.week_points, 2) << "H V H against the results H V T";
  EXPECT_EQ(scored.last_picks[1], "V");
  EXPECT_EQ(scored.last_picks[2], "H");
  EXPECT_EQ(scored.last_wagers[0], 90) << "the $20 on A after the run was not placed";
  EXPECT_EQ(scored.cash, 900 + 190);
}

// R with picking still open and nobody else in the door: the sysop is told
// and may go back; nothing is entered then.
TEST_F(WeeklyRunProcessTest, RTellsThatPickingIsStillOpenAndMayGoBack) {
  config.lock_state = "UNLOCKED";
  install();
  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  sysop.type("D\r");
  ASSERT_TRUE(sysop.see(kMaintenancePrompt));
  sysop.type("R\r");
  ASSERT_TRUE(sysop.see("Picking is still open"));
  ASSERT_TRUE(sysop.see("Enter the results now? (Y/N) > "));
  sysop.type("N\r");
  ASSERT_TRUE(sysop.see(kMaintenancePrompt));
  const std::size_t mark = sysop.screen->mark();
  sysop.type("Q\r");
  ASSERT_TRUE(sysop.see(pool::testing::kMenuPrompt));
  ASSERT_TRUE(sysop.quit(kClosingText));
  EXPECT_EQ(sysop.screen->bytes().find("Callers in the door"), std::string::npos);
  EXPECT_EQ(sysop.screen->bytes().find("Enter V for Visitor, H for Home or T for Tie.", mark),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("results.tmp"));
  session::Configuration after;
  std::string error;
  ASSERT_TRUE(session::parse_configuration(pool::testing::read_file("pool.cnf"), &after, &error))
      << error;
  EXPECT_EQ(after.current_week, 1);
}

// pool.vpm with a record the door could not have written (a negative cash,
// left by a hand edit): the sysop's run names it on the screen and in
// $door.err, and runs the week on it as it stands.
TEST_F(WeeklyRunProcessTest, TheRunNamesARecordWithFiguresTheDoorNeverWrites) {
  std::string pool = pool::testing::read_file("pool.vpm");
  players::PlayerRecord hand_edited = record_of("TEST CALLER");
  hand_edited.cash = -50;
  pool.replace(players::kRecordSize, players::kRecordSize, players::encode_record(hand_edited));
  pool::testing::write_file("pool.vpm", pool);
  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  run_the_week(sysop);
  ASSERT_TRUE(
      sysop.see("figures the door never writes, scored as it stands: TEST CALLER (cash -50)"));
  finish_the_run(sysop);
  ASSERT_TRUE(sysop.quit(kClosingText));
  EXPECT_THAT(pool::testing::read_file("$door.err"),
              HasSubstr("pool.vpm: 1 player record holds figures the door never writes, scored as "
                        "it stands: TEST CALLER (cash -50)"));
  EXPECT_EQ(record_of("TEST CALLER").weeks_scored, 1);
  EXPECT_EQ(record_of("TEST CALLER").cash, -50 + 190);
}

// From the main menu, D and R, and a result for each game, up to the
// question of the last game's total.
void type_game_results(pool::testing::DoorProcess& sysop,
                       std::initializer_list<const char*> results) {
  ASSERT_TRUE(sysop.reach_menu());
  sysop.type("D\r");
  ASSERT_TRUE(sysop.see(kMaintenancePrompt));
  sysop.type("R\r");
  for (const char* result : results) {
    ASSERT_TRUE(sysop.see(" at "));
    sysop.type(std::string(result) + "\r");
  }
}

// A home score above the total at R: refused on the sysop's screen and
// both figures asked again; the figures then typed are the ones kept.
TEST_F(WeeklyRunProcessTest, RRefusesAHomeScoreAboveTheTotal) {
  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_NO_FATAL_FAILURE(type_game_results(sysop, {"H", "V", "T"}));
  ASSERT_TRUE(sysop.see("Total number of points"));
  sysop.type("30\r");
  ASSERT_TRUE(sysop.see("How many points"));
  sysop.type("45\r");
  ASSERT_TRUE(sysop.see("Not acceptable, the home team can not score more than the total."));
  ASSERT_TRUE(sysop.see("Total number of points"));
  sysop.type("44\r");
  ASSERT_TRUE(sysop.see("How many points"));
  sysop.type("22\r");
  ASSERT_TRUE(sysop.see("Total points for the last game was"));
  ASSERT_TRUE(sysop.see("these are correct?"));
  sysop.type("N\r");
  ASSERT_TRUE(sysop.see(kMaintenancePrompt));
  sysop.type("Q\r");
  ASSERT_TRUE(sysop.see(pool::testing::kMenuPrompt));
  ASSERT_TRUE(sysop.quit(kClosingText));
  EXPECT_EQ(pool::testing::read_file("results.tmp"),
            pool::testing::crlf_lines({"H", "V", "T", "44"}));
}

// A last-game letter the two figures contradict at R: refused on the
// sysop's screen, naming both, and the last game and both figures asked
// again; the first games' answers stand.
TEST_F(WeeklyRunProcessTest, RRefusesALastGameLetterItsScoresContradict) {
  pool::testing::DoorProcess sysop = start_sysop();
  ASSERT_NO_FATAL_FAILURE(type_game_results(sysop, {"H", "V", "H"}));
  ASSERT_TRUE(sysop.see("Total number of points"));
  sysop.type("30\r");
  ASSERT_TRUE(sysop.see("How many points"));
  sysop.type("10\r");
  ASSERT_TRUE(
      sysop.see("Not acceptable, the last game is entered as H but its scores (10 of 30 "
                "for the home team) make it V."));
  ASSERT_TRUE(sysop.see("COLTS at RAMS "));
  sysop.type("V\r");
  ASSERT_TRUE(sysop.see("Total number of points"));
  sysop.type("30\r");
  ASSERT_TRUE(sysop.see("How many points"));
  sysop.type("10\r");
  ASSERT_TRUE(sysop.see("Total points for the last game was"));
  ASSERT_TRUE(sysop.see("these are correct?"));
  sysop.type("N\r");
  ASSERT_TRUE(sysop.see(kMaintenancePrompt));
  sysop.type("Q\r");
  ASSERT_TRUE(sysop.see(pool::testing::kMenuPrompt));
  ASSERT_TRUE(sysop.quit(kClosingText));
  EXPECT_EQ(pool::testing::count_of(sysop.screen->bytes(), "BEARS at LIONS "), 1u);
  EXPECT_EQ(pool::testing::count_of(sysop.screen->bytes(), "COLTS at RAMS "), 2u);
  EXPECT_EQ(pool::testing::read_file("results.tmp"),
            pool::testing::crlf_lines({"H", "V", "V", "30"}));
}

// The remote sysop's line drops in the middle of R: the door ends, and
// neither the answers at hand nor an older entry is left in results.tmp
// for a run to take.
TEST_F(WeeklyRunProcessTest, AHangUpDuringRLeavesNoResultsBehind) {
  pool::testing::write_file(
      "results.tmp", pool::testing::crlf_lines({"V", "V", "V", "10"}));  // an entry refused earlier
  const std::string pool = pool::testing::read_file("pool.vpm");
  pool::testing::DoorProcess second = start_caller("Second Sysop", "node2");
  ASSERT_TRUE(second.reach_menu());
  second.type("D\r");
  ASSERT_TRUE(second.see(kMaintenancePrompt));
  second.type("R\r");
  ASSERT_TRUE(second.see(" at "));
  second.type("H\r");
  ASSERT_TRUE(second.see(" at "));
  second.hang_up();
  ASSERT_TRUE(exited_with(second.finish(), 0)) << pool::testing::printable(second.output());
  EXPECT_FALSE(std::filesystem::exists("results.tmp")) << pool::testing::read_file("results.tmp");
  EXPECT_FALSE(std::filesystem::exists("results.vpm"));
  EXPECT_EQ(pool::testing::read_file("pool.vpm").substr(0, pool.size()), pool);
  session::Configuration after;
  std::string error;
  ASSERT_TRUE(session::parse_configuration(pool::testing::read_file("pool.cnf"), &after, &error))
      << error;
  EXPECT_EQ(after.current_week, 1);
}

// The undo of a run, as the sysop drives it: the built door runs the week,
// the built poolsetup puts it back.

// The files that make the pool's state: the run log, the backups, the lock,
// the logs and the derived files aside.
std::map<std::string, std::string> pool_state_files() {
  std::map<std::string, std::string> state;
  for (const std::string& name : pool::testing::directory_entries()) {
    if (name == files::kLockFile || name == files::kRunLogFile || name[0] == '$' ||
        name == files::kPlayerIndexFile || name == files::kPlayerStampFile ||
        files::backup_number(name) > 0 || !std::filesystem::is_regular_file(name)) {
      continue;
    }
    state[name] = pool::testing::read_file(name);
  }
  return state;
}

// The names of the files that differ between the two (an empty list when
// they are the same), for failures that name files instead of printing them.
std::vector<std::string> differing(const std::map<std::string, std::string>& now,
                                   const std::map<std::string, std::string>& expected) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : now) {
    const auto found = expected.find(name);
    if (found == expected.end() || found->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : expected) {
    if (!now.contains(name)) names.push_back(name + " (missing)");
  }
  return names;
}

// Every regular file of the directory, to lay it out again.
std::map<std::string, std::string> every_file() {
  std::map<std::string, std::string> all;
  for (const std::string& name : pool::testing::directory_entries()) {
    if (std::filesystem::is_regular_file(name)) all[name] = pool::testing::read_file(name);
  }
  return all;
}

void lay_out_again(const std::map<std::string, std::string>& all) {
  for (const std::string& name : pool::testing::directory_entries()) {
    if (std::filesystem::is_regular_file(name) && !all.contains(name)) {
      std::filesystem::remove(name);
    }
  }
  for (const auto& [name, bytes] : all) pool::testing::write_file(name, bytes);
}

pool::testing::ProgramRun poolsetup(std::vector<std::string> args,
                                    std::vector<std::string> env = {}) {
  args.insert(args.begin(), POOLSETUP_BINARY);
  return pool::testing::run_program(args, std::move(env));
}

// poolsetup's kill-test build, killed at or tracing its file operations as
// env says (files/testing/killing_observer.cc).
pool::testing::ProgramRun killable_poolsetup(std::vector<std::string> args,
                                             std::vector<std::string> env) {
  args.insert(args.begin(), POOLSETUP_KILLABLE_BINARY);
  return pool::testing::run_program(args, std::move(env));
}

class UndoProcessTest : public WeeklyRunProcessTest {
 protected:
  // The sysop's R of week 1 through the built door.
  void run_week_one() {
    pool::testing::DoorProcess sysop = start_sysop();
    ASSERT_TRUE(sysop.reach_menu());
    run_the_week(sysop);
    finish_the_run(sysop);
    ASSERT_TRUE(sysop.quit(kClosingText));
  }
};

TEST_F(UndoProcessTest, UndoPutsTheRunBackAndTheWeekRunAgainScoresOnce) {
  const auto before = pool_state_files();
  ASSERT_NO_FATAL_FAILURE(run_week_one());
  ASSERT_FALSE(differing(pool_state_files(), before).empty());
  ASSERT_TRUE(std::filesystem::exists(files::backup_file_name(1)));

  const pool::testing::ProgramRun undo = poolsetup({"undo", "."});
  ASSERT_TRUE(exited_with(undo.end, 0)) << undo.err;
  EXPECT_THAT(undo.out, HasSubstr("undone:"));
  EXPECT_THAT(undo.out, HasSubstr("week 1 run: results H V T, last game 46-23"));
  EXPECT_EQ(differing(pool_state_files(), before), std::vector<std::string>{})
      << "every file as before the run";
  EXPECT_FALSE(std::filesystem::exists(files::backup_file_name(1)));

  // Nothing more to take back; the history names both.
  const pool::testing::ProgramRun again = poolsetup({"undo", "."});
  EXPECT_TRUE(exited_with(again.end, 1));
  EXPECT_THAT(again.err, HasSubstr("nothing to undo"));
  const pool::testing::ProgramRun history = poolsetup({"history", "."});
  ASSERT_TRUE(exited_with(history.end, 0));
  EXPECT_THAT(history.out,
              HasSubstr("node 1  SAM SYSOP  week 1 run: results H V T, last game "
                        "46-23; winner SAM SYSOP (3 points); 3 players scored; 17 files"));
  EXPECT_THAT(history.out, HasSubstr("  undo of: "));

  ASSERT_NO_FATAL_FAILURE(run_week_one());
  const players::PlayerRecord sam = record_of("SAM SYSOP");
  EXPECT_EQ(sam.weeks_scored, 1) << "the week scored once";
  EXPECT_EQ(sam.cash, 900 + 190);
  EXPECT_EQ(pool::testing::read_file("lastweek.vpm"),
            pool::testing::crlf_lines({"SAM SYSOP", "3"}));
}

TEST_F(UndoProcessTest, UndoRefusesAfterAChangeSinceTheRunUnlessToldToDropIt) {
  const auto before = pool_state_files();
  ASSERT_NO_FATAL_FAILURE(run_week_one());
  // A caller's pick for the new week.
  std::string pool = pool::testing::read_file("pool.vpm");
  players::PlayerRecord first =
      *players::decode_record(std::string_view(pool).substr(0, players::kRecordSize));
  first.picks[0] = "V";
  pool.replace(0, players::kRecordSize, players::encode_record(first));
  pool::testing::write_file("pool.vpm", pool);
  const auto after_pick = pool_state_files();

  const pool::testing::ProgramRun refused = poolsetup({"undo", "."});
  EXPECT_TRUE(exited_with(refused.end, 1));
  EXPECT_THAT(refused.err, HasSubstr("pool.vpm: the player records"));
  EXPECT_THAT(refused.err, HasSubstr("--drop-changes"));
  EXPECT_EQ(differing(pool_state_files(), after_pick), std::vector<std::string>{})
      << "a refused undo changed a file";

  const pool::testing::ProgramRun dropped = poolsetup({"undo", "--drop-changes", "."});
  ASSERT_TRUE(exited_with(dropped.end, 0)) << dropped.err;
  EXPECT_THAT(dropped.out, HasSubstr("1 changed since, now lost"));
  EXPECT_EQ(differing(pool_state_files(), before), std::vector<std::string>{});
}

// A backup that names a file outside the door's directory is refused whole.
TEST_F(UndoProcessTest, UndoRefusesABackupNamingAFileNoRunWrites) {
  ASSERT_NO_FATAL_FAILURE(run_week_one());
  const std::filesystem::path outside = std::filesystem::current_path() / "elsewhere";
  std::filesystem::create_directory(outside);
  pool::testing::write_file(outside / "victim.txt", "keep me");
  files::RunBackup backup;
  const files::Status read =
      files::parse_backup(pool::testing::read_file(files::backup_file_name(1)), &backup);
  ASSERT_TRUE(read.ok()) << read.message();
  backup.files.push_back({(outside / "victim.txt").string(), std::nullopt, std::nullopt});
  pool::testing::write_file(files::backup_file_name(1), files::format_backup(backup));
  const auto planted = every_file();
  const pool::testing::ProgramRun undo = poolsetup({"undo", "--drop-changes", "."});
  EXPECT_TRUE(exited_with(undo.end, 1));
  EXPECT_THAT(undo.err, HasSubstr("which no run of the door writes"));
  EXPECT_EQ(pool::testing::read_file(outside / "victim.txt"), "keep me");
  EXPECT_EQ(differing(every_file(), planted), std::vector<std::string>{});
}

// Killed at every file operation, an undo leaves the run's files or the
// files before it (a decided commit is completed at the next start); the
// undo run again then always ends with the files before the run.
TEST_F(UndoProcessTest, UndoKilledAtAnyFileOperationLeavesOneStateOrTheOther) {
  const auto before = pool_state_files();
  ASSERT_NO_FATAL_FAILURE(run_week_one());
  const auto after = pool_state_files();
  const auto laid_out = every_file();

  const std::string trace = (std::filesystem::current_path() / "ops.trace").string();
  ASSERT_TRUE(
      exited_with(killable_poolsetup({"undo", "."}, {"POOLDOOR_OPERATION_TRACE=" + trace}).end, 0));
  // Every operation of the commit, and a dozen spread over the group's reads
  // and writes in memory and a dozen over the reads before it (each of those
  // leaves the disk as it was; POOLDOOR_KILL_POINTS=all tries every one).
  const char* every = std::getenv("POOLDOOR_KILL_POINTS");
  const bool all = every && std::string(every) == "all";
  std::vector<long> points, staged, on_disk;
  std::istringstream traced(pool::testing::read_file(trace));
  std::string line;
  for (long n = 1; std::getline(traced, line); ++n) {
    if (all || line.ends_with(" commit")) {
      points.push_back(n);
    } else {
      (line.ends_with(" staged") ? staged : on_disk).push_back(n);
    }
  }
  for (const std::vector<long>* some : {&staged, &on_disk}) {
    for (std::size_t i = 0; i < 12 && !some->empty(); ++i) {
      points.push_back((*some)[i * some->size() / 12]);
    }
  }
  ASSERT_GT(points.size(), 10u);
  std::filesystem::remove(trace);

  for (const long n : points) {
    SCOPED_TRACE("killed at operation " + std::to_string(n));
    lay_out_again(laid_out);
    const pool::testing::ProgramRun killed =
        killable_poolsetup({"undo", "."}, {"POOLDOOR_KILL_AT_OPERATION=" + std::to_string(n)});
    ASSERT_TRUE(killed.end && !killed.end->exited && killed.end->code == SIGKILL);
    if (!std::filesystem::exists(files::kJournalFile)) {
      std::map<std::string, std::string> now = pool_state_files();
      std::erase_if(now, [](const auto& entry) {
        return entry.first.ends_with(files::kCommitSuffix) ||
               entry.first.find(".tmp") != std::string::npos;
      });
      EXPECT_TRUE(differing(now, before).empty() || differing(now, after).empty())
          << "a mix of the two: " << ::testing::PrintToString(differing(now, after));
    }
    const pool::testing::ProgramRun again = poolsetup({"undo", "."});
    ASSERT_TRUE(again.end && again.end->exited) << again.err;
    EXPECT_EQ(differing(pool_state_files(), before), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(files::kJournalFile));
  }
}
}  // namespace
}  // namespace pool::door::testing
