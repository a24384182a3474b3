// poolsetup check on a door directory laid out the way a sysop does it
// (poolsetup new, then a 17-week season from a CSV schedule): it passes,
// and it fails with the right file and line on a planted fault of each
// kind, from the built program.

#include "setup/installation_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "players/player_record.h"
#include "testing/door_fixture.h"
#include "testing/door_process.h"

namespace pool::setup {
namespace {

namespace fs = std::filesystem;
using pool::testing::exited_with;
using pool::testing::read_file;
using pool::testing::TempDir;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

// "YYYY-MM-DD" days from today.
std::string date_from_today(int days) {
  using namespace std::chrono;
  // The day is counted in UTC from an hour ahead of now: at 23:30 UTC on the 5th, today is already
  // the 6th. The dates therefore don't follow the local time zone, and can start one day later
  // than a local calendar shows.
  const auto today = floor<std::chrono::days>(system_clock::now() + hours(1));
  const year_month_day day{today + std::chrono::days(days)};
  // The ten characters of "YYYY-MM-DD" and the terminating zero need 11 bytes, so 16 leave room.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// 17 weeks of 14 games among 28 teams, week 1 locking a week from today.
std::string season_csv() {
  std::string csv = "week,visitor,home,lock_date,lock_time\r\n";
  for (int week = 1; week <= 17; ++week) {
    for (int game = 0; game < 14; ++game) {
      const int visitor = game;
      // Visitors are teams 0 to 13 and homes 14 to 27, so no team plays twice in a week, which the
      // check would warn of. The week shifts the pairing: in week 1, game 0 is at team 15 and game
      // 13 wraps round to team 14. Week 15 repeats the pairings of week 1.
      const int home = 14 + (game + week) % 14;
      // The home name is quoted and the visitor's is not, so the schedule reader meets both forms
      // of a CSV field. The locks lie 7 days apart, from 7 days ahead for week 1 to 119 for week
      // 17; in this order and all in the future, they give the check nothing to warn of.
      csv += std::to_string(week) + ",Team " + std::to_string(visitor) + ",\"Team " +
             std::to_string(home) + "\"," + date_from_today(7 * week) + ",13:00\r\n";
    }
  }
  return csv;
}

// Runs the built program and returns how it ended with what it wrote to both streams. The
// arguments come by value, so putting the program's path in front leaves the caller's list as it
// was; expect_each_reported relies on that when it runs the same list again.
testing::ProgramRun poolsetup(std::vector<std::string> args) {
  args.insert(args.begin(), POOLSETUP_BINARY);
  return testing::run_program(args);
}

// Makes the directory "door" with a full season in it, the sound state each fault is planted in.
// Paths are relative, so the callers create their TempDir first. The level of 90 lies within
// Synchronet's limit of 99 but below ENiGMA's sysop level of 100, so a check with --board enigma
// would warn even without a planted fault.
void lay_out_season(const std::string& cycle = "0") {
  const testing::ProgramRun made =
      poolsetup({"new", "--bbs", "Harbor Lights", "--sysop", "Dana Sysop", "--cycle", cycle,
                 "--level", "90", "--pooldoor", POOLDOOR_BINARY, "door"});
  // A failed ASSERT returns from this function only. The calling test goes on, and what it reports
  // after that may just follow from the missing layout.
  ASSERT_TRUE(exited_with(made.end, 0)) << made.err;
  write_file("season.csv", season_csv());
  const testing::ProgramRun scheduled = poolsetup({"schedule", "season.csv", "door"});
  ASSERT_TRUE(exited_with(scheduled.end, 0)) << scheduled.err;
  // 17 weeks of 14 games make 238, so this also shows that no row of the CSV was dropped.
  ASSERT_THAT(scheduled.out, HasSubstr("WEEK1 to WEEK17 (238 games)"));
}

// Splits only at CR LF, so a lone LF stays inside its line. A line end closing the file adds no
// empty last line: "a\r\nb\r\n" and "a\r\nb" both give two lines.
std::vector<std::string> lines_of(const std::string& path) {
  const std::string bytes = read_file(path);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    // When no line end was found, this puts the position beyond the size, which ends the loop.
    at = end + 2;
  }
  return lines;
}

// Puts a line end after the last line too, so a file cut inside a line can't be made this way;
// such faults use write_file with the exact bytes.
void write_lines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  write_file(path, bytes);
}

// Replaces one line, counted from 1 as in the check's reports, and writes the rest back as read. A
// line the file doesn't have makes at() throw instead of quietly planting nothing.
void set_line(const std::string& path, int line, const std::string& text) {
  std::vector<std::string> lines = lines_of(path);
  lines.at(static_cast<std::size_t>(line - 1)) = text;
  write_lines(path, lines);
}

// One player's record as the door writes it.
std::string player(const std::string& name) {
  // Starting from a blank record leaves the name as the only thing that differs between players,
  // so each encodes to the same 308 bytes.
  players::PlayerRecord record = players::blank_record();
  record.name = name;
  return players::encode_record(record);
}

// Two players, ANN and BOB, on the roster and in pool.vpm.
void two_players() {
  // The order counts: BOB must be record 2, because one fault changes a byte at the start of that
  // record and expects its number in the report.
  write_file("door/pool.vpm", player("ANN") + player("BOB"));
  write_file("door/users.vpm", "ANN\r\nBOB\r\n");
}

// A season under way: week 3 of manual mode, this week's games in teams.vpm
// and the winners by week.
void week_three_running() {
  set_line("door/pool.cnf", 17, "3");
  set_line("door/pool.cnf", 18, "14");
  set_line("door/pool.cnf", 22, lines_of("door/WEEK3").at(1));
  // teams.vpm as the season reset writes it: each team of WEEK3 and its record.
  const std::vector<std::string> week = lines_of("door/WEEK3");
  std::vector<std::string> teams;
  for (std::size_t line = 3; line < week.size(); ++line) {
    teams.push_back(week[line]);
    teams.push_back("(0-0-0)");
  }
  write_lines("door/teams.vpm", teams);
  // The winners by week as the season reset starts them: the header alone.
  write_lines("door/weekly.vpm",
              {"", "  @X0E                           Winner's by the Week", "",
               "  @X09                        Name           Week      Wins",
               "@X0D                  -------------------------------------------"});
}

// The whole summary is compared, so even one warning, which would leave the exit code at 0, fails
// the test. The second run names no board and must print nothing to either stream.
TEST(PoolsetupCheck, ASeasonLaidOutWithPoolsetupPasses) {
  TempDir dir;
  lay_out_season();
  const testing::ProgramRun run = poolsetup({"check", "--board", "synchronet", "door"});
  EXPECT_TRUE(exited_with(run.end, 0)) << run.out << run.err;
  EXPECT_EQ(run.out, "poolsetup check: door: 0 problems stop the door, 0 would trouble it\n");
  const testing::ProgramRun quiet = poolsetup({"check", "--quiet", "door"});
  EXPECT_TRUE(exited_with(quiet.end, 0));
  EXPECT_EQ(quiet.out + quiet.err, "");
}

// One fault and what the check must say of it. The options come last with a default, so rows that
// need none can leave them out.
struct PlantedFault {
  const char* what;
  // Runs after lay_out_season, with "door" below the current directory, and changes the files
  // there.
  std::function<void()> plant;
  const char* report;  // "FILE:LINE: error" as printed
  // 1 when a problem stops the door and 0 when there are only warnings, unless --strict is given.
  // The two WEEK6 rows show it: the same warning ends with 0 without that option and with 1 under
  // it.
  int code;
  std::vector<std::string> options = {};
};

// Each fault gets a new directory and season, so no fault hides or causes another. The checks here
// are EXPECTs, so a row that fails doesn't keep the later rows from running; the name of the fault
// in each message tells them apart.
void expect_each_reported(const std::vector<PlantedFault>& faults) {
  for (const PlantedFault& fault : faults) {
    TempDir dir;
    lay_out_season();
    fault.plant();
    std::vector<std::string> args = {"check"};
    // The options go between the command and the directory, as in "check --strict door".
    args.insert(args.end(), fault.options.begin(), fault.options.end());
    args.push_back("door");
    const testing::ProgramRun run = poolsetup(args);
    EXPECT_TRUE(exited_with(run.end, fault.code)) << fault.what << "\n" << run.out << run.err;
    // The line feed put before both texts ties the report to the start of a line, the first line
    // of the output included. The report is only a beginning: what follows it on the line isn't
    // compared.
    EXPECT_THAT("\n" + run.out, HasSubstr(std::string("\n") + fault.report)) << fault.what;
    // --quiet tells the same by its exit code alone.
    args.insert(args.begin() + 1, "--quiet");
    const testing::ProgramRun quiet = poolsetup(args);
    EXPECT_TRUE(exited_with(quiet.end, fault.code)) << fault.what;
    EXPECT_EQ(quiet.out, "") << fault.what;
  }
}

// The configuration and options.def.
std::vector<PlantedFault> faults_of_settings() {
  return {
      {"a number line that is no number", [] { set_line("door/pool.cnf", 17, "three"); },
       "pool.cnf:17: error: line 17 of the configuration is not a number", 1},
      {"a configuration cut short",
       [] {
         std::vector<std::string> lines = lines_of("door/pool.cnf");
         lines.resize(16);
         write_lines("door/pool.cnf", lines);
       },
       "pool.cnf:17: error: the configuration ends before line 17", 1},
      {"no board name", [] { set_line("door/pool.cnf", 3, ""); },
       "pool.cnf:3: error: line 3 is empty: Error in Config file, Invalid BBS Name.", 1},
      {"a negative cycle", [] { set_line("door/pool.cnf", 19, "-2"); }, "pool.cnf:19: error", 1},
      // Kept to 16 bits these were week 4, 4 games and Auto-Magic every 4
      // days; 99999 was told as -31073.
      {"week 65540", [] { set_line("door/pool.cnf", 17, "65540"); },
       "pool.cnf:17: error: line 17 holds 65540: the current week (0 starts a season), 0 to 999 "
       "belongs there",
       1},
      {"week 99999", [] { set_line("door/pool.cnf", 17, "99999"); },
       "pool.cnf:17: error: line 17 holds 99999:", 1},
      {"65540 games", [] { set_line("door/pool.cnf", 18, "65540"); },
       "pool.cnf:18: error: line 18 holds 65540: the games of this week, 0 to 14 belongs there", 1},
      {"a cycle of 65540 days", [] { set_line("door/pool.cnf", 19, "65540"); },
       "pool.cnf:19: error: line 19 holds 65540:", 1},
      {"a bonus of 101", [] { set_line("door/pool.cnf", 15, "101"); },
       "pool.cnf:15: error: line 15 holds 101:", 1},
      {"a lock that is month 94", [] { set_line("door/pool.cnf", 22, "4294967295"); },
       "pool.cnf:22: error: line 22 holds \"4294967295\": the date and hour picking locks", 1},
      {"a lock on February 30", [] { set_line("door/pool.cnf", 22, "27023013"); },
       "pool.cnf:22: error: line 22 holds \"27023013\"", 1},
      {"a bonus the help files do not give", [] { set_line("door/pool.cnf", 15, "5"); },
       "help:35: warning: the help gives 3 bonus points, but pool.cnf line 15 gives 5 "
       "(poolsetup set DIR bonus 5 writes the figure here)",
       0},
      {"a starting week that is a path", [] { set_line("door/pool.cnf", 20, "c:\\week1"); },
       "pool.cnf:20: error", 1},
      {"a bulletin in no directory", [] { set_line("door/pool.cnf", 7, "gone/scores.bul"); },
       "pool.cnf:7: error", 1},
      {"a lock state compared exactly", [] { set_line("door/pool.cnf", 12, "locked"); },
       "pool.cnf:12: error: line 12 holds \"locked\": LOCKED or UNLOCKED belongs there", 1},
      {"a welcome screen that is missing", [] { fs::remove("door/welcome.ans"); },
       "pool.cnf:4: warning", 0},
      {"a sysop level that is no number", [] { set_line("door/options.def", 1, "ninety"); },
       "options.def:1: error", 1},
      // Level 1: every caller got the maintenance menu.
      {"options.def cut to 1", [] { write_file("door/options.def", "1"); },
       "options.def:1: error: line 1 of options.def has no line end", 1},
      {"options.def without line 2", [] { write_file("door/options.def", "90\r\n"); },
       "options.def:2: error: line 2 of options.def is missing", 1},
      {"a level no board gives", [] { set_line("door/options.def", 1, "300"); },
       "options.def:1: warning: level 300: no board gives a level over 255", 0},
      {"a level Synchronet cannot give",
       [] { set_line("door/options.def", 1, "100"); },
       "options.def:1: warning: level 100: synchronet's levels end at 99",
       0,
       {"--board", "synchronet"}},
      {"a level ENiGMA gives its users",
       [] { set_line("door/options.def", 1, "30"); },
       "options.def:1: warning: level 30: below enigma's sysop level 100, so callers of level "
       "30 and up get the maintenance menu",
       0,
       {"--board", "enigma"}},
      {"a level ENiGMA gives every caller",
       [] { set_line("door/options.def", 1, "10"); },
       "options.def:1: warning: level 10: below enigma's sysop level 100",
       0,
       {"--board", "enigma"}},
      {"a Good-Bye setting in lower case", [] { set_line("door/options.def", 2, "y"); },
       "options.def:2: warning", 0},
  };
}

// The week files, teams.all, this week's games, the players.
std::vector<PlantedFault> faults_of_files() {
  // Locks are written YYMMDDHH: 20010113 is January 1, 2020, 13:00, and 26023113 fails as February
  // 31. The WEEK8 row copies the lock of WEEK6, which is still to come but falls a week before
  // that of WEEK7, so only the order of the weeks is wrong.
  return {
      {"no first week for the season", [] { fs::remove("door/WEEK1"); },
       "WEEK1: error: missing: the next visit starts the season from it", 1},
      {"a week of fifteen games", [] { set_line("door/WEEK3", 1, "15"); },
       "WEEK3:1: error: line 1: 15 games; a week has at most 14", 1},
      {"a week file cut short",
       [] {
         std::vector<std::string> lines = lines_of("door/WEEK4");
         lines.resize(20);
         write_lines("door/WEEK4", lines);
       },
       "WEEK4:21: error: line 21: missing", 1},
      {"a team name that splits into two records",
       [] { set_line("door/WEEK5", 6, "Team 1 Of The Valley"); },
       "WEEK5:6: warning: \"Team 1 Of The Valley\" has more than 13 characters", 0},
      {"a lock already past", [] { set_line("door/WEEK6", 2, "20010113"); },
       "WEEK6:2: warning: the lock, Wednesday, Jan 1, 2020 at 1:00 PM, is already past", 0},
      {"a lock already past under --strict",
       [] { set_line("door/WEEK6", 2, "20010113"); },
       "WEEK6:2: warning: the lock, Wednesday, Jan 1, 2020 at 1:00 PM, is already past",
       1,
       {"--strict"}},
      {"a lock before the week before",
       [] { set_line("door/WEEK8", 2, lines_of("door/WEEK6").at(1)); },
       "WEEK8:2: warning: the lock", 0},
      {"a lock that is no date", [] { set_line("door/WEEK9", 2, "26023113"); },
       "WEEK9:2: warning: the lock \"26023113\" is not a date", 0},
      {"a team twice in a week", [] { set_line("door/WEEK10", 6, "Team 0"); },
       "WEEK10:6: warning: \"Team 0\" plays twice", 0},
      {"a league name that splits into two records",
       [] {
         std::vector<std::string> lines = lines_of("door/teams.all");
         lines.push_back("The Mighty Ducks Of Anaheim");
         write_lines("door/teams.all", lines);
       },
       "teams.all:29: warning", 0},
      {"a torn pool.vpm",
       [] {
         two_players();
         // Two whole records of 308 bytes and 100 bytes of a third make the 716 in the report. It
         // is a warning because the door counts whole records only.
         write_file("door/pool.vpm", read_file("door/pool.vpm") + player("CAT").substr(0, 100));
       },
       "pool.vpm: record 3: warning: torn: 716 bytes", 0},
      {"a player record the door could not have written",
       [] {
         two_players();
         std::string bytes = read_file("door/pool.vpm");
         // Record 1 takes bytes 0 to 307, so index 308 is the first byte of record 2. The letters
         // stay BOB while the length now claims 40.
         bytes[308] = 40;  // BOB's name length
         write_file("door/pool.vpm", bytes);
       },
       "pool.vpm: record 2: error", 1},
      {"a roster cut inside a line",
       [] {
         two_players();
         // The second line has neither its last letter nor its line end; the missing line end is
         // what shows the cut.
         write_file("door/users.vpm", "ANN\r\nBO");
       },
       "users.vpm:2: error: the last line (line 2) is cut short", 1},
      {"a roster deleted under its players",
       [] {
         two_players();
         // A missing roster and an empty one, as in the next row, both stop the door but are told
         // apart in the message.
         fs::remove("door/users.vpm");
       },
       "users.vpm: error: the file is missing, but pool.vpm holds 2 player records", 1},
      {"a roster emptied under its players",
       [] {
         two_players();
         write_file("door/users.vpm", "");
       },
       "users.vpm: error: the file holds no name, but pool.vpm holds 2 player records", 1},
      {"a player off the roster",
       [] {
         two_players();
         // BOB keeps his record in pool.vpm. A roster that is whole but lacks a player only warns,
         // unlike one without a single name.
         write_file("door/users.vpm", "ANN\r\n");
       },
       "users.vpm: warning: players with a record in pool.vpm are not on it", 0},
      {"this week's games damaged",
       [] {
         week_three_running();
         set_line("door/teams.vpm", 8, "no record");
       },
       "teams.vpm:8: error", 1},
      {"this week's games cut short",
       [] {
         week_three_running();
         std::vector<std::string> lines = lines_of("door/teams.vpm");
         // 40 lines cover 20 teams, while 14 games need 28 teams and 56 lines. The cut falls
         // between whole pairs, so only the count gives it away.
         lines.resize(40);
         write_lines("door/teams.vpm", lines);
       },
       "teams.vpm: error: 40 lines, but the 14 games", 1},
      {"a pool.vpm the board's user cannot write",
       [] {
         two_players();
         // No write permission is left for the owner either. That matters when the test doesn't
         // run as root, since --user then names the owner of the file.
         fs::permissions("door/pool.vpm",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "pool.vpm: error: the board's user",
       1,
       // A user other than the file's owner when the test runs as root.
       {"--user", std::to_string(::geteuid() == 0 ? 65534 : ::geteuid())}},
      {"a missing next week in manual mode",
       [] {
         week_three_running();
         // The cycle is 0 here, so a missing WEEK4 is only a warning. The next row differs just in
         // its cycle of 7 days, where the same gap is an error.
         fs::remove("door/WEEK4");
       },
       "WEEK4: warning: missing: the maintenance menu cannot run week 3", 0},
      {"a missing next week in Auto-Magic mode",
       [] {
         week_three_running();
         set_line("door/pool.cnf", 19, "7");
         fs::remove("door/WEEK4");
       },
       "WEEK4: error: missing: the Auto-Magic run of week 3", 1},
      {"this week's games missing",
       [] {
         week_three_running();
         fs::remove("door/teams.vpm");
       },
       "teams.vpm: error", 1},
      {"this week's lock already past",
       [] {
         week_three_running();
         // Only the lock in pool.cnf moves to the past; WEEK3 keeps its own, so the report must
         // come from the configuration.
         set_line("door/pool.cnf", 22, "20010113");
       },
       "pool.cnf:22: warning: the lock, Wednesday, Jan 1, 2020 at 1:00 PM, is already past", 0},
      // The season's ledger as a spreadsheet may save it again: the
      // quotes dropped, a figure written with decimals.
      {"a ledger saved without its quotes",
       [] {
         write_file("door/ledger.csv",
                    "week,name,picked,correct,bonus,points,won,lost,cash,rank\r\n"
                    "1,\"ANN\",14,9,0,9,0,0,1000,1\r\n"
                    "1,BOB,14,8,0,8,0,0,1000,2\r\n");
       },
       "ledger.csv:3: error: the name is not one field in double quotes; the weekly run stops", 1},
      {"a ledger with a figure in decimals",
       [] {
         // The name keeps its quotes, so the cash of 1000.00 is the only thing wrong on the line.
         write_file("door/ledger.csv",
                    "week,name,picked,correct,bonus,points,won,lost,cash,rank\r\n"
                    "1,\"ANN\",14,9,0,9,0,0,1000.00,1\r\n");
       },
       "ledger.csv:2: error: the cash \"1000.00\" is not a whole number", 1},
      {"a ledger whose header is gone",
       [] { write_file("door/ledger.csv", "1,\"ANN\",14,9,0,9,0,0,1000,1\r\n"); },
       "ledger.csv:1: error: the first line is not the header", 1},
  };
}

// Each row runs the built program four times: new, schedule, check, and check with --quiet.
TEST(PoolsetupCheck, NamesTheLineOfEachPlantedFaultInTheSettings) {
  expect_each_reported(faults_of_settings());
}

TEST(PoolsetupCheck, NamesTheFileAndLineOfEachPlantedFaultInTheWeeksAndPlayers) {
  expect_each_reported(faults_of_files());
}

// Files the board's user cannot write are named with the command that
// lets it; the commands, run as printed, leave nothing to report.
TEST(PoolsetupCheck, NamesTheCommandThatLetsTheBoardsUserWrite) {
  TempDir dir;
  lay_out_season();
  two_players();
  // Read permission stays, so the check can still read both files and has only the missing right
  // to write to report.
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions("door/pool.vpm", read_only);
  fs::permissions("door/users.vpm", read_only);
  // As root, a user who owns nothing here; else the files' owner.
  const std::string user = ::geteuid() == 0 ? "nobody" : std::to_string(::geteuid());
  // The user is given by name when the test runs as root and by number otherwise, so which form
  // --user is tested with depends on who runs the test.
  const testing::ProgramRun run = poolsetup({"check", "--user", user, "door"});
  EXPECT_TRUE(exited_with(run.end, 1)) << run.out;
  for (const std::string name : {"pool.vpm", "users.vpm"}) {
    EXPECT_THAT(run.out, HasSubstr("\n" + name + ": error: the board's user ")) << run.out;
    EXPECT_THAT(run.out, HasSubstr(" cannot write it; ")) << run.out;
    // The path must be absolute, so that the command works from whatever directory the sysop
    // pastes it in. Only this part is compared; a command may hold more around it.
    EXPECT_THAT(run.out, HasSubstr("chmod u+rw " + fs::absolute("door/" + name).string()))
        << run.out;
  }
  // Every fix printed (as root, also the directory's and the lock file's,
  // which are root's).
  std::vector<std::string> commands;
  for (std::size_t at = 0; at < run.out.size();) {
    std::size_t end = run.out.find('\n', at);
    if (end == std::string::npos) end = run.out.size();
    const std::string line = run.out.substr(at, end - at);
    // The command is what follows the last "; " of a line, so a semicolon earlier in the message
    // does no harm. A command that held "; " itself would be cut to its last part here.
    if (const std::size_t fix = line.rfind("; ");
        fix != std::string::npos && line.find(" the board's user ") != std::string::npos) {
      commands.push_back(line.substr(fix + 2));
    }
    at = end + 1;
  }
  // At least one command for each of the two files; without this, a change in the wording could
  // leave the list empty and the loop below would test nothing.
  EXPECT_GE(commands.size(), 2u) << run.out;
  for (const std::string& command : commands) {
    // Goes through a shell, as when a sysop types it, so quoting and joined commands work. A
    // command that fails ends the test, since the second check would mean nothing.
    const testing::ProgramRun fixed = testing::run_program({"/bin/sh", "-c", command});
    ASSERT_TRUE(exited_with(fixed.end, 0)) << command << "\n" << fixed.err;
  }
  const testing::ProgramRun again = poolsetup({"check", "--user", user, "door"});
  EXPECT_TRUE(exited_with(again.end, 0)) << again.out;
  // Warnings leave the exit code at 0, so the text is searched as well for anything still not
  // writable.
  EXPECT_THAT(again.out, Not(HasSubstr("cannot")));
}

TEST(InstallationCheck, LineNamedInTheDoorsErrorTexts) {
  EXPECT_EQ(line_named_in("line 17 of the configuration is not a number"), 17);
  // The 24 stands before "lines" and must not be taken for the line number.
  EXPECT_EQ(line_named_in("the configuration ends before line 9: all 24 lines belong there"), 9);
  EXPECT_EQ(line_named_in("options.def is empty"), 0);
  // The first "line" is followed by a bracket, not a number, so the search has to go on to the
  // second one.
  EXPECT_EQ(line_named_in("the last line (line 2) is cut short"), 2);
}

}  // namespace
}  // namespace pool::setup
