// The built pooldoor and the built poolsetup check on the same damaged door
// directories: each file the door reads, damaged in each of the ways a disk,
// a sysop or an editor damages a file. A returning caller visits and the
// sysop runs the week; whenever the door stops (exit 99, its report naming
// the file and maybe a line), poolsetup check fails naming that file (and
// that line). The table records, for every file and damage, whether the door
// stops. Run as root, the door and the check run as nobody, so that a file's
// mode counts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "files/letter_case.h"
#include "files/unique_fd.h"
#include "players/player_record.h"
#include "session/configuration.h"
#include "setup/installation_check.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kLimit = 10s;
// A screen that does not come within this has not come: the door waits at
// another prompt (a run it refused) or has ended.
constexpr auto kStepLimit = 4s;
using pool::testing::kMenuPrompt;
using pool::testing::kPressEnter;
constexpr std::string_view kMaintenancePrompt = "Maintenance Command >";
// Asked when the next week's file is missing in manual mode.
constexpr std::string_view kEndSeason = "Do you want to end this season?";

// Whether a user other than the owner may run the program: every
// directory above it searchable by others (a clone under a private
// directory, as mktemp -d makes, is not).
bool others_may_run(const std::filesystem::path& program) {
  for (std::filesystem::path at = program; !at.empty(); at = at.parent_path()) {
    struct stat info;
    if (::stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (at == at.root_path()) break;
  }
  return true;
}

// Who runs the programs: as root, nobody, for whom modes count; otherwise
// the user running the tests.
long board_uid() { return ::geteuid() == 0 ? 65534 : -1; }

// As root the programs run as nobody, who must be able to reach them: a
// build under a private directory (as mktemp -d makes) cannot be.
bool board_user_cannot_run_the_programs() {
  return board_uid() >= 0 &&
         (!others_may_run(POOLDOOR_BINARY) || !others_may_run(POOLSETUP_BINARY));
}

std::string noise(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// How one visit or run ended.
struct Ending {
  bool got_through = false;  // every screen came and the door ended with 0
  bool refused = false;      // the run was refused: back at the main menu
  std::optional<pool::testing::ChildExit> end;
  std::string screen;
};

// The door on a pseudo-terminal, run through a script of screens awaited
// and keys typed.
class DoorRun {
 public:
  explicit DoorRun(const std::vector<std::string>& args) : door_(launch(args)) {
    // The door's end ends the screen at once (EIO) instead of at a time limit.
    door_.terminal.reset();
  }

  // Waits for text (Enter at every pause on the way), then types keys.
  // False when the screen does not come; with refused, also when a menu's
  // prompt comes first (*refused is then set).
  bool step(std::string_view text, std::string_view keys, bool* refused = nullptr) {
    for (int pauses = 0; pauses <= 8; ++pauses) {
      const std::optional<std::size_t> seen =
          refused
              ? door_.screen->read_until_any(
                    {text, kPressEnter, kMenuPrompt, kMaintenancePrompt, kEndSeason}, kStepLimit)
              : door_.screen->read_until_any({text, kPressEnter}, kStepLimit);
      if (!seen) return false;
      if (*seen == 1) {
        if (files::write_all(door_.line.get(), "\r") != 0) return false;
        continue;
      }
      if (*seen == 4) {
        // No: the run does not go on to end the season instead.
        if (files::write_all(door_.line.get(), "N\r") != 0) return false;
        *refused = true;
        continue;
      }
      if (*seen >= 2) {
        *refused = true;
        at_main_menu_ = *seen == 2;
        return false;
      }
      return files::write_all(door_.line.get(), keys) == 0;
    }
    return false;
  }

  bool type(std::string_view keys) { return files::write_all(door_.line.get(), keys) == 0; }

  // Whether the prompt that ended the last step was the main menu's.
  bool at_main_menu() const { return at_main_menu_; }

  Ending finish(bool script_done) {
    Ending ending;
    ending.end = door_.child->wait(script_done ? kLimit : std::chrono::milliseconds(kStepLimit),
                                   door_.screen.get());
    ending.got_through = script_done && ending.end && ending.end->exited && ending.end->code == 0;
    ending.screen = door_.screen->bytes();
    return ending;
  }

 private:
  static pool::testing::DoorLaunch launch(const std::vector<std::string>& args) {
    std::vector<std::string> argv{POOLDOOR_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    pool::testing::DoorLaunch launch{argv, {"POOLDOOR_DELAYS=off"}};
    launch.uid = board_uid();
    launch.gid = board_uid();
    return launch;
  }

  pool::testing::DoorProcess door_;
  bool at_main_menu_ = false;
};

// A returning caller at level 20 looks at the standings, last week and the
// picks, and leaves.
Ending returning_caller_visit() {
  DoorRun door({"pool.cnf", "node1"});
  const bool done = door.step(kMenuPrompt, "R\r") && door.step(kMenuPrompt, "C\r") &&
                    door.step(kMenuPrompt, "L\r") && door.step(kMenuPrompt, "V\r") &&
                    door.step(kMenuPrompt, "Q\r");
  return door.finish(done);
}

// The sysop at the console enters the results of the week's games (the
// home team wins each, the last 24 of 45) and runs the week; before the
// deadline the door asks first.
Ending sysop_weekly_run(int games, bool before_the_deadline) {
  DoorRun door({"pool.cnf", ".", "LOCAL"});
  bool refused = false;
  // From R on, a menu's prompt means the run was refused.
  const auto step = [&](std::string_view text, std::string_view keys) {
    return door.step(text, keys, &refused);
  };
  bool done = door.step(kMenuPrompt, "D\r") && door.step(kMaintenancePrompt, "R\r");
  if (before_the_deadline) done = done && step("Enter the results now?", "Y\r");
  for (int game = 0; done && game < games; ++game) done = step(" at ", "H\r");
  done = done && step("Total number of points", "45\r") && step("How many points", "24\r") &&
         step("these are correct?", "Y\r") && step("Maintenance Complete", "") &&
         door.step(kMaintenancePrompt, "Q\r") && door.step(kMenuPrompt, "Q\r");
  if (refused) {
    // Back to the board from the menu the door went back to.
    done =
        door.at_main_menu() ? door.type("Q\r") : door.type("Q\r") && door.step(kMenuPrompt, "Q\r");
    Ending ending = door.finish(done);
    ending.refused = ending.got_through;
    ending.got_through = false;
    return ending;
  }
  return door.finish(done);
}

// The ways a file is damaged, in the order of the table's columns: name in
// the current directory, elsewhere a directory outside it.
struct Damage {
  const char* what;
  void (*apply)(const std::string& name, const fs::path& elsewhere);
};
const Damage kDamages[] = {
    {"emptied",
     [](const std::string& name, const fs::path&) { pool::testing::write_file(name, ""); }},
    {"cut in half",
     [](const std::string& name, const fs::path&) {
       const std::string bytes = pool::testing::read_file(name);
       pool::testing::write_file(name, bytes.substr(0, bytes.size() / 2));
     }},
    {"with garbage after its end",
     [](const std::string& name, const fs::path&) {
       pool::testing::write_file(name, pool::testing::read_file(name) + noise(37, 2));
     }},
    {"replaced by noise", [](const std::string& name,
                             const fs::path&) { pool::testing::write_file(name, noise(4096, 3)); }},
    {"with one byte flipped",
     [](const std::string& name, const fs::path&) {
       std::string bytes = pool::testing::read_file(name);
       if (!bytes.empty()) bytes[bytes.size() / 2] ^= 0x40;
       pool::testing::write_file(name, bytes);
     }},
    {"missing", [](const std::string& name, const fs::path&) { fs::remove(name); }},
    {"a directory",
     [](const std::string& name, const fs::path&) {
       fs::remove(name);
       fs::create_directory(name);
     }},
    {"unreadable",
     [](const std::string& name, const fs::path&) { fs::permissions(name, fs::perms::none); }},
    {"a link out of the directory",
     [](const std::string& name, const fs::path& elsewhere) {
       fs::rename(name, elsewhere / name);
       fs::create_symlink(fs::absolute(elsewhere / name), name);
     }},
};
constexpr std::size_t kDamageCount = std::size(kDamages);

// Hands the directory tree to the board's user.
void give_to_board_user(const fs::path& top) {
  if (board_uid() < 0) return;
  const auto give = [](const fs::path& path) {
    ASSERT_EQ(
        ::lchown(path.c_str(), static_cast<uid_t>(board_uid()), static_cast<gid_t>(board_uid())), 0)
        << path;
  };
  give(top);
  for (const auto& entry : fs::recursive_directory_iterator(top)) give(entry.path());
}

// Whether a line of check's output starts with named and holds severity.
bool reports(const std::string& out, const std::string& named, std::string_view severity) {
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string_view line = std::string_view(out).substr(at, end - at);
    if (line.starts_with(named) && line.find(severity, named.size() - 1) != std::string::npos) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

// poolsetup check in the door's directory from a shell with no terminal,
// its standard output and error together.
pool::testing::ProgramRun poolsetup_check() {
  pool::testing::DoorLaunch launch{{POOLSETUP_BINARY, "check", "."},
                                   {"PATH=/usr/bin:/bin", "POOLDOOR_DELAYS=off"},
                                   pool::testing::DoorLine::detached};
  launch.uid = board_uid();
  launch.gid = board_uid();
  return pool::testing::run_to_end(launch, "", kLimit);
}

// One file and, for each damage in the order of kDamages, what the door
// does: 'S' it stops (exit 99, naming the file), 'R' the sysop's run is
// refused (the door names the file and goes back to a menu), '.' the visit
// and the run get through.
struct Row {
  const char* file;
  const char* door;
};
void PrintTo(const Row& row, std::ostream* out) { *out << row.file << " " << row.door; }

// The directory after the first week's run: week 2 of two games, three
// players who picked in week 1, the standings, leaders and results of week
// 1, week 3 on file.
class CheckAgreesWithDoorTest : public VisitTest, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    if (board_user_cannot_run_the_programs()) {
      GTEST_SKIP() << "nobody cannot reach the built programs from this directory";
    }
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    fs::create_directory("template");
    fs::current_path("template");
    config.lock_state = "LOCKED";
    install();
    std::string pool;
    for (const char* name : {"SAM SYSOP", "TEST CALLER", "SECOND SYSOP"}) {
      players::PlayerRecord record = players::blank_record();
      record.name = name;
      record.picks[1] = "V";
      record.wagers[0] = 100;
      record.cash = 900;
      record.played = "Y";
      pool += players::encode_record(record);
    }
    pool::testing::write_file("pool.vpm", pool);
    pool::testing::write_file(
        "users.vpm", pool::testing::crlf_lines({"SAM SYSOP", "TEST CALLER", "SECOND SYSOP"}));
    lay_out_week_two();
    pool::testing::write_file(
        "WEEK2", pool::testing::crlf_lines(
                     {"2", "99010213", "Saturday at 1:00 PM", "LIONS", "JETS", "RAMS", "BEARS"}));
    pool::testing::write_file(
        "WEEK3", pool::testing::crlf_lines(
                     {"2", "99010913", "Saturday at 1:00 PM", "JETS", "BEARS", "GIANTS", "COLTS"}));
    pool::testing::write_file("teams.all", pool::testing::crlf_lines({"BEARS", "LIONS", "JETS",
                                                                      "GIANTS", "COLTS", "RAMS"}));
    pool::testing::write_file("news.txt", pool::testing::crlf_lines({"@X0EThe pool opens."}));
    pool::testing::write_file("help", pool::testing::crlf_lines({"@X0AHelp."}));
    pool::testing::write_file("help2", pool::testing::crlf_lines({"@X0AHelp for Auto-Magic."}));
    fs::create_directory("node1");
    pool::testing::write_file(
        "node1/door32.sys",
        pool::testing::crlf_lines({"0", "-1", "38400", "Test BBS 1.0", "1", "Test Caller",
                                   "Test Caller", "20", "60", "1", "1"}));
    give_to_board_user(dir.path());
    const Ending first_week = sysop_weekly_run(3, false);
    ASSERT_TRUE(first_week.got_through) << pool::testing::printable(first_week.screen);
    session::Configuration after;
    std::string error;
    ASSERT_TRUE(session::parse_configuration(pool::testing::read_file("pool.cnf"), &after, &error))
        << error;
    ASSERT_EQ(after.current_week, 2);
    fs::remove("$door.err");
    fs::remove("$console.log");
    fs::current_path(dir.path());
  }

  // A fresh copy of the template as "case", entered; "elsewhere" beside it.
  void lay_out_case() {
    fs::current_path(dir.path());
    fs::remove_all("case");
    fs::remove_all("elsewhere");
    fs::copy("template", "case", fs::copy_options::recursive);
    fs::create_directory("elsewhere");
    fs::current_path("case");
  }
};

TEST_P(CheckAgreesWithDoorTest, WhenTheDoorStopsOnADamagedFileCheckFailsNamingIt) {
  const Row& row = GetParam();
  ASSERT_EQ(std::string_view(row.door).size(), kDamageCount);
  std::string seen;  // the row as the door behaved
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(::testing::Message() << row.file << " " << damage.what);
    lay_out_case();
    damage.apply(row.file, dir.path() / "elsewhere");
    give_to_board_user(dir.path());

    Ending ending = returning_caller_visit();
    if (ending.got_through) ending = sysop_weekly_run(2, true);
    const std::string report = pool::testing::read_file("$door.err");
    const bool stopped = ending.end && ending.end->exited && ending.end->code == 99;
    if (!stopped) {
      ASSERT_TRUE(ending.got_through || ending.refused)
          << "the door neither got through nor stopped with 99\n"
          << pool::testing::printable(ending.screen);
    }
    seen += stopped ? 'S' : ending.refused ? 'R' : '.';
    EXPECT_EQ(seen.back(), row.door[seen.size() - 1]) << report;

    const pool::testing::ProgramRun check = poolsetup_check();
    ASSERT_TRUE(check.end && check.end->exited) << check.out;
    const std::string file = row.file;
    if (ending.refused) {
      // The sysop is told at least.
      EXPECT_TRUE(reports(check.out, file + ":", ": ")) << check.out;
    }
    if (!stopped) continue;
    EXPECT_EQ(check.end->code, 1) << report << "\n" << check.out;
    // "line 18 of the configuration" in another file's report is no line
    // of that file.
    const bool configuration_line =
        file != "pool.cnf" && report.find(" of the configuration") != std::string::npos;
    const int line = configuration_line ? 0 : setup::line_named_in(report);
    const std::string named = line > 0 ? file + ":" + std::to_string(line) + ":" : file + ":";
    // Without a door directory to write $door.err in, the report is on the
    // screen alone.
    EXPECT_THAT(files::upper(report + ending.screen), ::testing::HasSubstr(files::upper(file)))
        << report;
    EXPECT_TRUE(reports(check.out, named, ": error: ")) << "the door:\n"
                                                        << report << "check:\n"
                                                        << check.out;
  }
  EXPECT_EQ(seen, row.door) << row.file;
}

// A journal left by a commit names the files to put in place and remove;
// one naming a file outside the door's directory is no journal the door
// writes: the door stops on it and check fails on it, both naming it.
using HostileJournalTest = CheckAgreesWithDoorTest;
TEST_F(HostileJournalTest, AJournalNamingAFileOutsideStopsTheDoorAndCheck) {
  lay_out_case();
  const fs::path outside = dir.path() / "elsewhere" / "keep.txt";
  pool::testing::write_file(outside, "kept\r\n");
  pool::testing::write_file("pool.jnl", "POOLDOOR COMMIT\nR " + outside.string() + "\nEND\n");
  give_to_board_user(dir.path());
  const Ending ending = returning_caller_visit();
  EXPECT_TRUE(ending.end && ending.end->exited && ending.end->code == 99)
      << pool::testing::printable(ending.screen);
  EXPECT_THAT(pool::testing::read_file("$door.err"), ::testing::HasSubstr("pool.jnl"));
  EXPECT_EQ(pool::testing::read_file(outside), "kept\r\n");
  const pool::testing::ProgramRun check = poolsetup_check();
  EXPECT_TRUE(check.end && check.end->exited && check.end->code == 1) << check.out;
  EXPECT_TRUE(reports(check.out, "pool.jnl:", ": error: ")) << check.out;
}

// The columns: emptied, cut in half, garbage after its end, noise, one
// byte flipped, missing, a directory, unreadable, a link out.
const Row kRows[] = {
    // The settings: read at every start.
    {"pool.cnf", "S..S.SSS."},
    // options.def cut in half ("100\r") has no line 2: a file cut short.
    {"options.def", "SS.S.SSS."},
    // The players: every record and roster line is checked at every start.
    {"pool.vpm", "S..SSSSS."},
    {"users.vpm", "SSSSSSSS."},
    // This week's games and the next week's, read by the run.
    {"teams.vpm", "SSSS.SSS."},
    {"WEEK3", "SS.S.RSS."},
    {"teams.all", ".......S."},
    // What the run of week 1 left: the caller's L shows results.vpm and
    // lastweek.vpm; the run reads the leaders and weekly.vpm.
    {"results.vpm", ".....SSS."},
    {"lastweek.vpm", ".....SSS."},
    {"high.vpm", "......SS."},
    {"cash.vpm", "......SS."},
    {"weekly.vpm", ".....RRS."},
    {"viewold.vpm", "......SS."},
    // The bulletins, shown by R and C and rewritten by the run.
    {"scores.bul", "......SS."},
    {"cash.bul", "......SS."},
    {"winners.bul", "......SS."},
    // The season's ledger, which the run adds to: emptied or missing it
    // starts again, any other damage stops the run.
    {"ledger.csv", ".SSSS.SS."},
};

INSTANTIATE_TEST_SUITE_P(EveryFileTheDoorReads, CheckAgreesWithDoorTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& param) {
                           std::string name;
                           for (const char c : std::string_view(param.param.file)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace pool::door::testing
