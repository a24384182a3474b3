// The built poolsetup as a sysop runs it from a shell: laying out a door
// directory, making a season from a CSV schedule, changing settings under
// the lock between nodes, and its command line.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "files/staged_file_system.h"
#include "session/configuration.h"
#include "testing/child_process.h"
#include "testing/door_fixture.h"
#include "testing/door_process.h"

namespace pool::setup {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pool::testing::crlf_lines;
using pool::testing::exited_with;
using pool::testing::read_file;
using pool::testing::TempDir;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::run_program;

// Named by the source tree's path because the tests work in a temporary directory, where a bare
// "sample" would not be found.
const std::string kSample = std::string(POOL_SOURCE_DIR) + "/sample";

// Checks nothing itself, so that a test can expect a refusal as well as a success; args is a copy,
// and the program's path goes in front of it.
testing::ProgramRun poolsetup(std::vector<std::string> args) {
  args.insert(args.begin(), POOLSETUP_BINARY);
  return run_program(args);
}

// Lays out "door" with poolsetup new and the given options.
void lay_out(const std::vector<std::string>& options = {}) {
  // These options answer what new would ask for, apart from the board, whose part in the level's
  // default --level 90 makes needless. The values come back in later tests: options.def starts as
  // 90 and N, which the set cases count on.
  std::vector<std::string> args = {"new",
                                   "--bbs",
                                   "Harbor Lights",
                                   "--sysop",
                                   "Dana Sysop",
                                   "--pool-type",
                                   "College Ball",
                                   "--cycle",
                                   "0",
                                   "--level",
                                   "90",
                                   "--goodbye",
                                   "N",
                                   "--pooldoor",
                                   POOLDOOR_BINARY};
  // A test's own options, such as --bonus 1, go before the directory, so that "door" stays the
  // last word.
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("door");
  const testing::ProgramRun run = poolsetup(args);
  // An ASSERT in a helper leaves the helper but not the test that called it: after a failed layout
  // the caller goes on, and this message is the first of several to look at.
  ASSERT_TRUE(exited_with(run.end, 0)) << run.err;
}

// Reads the file with the session library's parser, so a value counts as written when that parser
// finds it, not when some text matches. A parse failure is recorded as a test failure and the
// configuration is still returned.
session::Configuration configuration_of(const std::string& path) {
  session::Configuration config;
  std::string error;
  EXPECT_TRUE(session::parse_configuration(read_file(path), &config, &error)) << error;
  return config;
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // directory_iterator promises no order, so the names are sorted to compare with a fixed list.
  // The order is by byte, capitals first: WEEK18, teams.all, week1.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PoolsetupNew, LaysOutADoorDirectoryFromItsOptions) {
  TempDir dir;
  lay_out();
  const session::Configuration config = configuration_of("door/pool.cnf");
  EXPECT_EQ(config.bbs_name, "Harbor Lights");
  EXPECT_EQ(config.sysop_name, "Dana Sysop");
  EXPECT_EQ(config.pool_type, "College Ball");
  EXPECT_EQ(config.cycle_days, 0);
  EXPECT_EQ(config.current_week, 0);  // an empty season: the first visit starts it
  EXPECT_EQ(config.season_start, "1");
  EXPECT_EQ(config.lock_state.text(), "UNLOCKED");
  // The whole file is the door's own rewrite: the 24 values and the comment block.
  EXPECT_EQ(read_file("door/pool.cnf"), session::format_configuration(config));
  // The level comes first, then Y or N for goodbye, each on a line ended by CR LF.
  EXPECT_EQ(read_file("door/options.def"), crlf_lines({"90", "N"}));
  // The copies are compared byte for byte. help and help2 can match the sample because no --bonus
  // was given: the default of 3 is the figure the sample's sentence already names.
  for (const char* name : {"welcome.ans", "welcome.ansG", "closing.ans", "closing.ansG", "news.txt",
                           "help", "help2", "NOPCB.CNF"}) {
    EXPECT_EQ(read_file(fs::path("door") / name), read_file(fs::path(kSample) / name)) << name;
  }
  // The script has to name the configuration by its full path, as a board may start it from
  // another directory. canonical() gives that path with symbolic links resolved, and "$@" passes
  // on the board's own arguments.
  const std::string script = read_file("door/run-pool.sh");
  EXPECT_THAT(script, HasSubstr(std::string("exec '") + POOLDOOR_BINARY + "' '" +
                                fs::canonical("door").string() + "/pool.cnf' \"$@\""));
  struct stat info {};
  ASSERT_EQ(::stat("door/run-pool.sh", &info), 0);
  // Without the owner's execute bit the board could not start the script by its name.
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  // No week files yet, and nothing left over from the writing.
  for (const std::string& name : names_in("door")) {
    EXPECT_THAT(name, Not(HasSubstr(".tmp"))) << name;
    EXPECT_THAT(name, Not(HasSubstr("WEEK"))) << name;
  }
}

// The sample installation's pool.cnf is the default configuration for its
// board: what new writes for "The Gridiron BBS" and "Sam Sysop", to the byte.
TEST(PoolsetupNew, WritesTheSamplesConfigurationForTheSamplesBoard) {
  TempDir dir;
  // --level and --goodbye are left out because they go to options.def, which is not compared here;
  // pool.cnf does not hold them.
  const testing::ProgramRun run =
      poolsetup({"new", "--bbs", "The Gridiron BBS", "--sysop", "Sam Sysop", "--pool-type",
                 "Pro Football", "--cycle", "0", "--pooldoor", POOLDOOR_BINARY, "door"});
  ASSERT_TRUE(exited_with(run.end, 0)) << run.err;
  EXPECT_EQ(read_file("door/pool.cnf"), read_file(kSample + "/pool.cnf"));
}

// Files are created with the umask the program runs under, as a board's
// umask sets it (Synchronet ships 077): 0666 less the umask.
TEST(PoolsetupNew, FilesTakeTheUmaskTheyAreMadeUnder) {
  // The modes worked out: 0666 without 022 is 0644, without 002 is 0664, and without 077 is 0600.
  const struct {
    mode_t umask;
    fs::perms mode;
  } cases[] = {
      {022, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read},
      {002, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::group_write | fs::perms::others_read},
      {077, fs::perms::owner_read | fs::perms::owner_write},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // A umask belongs to the whole process and is inherited by the child, so it is set here just
    // for the run and put back straight after. The temporary directory is made before the change,
    // and a failed ASSERT inside lay_out still comes back to the line that restores the old value.
    const mode_t before = ::umask(c.umask);
    lay_out();
    ::umask(before);
    for (const char* name : {"pool.cnf", "options.def", "welcome.ans"}) {
      EXPECT_EQ(fs::status(fs::path("door") / name).permissions(), c.mode)
          << name << " under umask " << std::oct << c.umask;
    }
  }
}

// At a terminal, new asks for what its options leave out, with the default
// in brackets (Enter takes it), and asks again after a value it refuses.
TEST(PoolsetupNew, AsksAtATerminalForWhatItsOptionsLeaveOut) {
  TempDir dir;
  pool::testing::Pty pty = pool::testing::open_pty();
  // The terminal is the child's standard input, output and error, so isatty() holds for its input
  // and new asks its questions. --sysop is given to show that an answered question is skipped.
  pool::testing::ChildProcess child(pool::testing::SpawnRequest{
      {POOLSETUP_BINARY, "new", "--sysop", "Dana Sysop", "door"},
      {"PATH=/usr/bin:/bin"},
      {{0, pty.slave.get()}, {1, pty.slave.get()}, {2, pty.slave.get()}},
      true});
  // The child has its own copies by now. While this process kept the slave side open, the master
  // would not see the terminal hang up when the child exits.
  pty.slave.close();
  pool::testing::OutputReader screen(pty.master.get());
  // Waits for the whole question before typing, so a changed wording or default fails here with
  // the screen shown. The line ends in CR, as the Enter key sends it; the terminal turns that into
  // a newline for the program.
  auto answer = [&](const std::string& question, const std::string& typed) {
    ASSERT_TRUE(screen.read_until(question, 10s)) << pool::testing::printable(screen.bytes());
    const std::string line = typed + "\r";
    ASSERT_EQ(::write(pty.master.get(), line.data(), line.size()),
              static_cast<ssize_t>(line.size()));
  };
  // sbbs is not one of the board names, so the choices are printed and the same question must come
  // again, its default unchanged.
  answer("Which board runs the door: synchronet, enigma, wwiv, mystic or other [other]: ", "sbbs");
  ASSERT_TRUE(screen.read_until("synchronet, enigma, wwiv, mystic or other\r\n", 10s));
  answer("Which board runs the door: synchronet, enigma, wwiv, mystic or other [other]: ", "wwiv");
  answer("The board's name (up to 21 characters) [My BBS]: ", "Night Owl");
  answer("The kind of pool (up to 20 characters) [Pro Football]: ", "");
  // A cycle is a number of days or the word manual, so "weekly" is refused and the question
  // returns before 7 is taken.
  answer("to run each week by hand [0]: ", "weekly");
  ASSERT_TRUE(screen.read_until("cycle takes", 10s));
  answer("to run each week by hand [0]: ", "7");
  // The default in brackets follows from an earlier answer: wwiv gives 255. The empty answer takes
  // it, and options.def is checked for it below.
  answer(
      "Lowest security level with sysop rights (Synchronet 90, ENiGMA 100, WWIV and Mystic 255) "
      "[255]: ",
      "");
  answer("May G (Good-Bye) log the caller off, Y or N [Y]: ", "n");
  EXPECT_TRUE(exited_with(child.wait(20s, &screen), 0)) << pool::testing::printable(screen.bytes());
  const session::Configuration config = configuration_of("door/pool.cnf");
  EXPECT_EQ(config.bbs_name, "Night Owl");
  EXPECT_EQ(config.sysop_name, "Dana Sysop");  // from its option: not asked
  EXPECT_EQ(config.pool_type, "Pro Football");
  EXPECT_EQ(config.cycle_days, 7);
  EXPECT_EQ(read_file("door/options.def"), crlf_lines({"255", "N"}))
      << "the level's default is the board's sysop level";
  // Looks through what the screen showed for a question that --sysop should have made needless.
  EXPECT_EQ(screen.bytes().find("The sysop's name"), std::string::npos);
}

TEST(PoolsetupNew, RefusesADirectoryThatHoldsADoor) {
  TempDir dir;
  fs::create_directory("door");
  // The name is in capitals on purpose: files from a DOS-style installation may be spelled so, and
  // a search for exactly "pool.cnf" would miss it on a file system that tells letter case apart.
  write_file("door/POOL.CNF", "kept\r\n");
  const testing::ProgramRun run = poolsetup({"new", "--bbs", "X", "door"});
  EXPECT_TRUE(exited_with(run.end, 1));
  EXPECT_THAT(run.err, HasSubstr("already holds a door"));
  EXPECT_EQ(read_file("door/POOL.CNF"), "kept\r\n");
  EXPECT_FALSE(fs::exists("door/options.def"));
}

TEST(PoolsetupNew, RefusesAValueTheDoorWouldCut) {
  TempDir dir;
  const testing::ProgramRun run =
      poolsetup({"new", "--bbs", "A Name Of Twenty-Two C", "--sysop", "S", "door"});
  EXPECT_TRUE(exited_with(run.end, 1));
  EXPECT_THAT(run.err, HasSubstr("--bbs: 1 to 21 characters"));
  EXPECT_FALSE(fs::exists("door/pool.cnf"));
}

TEST(PoolsetupSchedule, TheSampleScheduleMakesTheSampleSeason) {
  TempDir dir;
  lay_out();
  const testing::ProgramRun run = poolsetup({"schedule", kSample + "/schedule.csv", "door"});
  ASSERT_TRUE(exited_with(run.end, 0)) << run.err;
  EXPECT_THAT(run.out, HasSubstr("WEEK1 to WEEK17"));
  // The week files are compared byte for byte with the sample's, so a change to the file format or
  // to the sample's schedule has to be made in both places.
  for (int week = 1; week <= 17; ++week) {
    const std::string name = "WEEK" + std::to_string(week);
    EXPECT_EQ(read_file(fs::path("door") / name), read_file(fs::path(kSample) / name)) << name;
  }
  // The same 28 teams as the sample's league, one a line.
  std::vector<std::string> ours, sample;
  // teams.all may list the teams in another order than the sample, so both files are split at CR
  // LF and sorted before they are compared. A team listed twice would still show as a difference.
  for (auto [text, list] : {std::pair{read_file("door/teams.all"), &ours},
                            {read_file(kSample + "/teams.all"), &sample}}) {
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      list->push_back(text.substr(at, end - at));
      at = end + 2;
    }
    std::sort(list->begin(), list->end());
  }
  EXPECT_EQ(ours, sample);
}

TEST(PoolsetupSchedule, ARefusedScheduleWritesNothing) {
  TempDir dir;
  fs::create_directory("door");
  // The old season is set up to show two things later: week1 in lower case must keep its name when
  // it is replaced, and WEEK18 lies beyond the new season's three weeks.
  write_file("door/week1", "old week 1\r\n");
  write_file("door/WEEK18", "old week 18\r\n");
  write_file("door/teams.all", "Old Team\r\n");
  std::string csv = "week,visitor,home,lock_date,lock_time\n";
  for (int week = 1; week <= 3; ++week) {
    csv += std::to_string(week) + ",Iron Bison,Bayou Gators,2026-09-" + std::to_string(10 + week) +
           ",13:00\n";
  }
  write_file("season.csv", csv + "4,Iron Bison,Steel Pilots And Co,2026-09-30,13:00\n");
  const testing::ProgramRun refused = poolsetup({"schedule", "season.csv", "door"});
  EXPECT_TRUE(exited_with(refused.end, 1));
  EXPECT_THAT(refused.err, HasSubstr("season.csv:5: the home team \"Steel Pilots And Co\""));
  // The list has no pool.lck: the refusal comes before the lock file is made. After the schedule
  // that succeeds below, the lock file is there.
  EXPECT_EQ(names_in("door"), (std::vector<std::string>{"WEEK18", "teams.all", "week1"}));
  EXPECT_EQ(read_file("door/week1"), "old week 1\r\n");

  // The same schedule made good replaces the file of another letter case in
  // place and removes the week the new season does not have.
  write_file("season.csv", csv);
  const testing::ProgramRun done = poolsetup({"schedule", "season.csv", "door"});
  ASSERT_TRUE(exited_with(done.end, 0)) << done.err;
  EXPECT_EQ(names_in("door"),
            (std::vector<std::string>{"WEEK2", "WEEK3", "pool.lck", "teams.all", "week1"}));
  // Week 1 locks on 2026-09-11 at 13:00, since the day is 10 plus the week. That gives 26091113,
  // written as year, month, day and hour, and the same moment in words on the next line.
  EXPECT_EQ(read_file("door/week1"), crlf_lines({"1", "26091113", "Friday, Sep 11 at 1:00 PM",
                                                 "Iron Bison", "Bayou Gators"}));
  EXPECT_EQ(read_file("door/teams.all"), crlf_lines({"Iron Bison", "Bayou Gators"}));
}

// A schedule that replaces a longer season is killed at every file
// operation in turn: once what the kill left is finished (as the next
// visit of the door does), the directory holds the old season whole or the
// new one whole, never a mix.
TEST(PoolsetupSchedule, AKillAtAnyPointLeavesOneSeasonWhole) {
  TempDir dir;
  std::string csv = "week,visitor,home,lock_date,lock_time\n";
  for (int week = 1; week <= 3; ++week) {
    csv += std::to_string(week) + ",New Visitor,New Home,2027-09-0" + std::to_string(week) +
           ",13:00\n";
  }
  write_file("short.csv", csv);
  fs::create_directory("door");
  // The new season's files, made once without a kill.
  ASSERT_TRUE(exited_with(poolsetup({"schedule", "short.csv", "door"}).end, 0));
  std::map<std::string, std::string> new_season;
  for (const std::string& name : names_in("door")) {
    // The lock file is left out here and in the later comparison: it is no part of a season, and
    // whether it exists depends on how far a killed run got.
    if (name != "pool.lck") new_season[name] = read_file(fs::path("door") / name);
  }
  std::map<std::string, std::string> old_season;
  // The old season has 17 weeks against the new one's three, so the change has to replace some
  // files and remove WEEK4 to WEEK17. A mix of the two would show in the names as well as in the
  // bytes.
  for (int week = 1; week <= 17; ++week) {
    const std::string name = "WEEK" + std::to_string(week);
    old_season[name] = read_file(fs::path(kSample) / name);
  }
  old_season["teams.all"] = read_file(kSample + "/teams.all");

  bool finished = false;
  int killed = 0;
  // Each round kills one operation later than the round before. The loop ends with the first run
  // that exits by itself, which means kill_at lies beyond its last operation; 200 is a stop in
  // case that never happens.
  for (int kill_at = 1; kill_at < 200 && !finished; ++kill_at) {
    SCOPED_TRACE("killed at operation " + std::to_string(kill_at));
    // Each round starts again from the whole old season, so what an earlier kill left behind
    // cannot help or spoil this one.
    fs::remove_all("door");
    fs::create_directory("door");
    for (const auto& [name, bytes] : old_season) write_file(fs::path("door") / name, bytes);
    const testing::ProgramRun run =
        testing::run_program({POOLSETUP_KILLABLE_BINARY, "schedule", "short.csv", "door"},
                             {"POOLDOOR_KILL_AT_OPERATION=" + std::to_string(kill_at)});
    ASSERT_TRUE(run.end);
    // A run that was killed has exited false, and its code is then the signal's number, which is
    // why it is compared with SIGKILL below.
    finished = run.end->exited;
    if (finished) {
      EXPECT_EQ(run.end->code, 0) << run.err;
    } else {
      EXPECT_EQ(run.end->code, SIGKILL);
      ++killed;
    }
    {
      const fs::path back = fs::current_path();
      // The recovery is run from inside the door directory, as it is given no path to it. The old
      // directory is put back because the next round names "door" relative to it.
      fs::current_path("door");
      const files::Result<files::CommitRecovery> recovered =
          files::finish_interrupted_commit(files::posix_file_system(), {});
      EXPECT_TRUE(recovered.ok()) << recovered.message();
      fs::current_path(back);
    }
    // Names and bytes are read afresh after the recovery and compared as a whole, so a leftover
    // temporary file would fail the test just as a missing week would.
    std::map<std::string, std::string> found;
    for (const std::string& name : names_in("door")) {
      if (name != "pool.lck") found[name] = read_file(fs::path("door") / name);
    }
    EXPECT_TRUE(found == old_season || found == new_season) << [&] {
      std::string names;
      for (const auto& entry : found) names += entry.first + " ";
      return names;
    }();
  }
  EXPECT_TRUE(finished) << "the schedule never ran to its end";
  // Guards the test itself: if the kill switch had no effect, the first run would finish, the new
  // season would be whole, and the checks above would pass without a single kill.
  EXPECT_GT(killed, 20) << "the kills fell on too few operations to mean much";
}

// One key and value for poolsetup set, with what the file should then hold. For a line of
// pool.cnf, stored is that line without its CR LF; for options.def it is the whole file. The
// refused cases read just key and value.
struct SetCase {
  const char* key;
  const char* value;
  int line;  // of pool.cnf; 0: options.def
  const char* stored;
};

TEST(PoolsetupSet, RewritesTheLineWithTheCommentBlock) {
  // Some values are stored otherwise than typed: "lee remote" becomes capitals and "manual"
  // becomes 0. The two options.def cases start from lay_out's 90 and N, so each shows its own line
  // changed and the other kept.
  const SetCase cases[] = {
      {"bbs-name", "The Night Owl", 3, "The Night Owl"},
      {"sysop", "Lee Sysop", 13, "Lee Sysop"},
      {"remote-sysop", "lee remote", 14, "LEE REMOTE"},
      {"pool-type", "Pro Hockey", 21, "Pro Hockey"},
      {"cycle", "7", 19, "7"},
      {"cycle", "manual", 19, "0"},
      {"lock", "locked", 12, "LOCKED"},
      {"early-picks", "n", 6, "N"},
      {"reset-picks", "NULL", 11, "NULL"},
      {"bonus", "5", 15, "5"},
      {"min-games", "10", 16, "10"},
      {"news", "none", 10, "NONE"},
      {"new-season", "3", 20, "3"},
      {"level", "255", 0, "255\r\nN\r\n"},
      {"goodbye", "y", 0, "90\r\nY\r\n"},
  };
  for (const SetCase& c : cases) {
    // Each case gets a new directory, so the lines before the change are those of a fresh layout
    // and the order of the cases does not matter.
    TempDir dir;
    lay_out();
    const session::Configuration before = configuration_of("door/pool.cnf");
    const testing::ProgramRun run = poolsetup({"set", "door", c.key, c.value});
    ASSERT_TRUE(exited_with(run.end, 0)) << c.key << ": " << run.err;
    const std::string text = read_file("door/pool.cnf");
    const session::Configuration after = configuration_of("door/pool.cnf");
    // The file is parsed and formatted again and must come out the same, which shows that the
    // comment block was written along with the changed value.
    EXPECT_EQ(text, session::format_configuration(after)) << c.key;
    // level and goodbye live in options.def, so for them the test is that pool.cnf's configuration
    // stayed equal.
    if (c.line == 0) {
      EXPECT_EQ(read_file("door/options.def"), c.stored) << c.key;
      EXPECT_EQ(after, before) << c.key;
      continue;
    }
    // Line c.line holds the value; every other line is as it was, but for
    // a new season's week (line 17).
    std::vector<std::string> lines_before, lines_after;
    for (auto [bytes, lines] :
         {std::pair{session::format_configuration(before), &lines_before}, {text, &lines_after}}) {
      std::size_t at = 0;
      while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        lines->push_back(bytes.substr(at, end - at));
        at = end + 2;
      }
    }
    // 24 value lines and 29 lines of comment block make 53. The ASSERT also keeps the loop below
    // from reading past the end of either list.
    ASSERT_EQ(lines_after.size(), 53u) << c.key;
    for (std::size_t i = 0; i < lines_after.size(); ++i) {
      if (static_cast<int>(i + 1) == c.line) {
        EXPECT_EQ(lines_after[i], c.stored) << c.key;
      } else if (!(c.line == 20 && i + 1 == 17)) {
        EXPECT_EQ(lines_after[i], lines_before[i]) << c.key << " line " << i + 1;
      }
    }
  }
}

// A sysop's own spellings of the word lines (lower case, a "None") stay as
// written when set rewrites the file for another line: only that line
// changes, byte for byte.
TEST(PoolsetupSet, KeepsTheSysopsSpellingsOfTheOtherLines) {
  TempDir dir;
  lay_out();
  const std::string text = read_file("door/pool.cnf");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 53u);
  // The index is one less than the line's number. These spellings differ from those a fresh layout
  // writes, so formatting the parsed values anew could change them; the test fails if set does
  // that.
  lines[5] = "y";          // line 6
  lines[9] = "None";       // line 10
  lines[10] = "home";      // line 11
  lines[11] = "unlocked";  // line 12
  lines[13] = "noname";    // line 14
  auto joined = [&lines] {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
  };
  write_file("door/pool.cnf", joined());
  const testing::ProgramRun run = poolsetup({"set", "door", "min-games", "9"});
  ASSERT_TRUE(exited_with(run.end, 0)) << run.err;
  lines[15] = "9";  // line 16
  EXPECT_EQ(read_file("door/pool.cnf"), joined());
}

// The help files told callers "exactly for 3 bonus points" whatever line 15
// gave: new and set bonus write the configured figure into that sentence,
// and a help file of the sysop's own without it is left alone.
TEST(PoolsetupSet, TheHelpFilesNameTheConfiguredBonus) {
  const std::string sentence = "Guess the last game's total points exactly for 3 bonus points.";
  // Makes the expected help file from the sample by exchanging this one sentence, so the rest of
  // the text is compared too. The lambda returns a copy, although replace() itself gives a
  // reference to the local string.
  const auto sample_with = [&](const char* name, const std::string& told) {
    std::string text = read_file(fs::path(kSample) / name);
    const std::size_t at = text.find(sentence);
    EXPECT_NE(at, std::string::npos) << name;
    return text.replace(at, sentence.size(), told);
  };
  TempDir dir;
  // 1 is chosen because the wording changes with it: "1 bonus point", without the s.
  lay_out({"--bonus", "1"});
  EXPECT_EQ(configuration_of("door/pool.cnf").bonus_points, 1);
  const std::string one = "Guess the last game's total points exactly for 1 bonus point.";
  for (const char* help : {"help", "help2"}) {
    EXPECT_EQ(read_file(fs::path("door") / help), sample_with(help, one)) << help;
  }

  const std::string own = "@X0FThe rules are posted in the lobby.\r\n";
  write_file("door/helpG", own);
  // The files say "1 bonus point" by now, not the sample's "3 bonus points", so set has to find
  // the sentence whatever its figure and in singular as well as plural.
  const testing::ProgramRun run = poolsetup({"set", "door", "bonus", "10"});
  ASSERT_TRUE(exited_with(run.end, 0)) << run.err;
  EXPECT_EQ(configuration_of("door/pool.cnf").bonus_points, 10);
  const std::string ten = "Guess the last game's total points exactly for 10 bonus points.";
  for (const char* help : {"help", "help2"}) {
    EXPECT_EQ(read_file(fs::path("door") / help), sample_with(help, ten)) << help;
  }
  EXPECT_EQ(read_file("door/helpG"), own);
  // The sysop's own file is left byte for byte as it was, but the run names it, since its text may
  // still tell callers another figure.
  EXPECT_THAT(run.out, HasSubstr("helpG has no sentence"));
  for (const std::string& name : names_in("door")) EXPECT_THAT(name, Not(HasSubstr(".tmp")));

  const testing::ProgramRun check = poolsetup({"check", "door"});
  EXPECT_THAT(check.out, Not(HasSubstr("bonus"))) << check.out;
}

TEST(PoolsetupSet, RefusesWhatTheDoorCannotTake) {
  // Several values lie just outside a range: 366 days where 365 is the most, level 256 above 255,
  // bonus 101 above 100, and a name of 22 characters where 21 fit.
  const SetCase refused[] = {
      {"cycle", "-1", 19, ""},
      {"cycle", "366", 19, ""},
      {"lock", "OPEN", 12, ""},
      {"level", "0", 0, ""},
      {"level", "256", 0, ""},
      {"bbs-name", "", 3, ""},
      {"bbs-name", "Twenty-Two Characters!", 3, ""},
      {"new-season", "0", 20, ""},
      {"goodbye", "maybe", 0, ""},
      {"reset-picks", "AWAY", 11, ""},
      {"bonus", "101", 15, ""},
  };
  // One directory serves all the cases, since a refusal must change nothing; both files are
  // compared with their first contents after each run, so the case that broke one is named.
  TempDir dir;
  lay_out();
  const std::string config = read_file("door/pool.cnf");
  const std::string options = read_file("door/options.def");
  for (const SetCase& c : refused) {
    const testing::ProgramRun run = poolsetup({"set", "door", c.key, c.value});
    // A value that cannot be taken is a refusal, exit code 1. An unknown key, as in the command
    // line cases further down, is a usage error, exit code 2.
    EXPECT_TRUE(exited_with(run.end, 1)) << c.key << " " << c.value;
    EXPECT_THAT(run.err, HasSubstr("poolsetup:")) << c.key;
    EXPECT_EQ(read_file("door/pool.cnf"), config) << c.key << " " << c.value;
    EXPECT_EQ(read_file("door/options.def"), options) << c.key << " " << c.value;
  }
}

TEST(PoolsetupSet, WaitsForTheLockBetweenNodes) {
  TempDir dir;
  lay_out();
  // Another node holds the exclusive lock, as a door does while it rewrites.
  const int lock = ::open("door/pool.lck", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // fcntl locks belong to the process, so this test can stand in for another node while the child
  // waits. Closing any descriptor of pool.lck in this process would drop the lock, so the file
  // must not be opened and closed again here before the unlock; reading pool.cnf does no harm.
  ASSERT_GE(lock, 0);
  // Zeroed start and length with SEEK_SET cover the whole file: a length of 0 reaches to its end,
  // however long it is, even when it is empty.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(lock, F_SETLK, &whole), 0);
  const std::string before = read_file("door/pool.cnf");

  files::UniqueFd null = pool::testing::open_dev_null();
  // Started as a child rather than through the run helper, because the test has to look at it
  // while it is still waiting.
  pool::testing::ChildProcess child(
      pool::testing::SpawnRequest{{POOLSETUP_BINARY, "set", "door", "lock", "LOCKED"},
                                  {"PATH=/usr/bin:/bin"},
                                  {{0, null.get()}, {1, null.get()}, {2, null.get()}}});
  // Half a second gives the program time to reach the lock. One that ignored it would have ended
  // by then or changed pool.cnf, and either is caught below.
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(child.ended().has_value()) << "set did not wait for the lock";
  EXPECT_EQ(read_file("door/pool.cnf"), before);
  whole.l_type = F_UNLCK;
  ASSERT_EQ(::fcntl(lock, F_SETLK, &whole), 0);
  // With the lock released the same child must finish by itself and make its change; the 20
  // seconds keep a stuck one from hanging the test.
  EXPECT_TRUE(exited_with(child.wait(20s), 0));
  EXPECT_EQ(configuration_of("door/pool.cnf").lock_state.text(), "LOCKED");
  ::close(lock);
}

// One command line with the exit code and a piece of the text it should give; the text is searched
// for, not compared whole.
struct CommandLine {
  std::vector<std::string> args;
  int code;
  bool on_out;  // the text stands on standard output (else on standard error)
  const char* text;
};

TEST(PoolsetupCommandLine, HelpVersionAndUsageErrors) {
  TempDir dir;
  // Most cases are usage errors with code 2. The last one is not: its command line is well formed
  // and the file is missing, so it is refused with code 1. The -h case includes line breaks and
  // indentation, so it also holds the place where check's usage line wraps.
  const CommandLine lines[] = {
      {{"--help"}, 0, true, "poolsetup schedule [--force] SCHEDULE.csv DIR"},
      {{"set", "--help"}, 0, true, "new-season"},
      {{"--version"}, 0, true, "poolsetup 3.0"},
      {{}, 2, false, "Usage: poolsetup new"},
      {{"frobnicate"}, 2, false, "no command called frobnicate"},
      {{"new"}, 2, false, "new needs the directory"},
      {{"new", "--colour", "red", "door"}, 2, false, "new has no option --colour"},
      {{"new", "--sample-season=1", "door"}, 2, false, "new has no option --sample-season=1"},
      {{"new", "door", "--bbs"}, 2, false, "no value after --bbs"},
      {{"new", "door", "other"}, 2, false, "new takes one directory"},
      // check's usage line names every option the man page gives it.
      {{"-h"}, 0, true, "[--user USER]\n                       [--config NAME] DIR\n"},
      {{"check", "-x", "door"}, 2, false, "check has no option -x"},
      {{"check", "door", "--board"}, 2, false, "no value after --board"},
      {{"check", "--board=amiga", "door"}, 2, false, "--board takes synchronet, enigma, wwiv"},
      {{"check", "--user", "no such user", "door"}, 2, false, "--user takes a user's name"},
      {{"schedule", "--force=yes", "a.csv", "door"}, 2, false, "schedule has no option --force="},
      {{"undo", "--frob", "door"}, 2, false, "undo has no option --frob"},
      {{"undo", "door", "other"}, 2, false, "undo takes one directory"},
      {{"schedule", "only.csv"}, 2, false, "schedule takes SCHEDULE.csv and DIR"},
      {{"set", "door", "cycle"}, 2, false, "set takes DIR, KEY and VALUE"},
      {{"set", "door", "colour", "red"}, 2, false, "no setting is called colour"},
      {{"schedule", "missing.csv", "door"}, 1, false, "cannot read missing.csv"},
  };
  for (const CommandLine& line : lines) {
    const testing::ProgramRun run = poolsetup(line.args);
    std::string shown;
    for (const std::string& arg : line.args) shown += arg + " ";
    EXPECT_TRUE(exited_with(run.end, line.code)) << shown;
    EXPECT_THAT(line.on_out ? run.out : run.err, HasSubstr(line.text)) << shown;
    // A usage error keeps standard output empty, so a script that collects the output does not
    // take the message for a result.
    if (line.code == 2) {
      EXPECT_EQ(run.out, "") << shown;
    }
  }
}

// The door and the bulletin generator answer --help and --version the same
// way; pooldoor keeps the exit code 99 and its usage text for a board's
// command line that is too short.
TEST(ProgramCommandLines, EveryProgramAnswersHelpAndVersion) {
  TempDir dir;
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int code;
    bool on_out;
    const char* text;
  };
  // pooldoor has two failure codes: 99 when the board's command line is too short or lacks the
  // address after --connect, and 2 for an unknown option or a wrong --listen command line. Values
  // are tried both as a separate word, --nodes 0, and attached, --level=256.
  const Case cases[] = {
      {POOLDOOR_BINARY, {"--help"}, 0, true, "pooldoor [--connect WHERE] CONFIG_FILE SYSTEM_DIR"},
      {POOLDOOR_BINARY,
       {"--help"},
       0,
       true,
       "pooldoor --listen ADDRESS:PORT [--nodes N] [--name NAME] [--level N]\n"
       "                  [--config FILE] [--allow-remote] DIR\n"},
      {POOLDOOR_BINARY,
       {"pool.cnf", "node1", "--connect"},
       99,
       false,
       "No address after --connect"},
      {POOLDOOR_BINARY, {"--listen", "127.0.0.1:0", "--help"}, 0, true, "  --nodes N "},
      {POOLDOOR_BINARY,
       {"--listen", "127.0.0.1:0", "--nodes", "0", "door"},
       2,
       false,
       "--nodes takes 1 to 99"},
      {POOLDOOR_BINARY,
       {"--listen", "127.0.0.1:0", "--level=256", "door"},
       2,
       false,
       "--level takes 0 to 255"},
      {POOLDOOR_BINARY,
       {"--listen", "127.0.0.1:0", "--connect", "x", "door"},
       2,
       false,
       "no option --connect with --listen"},
      {POOLDOOR_BINARY,
       {"--listen", "127.0.0.1:0", "door", "--name"},
       2,
       false,
       "no value after --name"},
      {POOLDOOR_BINARY,
       {"--listen", "127.0.0.1:0"},
       2,
       false,
       "--listen needs the door's directory"},
      {POOLDOOR_BINARY,
       {"--listen", "127.0.0.1:0", "a", "b"},
       2,
       false,
       "--listen takes one door directory"},
      {POOLDOOR_BINARY, {"--version"}, 0, true, "pooldoor 3.0"},
      {POOLDOOR_BINARY, {"pool.cnf", "--frob", "node1"}, 2, false, "pooldoor: no option --frob"},
      {POOLDOOR_BINARY,
       {"pool.cnf"},
       99,
       false,
       "Usage:   pooldoor CONFIG_FILE SYSTEM_DIR [LOCAL]"},
      {POOLBULL_BINARY, {"--help"}, 0, true, "Usage: poolbull"},
      {POOLBULL_BINARY, {"--version"}, 0, true, "poolbull 3.0"},
      {POOLBULL_BINARY, {"scores"}, 2, false, "poolbull: takes no arguments"},
      {POOLBULL_BINARY, {"--frob"}, 2, false, "poolbull: no option --frob"},
      {POOLBULL_BINARY, {"--page"}, 2, false, "poolbull: --page needs a file name"},
      {POOLBULL_BINARY, {"--json="}, 2, false, "poolbull: --page and --json need a file name"},
      {POOLBULL_BINARY,
       {"--page", "pool.html", "--json", "pool.html"},
       2,
       false,
       "poolbull: --page and --json name the same file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {c.program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const testing::ProgramRun run = run_program(argv);
    // The failure message names the first argument, so each case needs at least one.
    EXPECT_TRUE(exited_with(run.end, c.code)) << c.program << " " << c.args[0];
    EXPECT_THAT(c.on_out ? run.out : run.err, HasSubstr(c.text)) << c.program << " " << c.args[0];
    // Covers pooldoor's 99 as well as 2: whatever goes wrong, the message belongs on standard
    // error alone.
    if (c.code != 0) {
      EXPECT_EQ(run.out, "") << c.program << " " << c.args[0];
    }
  }
}

}  // namespace
}  // namespace pool::setup
