// A manual season run from the door alone: callers' visits and the sysop's
// visits with the maintenance menu, week after week, on the sample
// installation's first three week files. Next week's picks made in week 1
// are carried into week 2 and scored there; week 3, with no file for
// week 4, ends the season after the sysop says so twice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "door/testing/visit_directory_fixture.h"
#include "door/visit_flow.h"
#include "maintenance/testing/week_one_fixture.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "session/configuration.h"
#include "testing/child_process.h"
#include "testing/screen_checks.h"

namespace pool::door::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ManualSeasonTest : public VisitTest {
 protected:
  ManualSeasonTest() {
    make_door(pool::testing::test_settings());
    config = maintenance::testing::lay_out_week_one(door().files(), 0, "270101");
    for (int week = 4; week <= 17; ++week) std::filesystem::remove("WEEK" + std::to_string(week));
    install();
    players::PlayerRecord sysop = players::blank_record();
    sysop.name = "SAM SYSOP";
    players::PlayerStore(door().files()).append(sysop);
    players::add_roster_name(door().files(), "SAM SYSOP");
  }

  // One visit of name (the sysop has level 255) typing keys; what it saw.
  std::string visit(const std::string& name, int security, const std::string& keys) {
    services::DoorSettings settings = pool::testing::test_settings(name);
    settings.caller.security = security;
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line(&clock);
    line.keys(keys);
    services::DoorServices services(line, clock, settings);
    EXPECT_EQ(run_door_visit(services), 0) << name;
    return pool::testing::plain_text(line.output());
  }

  // The sysop's R for a week of games results of one letter: the results,
  // the last game's figures (45 with 24 or 21 for the home team, 44 with 22
  // for a tie: the figures the letter stands for), the confirmation, then
  // back out of both menus.
  // picking_open: the week's deadline is not reached, so R says so and
  // asks whether to enter the results now (Y).
  std::string sysop_runs_week(int games, char result, const std::string& before_results = "",
                              bool picking_open = false) {
    std::string keys = "\rD\rR\r" + before_results + (picking_open ? "Y\r" : "");
    for (int game = 0; game < games; ++game) keys += std::string(1, result) + "\r";
    keys += result == 'H' ? "45\r24\r" : result == 'V' ? "45\r21\r" : "44\r22\r";
    keys += "Y\r\r\rQ\rQ\r";
    return visit("SAM SYSOP", 255, keys);
  }

  // The built poolbull in the door's directory, with no terminal.
  static std::optional<pool::testing::ChildExit> run_poolbull() {
    files::UniqueFd null = pool::testing::open_dev_null();
    pool::testing::ChildProcess child(pool::testing::SpawnRequest{
        {POOLBULL_BINARY}, {}, {{0, null.get()}, {1, null.get()}, {2, null.get()}}});
    return child.wait(std::chrono::seconds(10));
  }

  players::PlayerRecord record_of(const std::string& name) {
    return players::PlayerStore(door().files()).find(name).record;
  }
  session::Configuration config_on_file() {
    session::Configuration on_file;
    std::string error;
    EXPECT_TRUE(
        session::parse_configuration(pool::testing::read_file("pool.cnf"), &on_file, &error))
        << error;
    return on_file;
  }
};

TEST_F(ManualSeasonTest, ThreeWeeksFromTheDoorAlone) {
  // Week 1: ANN picks week 2's thirteen games early: every visitor, $10 each.
  std::string keys = "\rN\r";
  for (int game = 0; game < 13; ++game) keys += "V\r10\r";
  keys += "30\r14\r\rQ\r";
  std::string seen = visit("ANN", 10, keys);
  EXPECT_THAT(seen, HasSubstr("Games for Week 2 have been enabled."));
  EXPECT_EQ(record_of("ANN").cash, 870);
  EXPECT_EQ(record_of("ANN").next_picks[12], "V");

  // The sysop scores week 1 (every home team wins); week 2 is loaded and
  // ANN's early picks become her picks.
  seen = sysop_runs_week(14, 'H');
  EXPECT_EQ(config_on_file().current_week, 2);
  EXPECT_EQ(config_on_file().games_this_week, 13);
  players::PlayerRecord ann = record_of("ANN");
  EXPECT_EQ(ann.picks[0], "V");
  EXPECT_EQ(ann.picks[12], "V");
  EXPECT_EQ(ann.wagers[0], 10);
  EXPECT_EQ(ann.total_guess, 30);
  EXPECT_EQ(ann.home_guess, 14);
  EXPECT_EQ(ann.next_picks[0], " ");

  // Week 2: every visitor wins; the carried picks are all right.
  seen = sysop_runs_week(13, 'V');
  ann = record_of("ANN");
  EXPECT_EQ(ann.week_points, 13);
  EXPECT_EQ(ann.week_won, 130);
  EXPECT_EQ(ann.cash, 870 + 13 * 20);
  EXPECT_EQ(config_on_file().current_week, 3);

  // ANN looks at last week's results from the main menu.
  seen = visit("ANN", 10, "\rL\r\rQ\r");
  EXPECT_EQ(pool::testing::count_of(seen, " You WON   $10\r\n"), 13u);
  EXPECT_THAT(seen, HasSubstr("You won $130 and lost $0.  You have $1130 available to wager."));

  // Week 3: no WEEK4. "N" to the end-of-season question changes nothing.
  seen = visit("SAM SYSOP", 255, "\rD\rR\rN\rQ\r");
  EXPECT_THAT(seen, HasSubstr("\"WEEK4\" Does not exist! Create Week 4's data with the Zimro "
                              "Utility."));
  EXPECT_THAT(seen, Not(HasSubstr("ARE YOU SURE???")));
  EXPECT_EQ(config_on_file().current_week, 3);

  // "Y" and "Y": week 3 is scored and the season marked over.
  seen = sysop_runs_week(14, 'T', "Y\rY\r");
  EXPECT_THAT(seen, HasSubstr("ARE YOU SURE??? > Y"));
  const session::Configuration over = config_on_file();
  EXPECT_EQ(over.current_week, 4);
  EXPECT_EQ(over.games_this_week, 0);
  EXPECT_EQ(over.lock_time, "00000000");
  EXPECT_EQ(over.lock_text, "The Season is over, Thanks for playing!");
  EXPECT_EQ(over.lock_state.text(), "UNLOCKED");
  EXPECT_EQ(record_of("ANN").weeks_scored, 3);

  // poolbull, run from the board's scheduler, turns the door's standings
  // into bulletins: the six heading lines and a line for each player.
  pool::testing::write_file(
      "NOPCB.CNF", pool::testing::crlf_lines({"scores.asc", "scores.ans", "cash.asc", "cash.ans"}));
  const std::optional<pool::testing::ChildExit> bulletins = run_poolbull();
  ASSERT_TRUE(bulletins && bulletins->exited);
  EXPECT_EQ(bulletins->code, 0);
  const std::string points = pool::testing::read_file("scores.asc");
  EXPECT_EQ(pool::testing::count_of(points, "\r\n"), 6u + 3u);
  EXPECT_THAT(points, HasSubstr("Current Player Standing's   Week 3\r\n"));
  // 14 + 13 + 0 points of 41 games: week 1 all home teams, week 2 the
  // carried visitors, week 3 ties against the picks reset to home.
  EXPECT_THAT(points,
              HasSubstr("\r\n                 ANN       41       65.85%       0        27\r\n"));
  EXPECT_EQ(pool::testing::count_of(pool::testing::read_file("cash.ans"), "\r\n"), 6u + 3u);

  // The pick sheet and line mode now show the final standings.
  seen = visit("ANN", 10, "\rP\r\rT\r\rQ\r");
  EXPECT_THAT(seen, HasSubstr("The season is over!  Here are the final results..."));
  EXPECT_THAT(seen, HasSubstr("The season is over! Here are the final results..."));
  EXPECT_EQ(pool::testing::count_of(seen, "Current Player Standing's   Week 3"), 2u);

  // Another R now is refused.
  seen = visit("SAM SYSOP", 255, "\rD\rR\r\rQ\r");
  EXPECT_THAT(seen, HasSubstr("The season is over. Go have a beer!"));
}

// Players with names of 19, 22 and 25 characters, each losing a $100 bet:
// the standings and every bulletin poolbull makes of them keep their
// columns, with the whole Lost figure and no colour code shown as text.
TEST_F(ManualSeasonTest, LongNamesKeepEveryBulletinsColumns) {
  const std::string names[] = {"NINETEEN CHARACTERS", "TWENTY TWO CHARACTERS.",
                               "TWENTY FIVE CHARACTERS..."};
  config.lock_time = "99123123";  // the sample's deadline has passed on the test clock
  install();
  for (const std::string& name : names) {
    // A new player: Enter at the three pauses of the welcome, the pick sheet with $100 on game A
    // (every pick the home team), the tie-breakers when leaving, Quit.
    visit(name, 10, "\r\r\rP\rW\rA\r100\r\rQ\r40\r20\rQ\r");
    EXPECT_EQ(record_of(name.substr(0, 25)).wagers[0], 100) << name;
  }
  const std::string seen = sysop_runs_week(14, 'V', "", /*picking_open=*/true);
  EXPECT_THAT(seen, HasSubstr("Picking is still open"));
  const std::string cash = pool::testing::read_file("cash.bul");
  for (const std::string& name : names) {
    EXPECT_THAT(cash, HasSubstr(" " + name.substr(0, 19) +
                                " @X0B    14@X0F      0.00% @X0A      0"
                                "@X0C   100 @X0D  $  900\r\n"));
  }

  pool::testing::write_file(
      "NOPCB.CNF", pool::testing::crlf_lines({"scores.asc", "scores.ans", "cash.asc", "cash.ans"}));
  const std::optional<pool::testing::ChildExit> bulletins = run_poolbull();
  ASSERT_TRUE(bulletins && bulletins->exited);
  ASSERT_EQ(bulletins->code, 0);
  for (const char* file : {"scores.asc", "scores.ans", "cash.asc", "cash.ans"}) {
    EXPECT_THAT(pool::testing::read_file(file), Not(HasSubstr("@X"))) << file;
  }
  // The ANSI bulletins leave the board's next screen in its own colours.
  for (const char* file : {"scores.ans", "cash.ans"}) {
    EXPECT_TRUE(pool::testing::read_file(file).ends_with("\x1b[0m\r\n")) << file;
  }
  // Every player's line of a plain bulletin is the same line but for the name.
  struct Plain {
    const char* file;
    std::string line;  // with the name of 19 characters
  } const plain[] = {
      {"scores.asc", "      14        0.00%       0         0"},
      {"cash.asc", "    14      0.00%       0   100   $  900"},
  };
  for (const Plain& bulletin : plain) {
    const std::string text = pool::testing::read_file(bulletin.file);
    for (const std::string& name : names) {
      const std::string shown = " " + name.substr(0, 19) + " ";
      EXPECT_THAT(text, HasSubstr("\r\n" + shown + bulletin.line + "\r\n")) << bulletin.file << "\n"
                                                                            << text;
    }
  }
}

}  // namespace
}  // namespace pool::door::testing
