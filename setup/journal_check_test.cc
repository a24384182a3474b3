// poolsetup check on a door directory holding pool.jnl, the journal of a
// commit cut short: a journal the door would refuse at its start fails the
// check, naming the journal and its fault; one the door wrote passes, also
// when it names a bulletin the configuration keeps outside the directory.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/commit_journal.h"
#include "session/configuration.h"
#include "testing/door_fixture.h"
#include "testing/door_process.h"

namespace pool::setup {
namespace {

namespace fs = std::filesystem;
using files::format_journal;
using pool::testing::exited_with;
using pool::testing::read_file;
using pool::testing::TempDir;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

testing::ProgramRun poolsetup(std::vector<std::string> args) {
  args.insert(args.begin(), POOLSETUP_BINARY);
  return testing::run_program(args);
}

TEST(JournalCheck, AJournalTheDoorWouldRefuseFailsTheCheck) {
  TempDir dir;
  const testing::ProgramRun made = poolsetup({"new", "--bbs", "Harbor Lights", "--sysop",
                                              "Dana Sysop", "--pooldoor", POOLDOOR_BINARY, "door"});
  ASSERT_TRUE(exited_with(made.end, 0)) << made.err;
  write_file("season.csv",
             "week,visitor,home,lock_date,lock_time\r\n1,Bears,Lions,2030-01-06,13:00\r\n"
             "1,Jets,Giants,2030-01-06,13:00\r\n");
  const testing::ProgramRun scheduled = poolsetup({"schedule", "season.csv", "door"});
  ASSERT_TRUE(exited_with(scheduled.end, 0)) << scheduled.err;
  // The scores bulletin in the board's folder, outside the door's directory.
  fs::create_directory("board");
  const std::string bulletin = fs::absolute("board/scores.txt").string();
  {
    std::string config = read_file("door/pool.cnf");
    session::Configuration settings;
    ASSERT_TRUE(session::parse_configuration(config, &settings, nullptr));
    settings.scores_bulletin = bulletin;
    write_file("door/pool.cnf", session::format_configuration(settings));
  }
  std::string one_letter = format_journal({{"pool.vpm"}, {}});
  one_letter[one_letter.find("P pool.vpm")] = 'R';
  const struct {
    const char* what;
    std::string journal;
    const char* report;  // "" when the check passes
  } rows[] = {
      {"the door's own", format_journal({{"pool.vpm", bulletin}, {"view.vpm"}}), ""},
      {"a name above the directory", format_journal({{"pool.vpm"}, {"../victim2.txt"}}),
       "pool.jnl:4: error: line 4 names \"../victim2.txt\", which no commit of this door writes"},
      {"another absolute name", format_journal({{bulletin + ".old"}, {}}),
       "pool.jnl:3: error: line 3 names"},
      {"one letter changed", one_letter, "pool.jnl: error: does not match its CRC-32"},
      {"the older door's", "POOLDOOR COMMIT\nP pool.vpm\nEND\n",
       "pool.jnl: error: has no version line"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    write_file("door/pool.jnl", row.journal);
    const testing::ProgramRun run = poolsetup({"check", "door"});
    if (*row.report == '\0') {
      EXPECT_TRUE(exited_with(run.end, 0)) << run.out << run.err;
      EXPECT_THAT(run.out, Not(HasSubstr("pool.jnl")));
    } else {
      EXPECT_TRUE(exited_with(run.end, 1)) << run.out << run.err;
      EXPECT_THAT(run.out, HasSubstr(row.report));
      EXPECT_THAT(run.out, HasSubstr("the door stops at its start and renames or removes nothing"));
    }
    EXPECT_EQ(read_file("door/pool.jnl"), row.journal) << "the check changes nothing";
  }
}

}  // namespace
}  // namespace pool::setup
