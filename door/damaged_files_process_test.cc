// Damaged data files met by the built pooldoor: the sysop's local visit and
// run, a returning caller and a new caller on a node. Each damage stops the
// door with exit 99 and a report naming the file, and no data file of the
// directory changes. Every wait has a deadline.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "files/derived_files.h"
#include "files/unique_fd.h"
#include "players/player_record.h"
#include "session/configuration.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kLimit = 10s;
using pool::testing::kMenuPrompt;
using pool::testing::kPressEnter;
constexpr std::string_view kMaintenancePrompt = "Maintenance Command >";

using Door = pool::testing::DoorProcess;

// The door on a pseudo-terminal, its controlling terminal.
Door start_door(const std::vector<std::string>& args) {
  std::vector<std::string> argv{POOLDOOR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return Door(pool::testing::DoorLaunch{argv, {"POOLDOOR_DELAYS=off"}});
}

Door start_sysop() { return start_door({"pool.cnf", ".", "LOCAL"}); }

// A caller at security level 20.
Door start_caller(const std::string& name) {
  std::filesystem::create_directories("node1");
  pool::testing::write_file(
      "node1/door32.sys", pool::testing::crlf_lines({"0", "-1", "38400", "Test BBS 1.0", "1", name,
                                                     name, "20", "60", "1", "1"}));
  return start_door({"pool.cnf", "node1"});
}

std::string noise(std::size_t n) {
  std::mt19937 random(16);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Every data file of the directory with its bytes (the logs, the lock file
// and the node's drop file left out).
std::map<std::string, std::string> data_files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "$door.err" || name == "$console.log" ||
        name == "pool.lck" || name == files::kPlayerIndexFile || name == files::kPlayerStampFile) {
      continue;
    }
    files[name] = pool::testing::read_file(name);
  }
  return files;
}

// Week 1 of three games, three players who have picked, week 2 on file.
class DamagedFilesTest : public VisitTest {
 protected:
  void SetUp() override {
    config.lock_state = "LOCKED";
    install();
    std::string pool;
    for (const char* name : {"SAM SYSOP", "TEST CALLER", "SECOND SYSOP"}) {
      players::PlayerRecord record = players::blank_record();
      record.name = name;
      record.picks[1] = "V";
      record.wagers[0] = 100;
      record.cash = 880;
      record.season_points = 4;
      record.played = "Y";
      pool += players::encode_record(record);
    }
    pool::testing::write_file("pool.vpm", pool);
    pool::testing::write_file(
        "users.vpm", pool::testing::crlf_lines({"SAM SYSOP", "TEST CALLER", "SECOND SYSOP"}));
    lay_out_week_two();
  }
};

// Who meets the damage, and how far the door gets.
enum class Who { sysop_visit, returning_caller, new_caller, sysop_run };

Door start(Who who) {
  switch (who) {
    case Who::returning_caller:
      return start_caller("Test Caller");
    case Who::new_caller:
      return start_caller("New Caller");
    default:
      return start_sysop();
  }
}

TEST_F(DamagedFilesTest, DamageStopsTheDoorNamingTheFileAndNothingIsWritten) {
  const std::string pool = pool::testing::read_file("pool.vpm");
  const struct {
    const char* name;
    std::function<void()> damage;
    std::vector<Who> met_by;
    const char* report;
  } cases[] = {
      {"pool.vpm emptied",
       [] { pool::testing::write_file("pool.vpm", ""); },
       {Who::sysop_visit, Who::returning_caller, Who::new_caller},
       "pool.vpm: the file holds no record, but users.vpm names 3 players"},
      {"pool.vpm replaced by 4 KB of noise",
       [] { pool::testing::write_file("pool.vpm", noise(4096)); },
       {Who::sysop_visit, Who::returning_caller, Who::new_caller},
       "pool.vpm: record 1 of 13 is no record the door writes"},
      {"pool.vpm cut 150 bytes short",
       [&pool] { pool::testing::write_file("pool.vpm", pool.substr(0, pool.size() - 150)); },
       {Who::sysop_visit, Who::returning_caller, Who::new_caller},
       "pool.vpm: the file ends inside the record of SECOND SYSOP"},
      {"users.vpm cut in the middle of a line",
       [] {
         pool::testing::write_file("users.vpm",
                                   pool::testing::read_file("users.vpm").substr(0, 16));
       },
       {Who::sysop_visit, Who::returning_caller, Who::new_caller},
       "users.vpm: the last line (line 2) is cut short: it has no line end"},
      {"users.vpm filled with noise",
       [] { pool::testing::write_file("users.vpm", noise(4096)); },
       {Who::sysop_visit, Who::returning_caller, Who::new_caller},
       "users.vpm: line "},
      {"users.vpm emptied",
       [] { pool::testing::write_file("users.vpm", ""); },
       {Who::sysop_visit, Who::returning_caller, Who::new_caller},
       "users.vpm: the file holds no name, but pool.vpm holds 3 player records"},
      {"users.vpm deleted",
       [] { std::filesystem::remove("users.vpm"); },
       {Who::sysop_visit, Who::returning_caller, Who::new_caller},
       "users.vpm: the file is missing, but pool.vpm holds 3 player records"},
      {"teams.vpm emptied",
       [] { pool::testing::write_file("teams.vpm", ""); },
       {Who::sysop_run},
       "teams.vpm: 0 lines, but the 3 games of this week"},
      {"teams.vpm cut in half",
       [] {
         pool::testing::write_file("teams.vpm",
                                   pool::testing::read_file("teams.vpm").substr(0, 26));
       },
       {Who::sysop_run},
       "teams.vpm: line 4 holds \"(0-\"; a team's record such as (3-1-0) belongs there"},
      {"the next week file emptied",
       [] { pool::testing::write_file("WEEK2", ""); },
       {Who::sysop_run},
       "WEEK2: line 1: 0 games; a week has 1 or more"},
      {"the next week file a directory",
       [] {
         std::filesystem::remove("WEEK2");
         std::filesystem::create_directory("WEEK2");
       },
       {Who::sysop_run},
       "WEEK2 is a directory, not the week file of week 2"},
  };
  for (const auto& row : cases) {
    for (const Who who : row.met_by) {
      SCOPED_TRACE(::testing::Message() << row.name << ", met by " << static_cast<int>(who));
      SetUp();
      std::filesystem::remove("$door.err");
      row.damage();
      const auto before = data_files();
      Door door = start(who);
      if (who == Who::sysop_run) {
        ASSERT_TRUE(door.reach_menu());
        door.type("D\r");
        ASSERT_TRUE(door.see(kMaintenancePrompt));
        door.type("R\r");
      }
      ASSERT_TRUE(door.see_after_pauses(row.report));
      EXPECT_TRUE(exited_with(door.finish(), 99));
      EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(row.report));
      EXPECT_EQ(data_files(), before);
      EXPECT_THAT(door.screen->bytes(), ::testing::Not(HasSubstr("Dear ")));  // nobody enrolled
      std::filesystem::remove_all("WEEK2");
    }
  }
}

// A roster cut at a line end loses a player without a trace in its bytes:
// the run names the record that is not on the roster before it scores.
// A visit checks the files whole only when they differ from the stamp the
// door left (pool.stm): damage done after the door's last visit, even in
// place and of the same size, is met all the same.
TEST_F(DamagedFilesTest, DamageDoneAfterTheDoorsLastVisitIsMetAsWell) {
  const struct {
    const char* name;
    std::function<void()> damage;
    const char* report;
  } cases[] = {
      {"pool.vpm cut 150 bytes short",
       [] {
         const std::string bytes = pool::testing::read_file("pool.vpm");
         pool::testing::write_file("pool.vpm", bytes.substr(0, bytes.size() - 150));
       },
       "pool.vpm: the file ends inside the record of SECOND SYSOP"},
      {"the last record's name overwritten in place",
       [] {
         std::string bytes = pool::testing::read_file("pool.vpm");
         bytes[2 * players::kRecordSize + 3] = '\x07';
         pool::testing::write_file("pool.vpm", bytes);
       },
       "pool.vpm: record 3 of 3 is no record the door writes"},
      {"users.vpm cut in the middle of a line",
       [] {
         pool::testing::write_file("users.vpm",
                                   pool::testing::read_file("users.vpm").substr(0, 16));
       },
       "users.vpm: the last line (line 2) is cut short: it has no line end"},
      {"a byte of users.vpm changed in place",
       [] {
         std::string users = pool::testing::read_file("users.vpm");
         users[1] = '\x01';
         pool::testing::write_file("users.vpm", users);
       },
       "users.vpm: line 1"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    SetUp();
    {
      Door door = start_caller("Test Caller");
      ASSERT_TRUE(door.reach_menu());
      door.type("Q\r");
      EXPECT_TRUE(exited_with(door.finish(), 0));
    }
    ASSERT_TRUE(std::filesystem::exists(files::kPlayerStampFile));
    row.damage();
    Door door = start_caller("Test Caller");
    ASSERT_TRUE(door.see_after_pauses(row.report));
    EXPECT_TRUE(exited_with(door.finish(), 99));
  }
}

TEST_F(DamagedFilesTest, TheRunNamesRecordsThatAreNotOnTheRoster) {
  pool::testing::write_file("users.vpm", pool::testing::crlf_lines({"SAM SYSOP", "TEST CALLER"}));
  Door sysop = start_sysop();
  ASSERT_TRUE(sysop.reach_menu());
  sysop.type("D\r");
  ASSERT_TRUE(sysop.see(kMaintenancePrompt));
  sysop.type("R\r");
  ASSERT_TRUE(sysop.enter_results({"H", "H", "H"}, "45", "24"));
  sysop.type("Y\r");
  const std::string report = "1 player record is not on users.vpm and not scored: SECOND SYSOP";
  ASSERT_TRUE(sysop.see(report));
  ASSERT_TRUE(sysop.see("Computing"));
  ASSERT_TRUE(sysop.see("Maintenance Complete"));
  ASSERT_TRUE(sysop.see(kPressEnter));
  sysop.type("\r");
  ASSERT_TRUE(sysop.see(kMaintenancePrompt));
  sysop.type("Q\r");
  ASSERT_TRUE(sysop.see(kMenuPrompt));
  sysop.type("Q\r");
  EXPECT_TRUE(exited_with(sysop.finish(), 0));
  EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(report));
  // The record off the roster is left as it was: nothing added back.
  EXPECT_EQ(pool::testing::read_file("users.vpm"),
            pool::testing::crlf_lines({"SAM SYSOP", "TEST CALLER"}));
}

// Settings a caller at level 20 met: a level that gave every caller the
// maintenance menu, configuration lines that were misread only when a
// caller reached them. Each stops the door before any screen, naming the
// file and the line.
TEST_F(DamagedFilesTest, BadSettingsStopTheDoorBeforeAnyScreen) {
  const session::Configuration good = config;
  const std::string options_100 = pool::testing::crlf_lines({"100", "Y"});
  const struct {
    const char* name;
    std::function<void(session::Configuration&)> change;
    int line;  // a line of pool.cnf replaced by text as written; 0: none
    const char* text;
    std::string options;
    const char* report;
  } cases[] = {
      {"options.def level 65536", [](session::Configuration&) {}, 0, "",
       pool::testing::crlf_lines({"65536", "Y"}),
       "line 1 of options.def holds 65536: the sysop's security level belongs there, 1 to 32767"},
      {"options.def level -1", [](session::Configuration&) {}, 0, "",
       pool::testing::crlf_lines({"-1", "Y"}), "line 1 of options.def holds -1"},
      // Level 1 gave the caller the maintenance menu.
      {"options.def cut to 1", [](session::Configuration&) {}, 0, "", "1",
       "line 1 of options.def has no line end (\"1\" and nothing after it): the file is cut "
       "short"},
      {"options.def without line 2", [](session::Configuration&) {}, 0, "", "100\r\n",
       "line 2 of options.def is missing"},
      {"line 22 with a letter O", [](session::Configuration& c) { c.lock_time = "2701O313"; }, 0,
       "", options_100, "pool.cnf: line 22 holds \"2701O313\": the date and hour picking locks"},
      // Month 94: picking never locked.
      {"line 22 4294967295", [](session::Configuration&) {}, 22, "4294967295", options_100,
       "pool.cnf: line 22 holds \"4294967295\": the date and hour picking locks, YYMMDDHH (or "
       "00000000 once the season is over) belongs there"},
      // Kept to 16 bits: week 4, 4 games, Auto-Magic every 4 days.
      {"line 17 65540", [](session::Configuration&) {}, 17, "65540", options_100,
       "pool.cnf: line 17 holds 65540: the current week (0 starts a season), 0 to 999 belongs "
       "there"},
      {"line 18 65540", [](session::Configuration&) {}, 18, "65540", options_100,
       "pool.cnf: line 18 holds 65540: the games of this week, 0 to 14 belongs there"},
      {"line 19 65540", [](session::Configuration&) {}, 19, "65540", options_100,
       "pool.cnf: line 19 holds 65540: the mode, 0 (manual) or the days between weeks "
       "(Auto-Magic), 0 to 365 belongs there"},
      {"line 17 99999", [](session::Configuration&) {}, 17, "99999", options_100,
       "pool.cnf: line 17 holds 99999:"},
      // It showed the message, then ended with exit 0 and logged nothing.
      {"line 3 empty", [](session::Configuration& c) { c.bbs_name = ""; }, 0, "", options_100,
       "pool.cnf: line 3 is empty: Error in Config file, Invalid BBS Name."},
      {"line 12 in lower case", [](session::Configuration& c) { c.lock_state = "unlocked"; }, 0, "",
       options_100, "pool.cnf: line 12 holds \"unlocked\": LOCKED or UNLOCKED belongs there"},
      {"line 6 yes", [](session::Configuration& c) { c.early_picking = "yes"; }, 0, "", options_100,
       "pool.cnf: line 6 holds \"yes\""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    SetUp();
    config = good;
    row.change(config);
    install();
    if (row.line != 0) {
      std::string text = pool::testing::read_file("pool.cnf");
      std::size_t from = 0;
      for (int line = 1; line < row.line; ++line) from = text.find("\r\n", from) + 2;
      text.replace(from, text.find("\r\n", from) - from, row.text);
      pool::testing::write_file("pool.cnf", text);
    }
    pool::testing::write_file("options.def", row.options);
    std::filesystem::remove("$door.err");
    const auto before = data_files();
    Door door = start_caller("Test Caller");
    ASSERT_TRUE(door.see(row.report));
    EXPECT_TRUE(exited_with(door.finish(), 99));
    EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(row.report));
    EXPECT_THAT(door.screen->bytes(), ::testing::Not(HasSubstr("WELCOME SCREEN")));
    EXPECT_THAT(door.screen->bytes(), ::testing::Not(HasSubstr("Door Maintenance")));
    EXPECT_EQ(data_files(), before);
  }
}

// Line 14 keeps 25 characters; a caller who registers that name with more
// letters after it is somebody else and gets no sysop rights.
TEST_F(DamagedFilesTest, OnlyTheWholeNameOnLine14GetsSysopRights) {
  config.remote_sysop = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  const struct {
    const char* caller;
    bool rights;
  } cases[] = {{"ABCDEFGHIJKLMNOPQRSTUVWXYZZZZ", false}, {"abcdefghijklmnopqrstuvwxy", true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.caller);
    install();
    Door door = start_caller(row.caller);
    ASSERT_TRUE(door.reach_menu());
    EXPECT_EQ(door.screen->bytes().find("Door Maintenance") != std::string::npos, row.rights);
    door.type("D\r");
    if (row.rights) {
      ASSERT_TRUE(door.see(kMaintenancePrompt));
      door.type("Q\r");
    }
    ASSERT_TRUE(door.see(kMenuPrompt));
    EXPECT_EQ(door.screen->bytes().find("Maintenance Command >") != std::string::npos, row.rights);
    door.type("Q\r");
    EXPECT_TRUE(exited_with(door.finish(), 0));
  }
}

// On a full disk $door.err stayed empty and the fatal error was recorded
// nowhere. $door.err on /dev/full: every write of it fails with ENOSPC.
TEST_F(DamagedFilesTest, AnErrorLogThatCannotBeWrittenLeavesTheReportElsewhere) {
  config.lock_time = "2701O313";
  install();
  std::filesystem::create_symlink("/dev/full", "$door.err");
  const std::string report = "Unable to write $door.err: ";
  const std::string error = "pool.cnf: line 22 holds \"2701O313\"";

  // A remote caller whose line is standard error too: the console log.
  Door remote = start_caller("Test Caller");
  ASSERT_TRUE(remote.see(error));
  EXPECT_TRUE(exited_with(remote.finish(), 99));
  const std::string log = pool::testing::read_file("$console.log");
  EXPECT_THAT(log, HasSubstr(report));
  EXPECT_THAT(log.substr(log.find(report)), HasSubstr("Test Caller"));
  EXPECT_THAT(log.substr(log.find(report)), HasSubstr(error));
  EXPECT_THAT(remote.screen->bytes(), ::testing::Not(HasSubstr(report)));

  // The sysop at the console: standard error and the console log.
  std::filesystem::remove("$console.log");
  pool::testing::Pty pty = pool::testing::open_pty();
  pool::testing::Pipe errors = pool::testing::make_pipe();
  pool::testing::ChildProcess sysop(pool::testing::SpawnRequest{
      {POOLDOOR_BINARY, "pool.cnf", ".", "LOCAL"},
      {"POOLDOOR_DELAYS=off"},
      {{0, pty.slave.get()}, {1, pty.slave.get()}, {2, errors.write_end.get()}},
      true});
  errors.write_end.reset();
  pty.slave.reset();
  pool::testing::OutputReader screen(pty.master.get());
  pool::testing::OutputReader standard_error(errors.read_end.get());
  EXPECT_TRUE(exited_with(sysop.wait(kLimit, &screen), 99));
  ASSERT_TRUE(standard_error.read_until(report, kLimit))
      << pool::testing::printable(standard_error.bytes());
  EXPECT_TRUE(standard_error.read_until(error, kLimit));
  EXPECT_THAT(pool::testing::read_file("$console.log"), HasSubstr(report));
}

}  // namespace
}  // namespace pool::door::testing
