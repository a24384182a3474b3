// The built poolbull program as a sysop and a board's event scheduler run
// it: from a cron job with no terminal at all, and at a terminal answering
// its questions. Every wait has a deadline.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "bulletins/bulletin_settings.h"
#include "bulletins/bulletin_text.h"
#include "testing/child_process.h"
#include "testing/door_fixture.h"
#include "testing/door_process.h"

namespace pool::bulletins {
namespace {

using namespace std::chrono_literals;
using files::UniqueFd;
using pool::testing::ChildExit;
using pool::testing::ChildProcess;
using pool::testing::crlf_lines;
using pool::testing::directory_entries;
using pool::testing::exited_with;
using pool::testing::kProcessLimit;
using pool::testing::OutputReader;
using pool::testing::read_file;
using pool::testing::SpawnRequest;
using pool::testing::write_file;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kScores = crlf_lines({
    "",
    "         @X0E         Current Player Standing's   Week 9",
    "",
    "         @X09               Games      Winning     Last     Total ",
    "         @X09      Name     Played    Percentage   Week     Points ",
    "@X0D       --------------------------------------------------------",
    "@X0A           SAM SPADE @X0B      60@X0F       51.67%   @X0A    9  @X0C      31",
});
const std::string kCash = crlf_lines({
    "",
    "         @X0E          Top Cash Money Winner's    Week 9",
    "",
    "         @X09              Games    Winning    Last Week    Total ",
    "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money",
    "@X0D       --------------------------------------------------------",
    "@X0A           SAM SPADE @X0B    60@X0F     51.67% @X0A    300@X0C    20 @X0D  $ 2010",
});

void lay_out_door_directory() {
  std::string configuration;
  for (int line = 1; line <= 24; ++line) {
    configuration += line == 7 ? "SCORES.BUL" : line == 8 ? "CASH.BUL" : "0";
    configuration += "\r\n";
  }
  write_file("POOL.CNF", configuration);
  write_file("SCORES.BUL", kScores);
  write_file("CASH.BUL", kCash);
}

// Standard input /dev/null, standard output and error one pipe: a cron job.
pool::testing::ProgramRun run_unattended() {
  return pool::testing::run_to_end(
      {{POOLBULL_BINARY}, {"POOLDOOR_DELAYS=off"}, pool::testing::DoorLine::detached}, "",
      kProcessLimit);
}

TEST(PoolbullProgram, WithoutATerminalAMissingSettingsFileIsExplained) {
  pool::testing::TempDir dir;
  lay_out_door_directory();
  const pool::testing::ProgramRun run = run_unattended();
  EXPECT_TRUE(exited_with(run.end, 1));
  EXPECT_THAT(run.out, HasSubstr("Unable to locate NOPCB.CNF."));
  EXPECT_THAT(run.out, HasSubstr("create NOPCB.CNF in this directory with four lines"));
  EXPECT_THAT(directory_entries(), ElementsAre("CASH.BUL", "POOL.CNF", "SCORES.BUL"));
}

TEST(PoolbullProgram, WithoutATerminalWritesTheBulletins) {
  pool::testing::TempDir dir;
  lay_out_door_directory();
  write_file("nopcb.cnf", format_bulletin_settings({"pts.asc", "pts.ans", "cash.asc", "cash.ans"}));
  const pool::testing::ProgramRun run = run_unattended();
  EXPECT_TRUE(exited_with(run.end, 0)) << run.out;
  EXPECT_EQ(run.out, "Generating Bulletins for Vexlowpickmaster.\n");
  const Bulletins expected = make_bulletins(kScores, kCash);
  EXPECT_EQ(read_file("pts.asc"), expected.ascii_points);
  EXPECT_EQ(read_file("pts.ans"), expected.ansi_points);
  EXPECT_EQ(read_file("cash.asc"), expected.ascii_cash);
  EXPECT_EQ(read_file("cash.ans"), expected.ansi_cash);
  EXPECT_THAT(read_file("pts.asc"),
              HasSubstr("\r\n           SAM SPADE       60       51.67%       9        31\r\n"));
}

// What the sysop meets in a door directory that cannot give bulletins yet
// or whose files are damaged: the console names the file and says what is
// wrong in words, and no bulletin is written.
TEST(PoolbullProgram, ADirectoryThatCannotGiveBulletinsIsExplained) {
  const struct {
    const char* name;
    void (*damage)();
    const char* output;
  } cases[] = {
      {"before the door's first season",
       [] {
         std::filesystem::remove("SCORES.BUL");
         std::filesystem::remove("CASH.BUL");
       },
       "No week has been run yet: there are no standings to make bulletins of.\n"
       "The door writes SCORES.BUL and CASH.BUL (POOL.CNF lines 7 and 8) when its\n"
       "season starts, at its first visit, and at every weekly run.\n"},
      {"an empty POOL.CNF", [] { write_file("POOL.CNF", ""); },
       " DOS error [FILE IS EMPTY] on file [POOL.CNF] during [read]\n"},
      {"POOL.CNF without line 8",
       [] { write_file("POOL.CNF", read_file("POOL.CNF").substr(0, 6 * 3 + 12)); },
       " DOS error [NO FILE NAME IN LINE 8] on file [POOL.CNF] during [read]\n"},
      {"a directory in place of the scores bulletin",
       [] {
         std::filesystem::remove("SCORES.BUL");
         std::filesystem::create_directory("SCORES.BUL");
       },
       "Generating Bulletins for Vexlowpickmaster.\n"
       " DOS error [IS A DIRECTORY] on file [SCORES.BUL] during [read]\n"},
      {"a directory in place of a bulletin written",
       [] { std::filesystem::create_directory("pts.asc"); },
       "Generating Bulletins for Vexlowpickmaster.\n"
       " DOS error [IS A DIRECTORY] on file [pts.asc] during [write]\n"},
      {"NOPCB.CNF without its third line",
       [] {
         write_file("nopcb.cnf", format_bulletin_settings({"pts.asc", "pts.ans", "", "cash.ans"}));
       },
       " DOS error [NO FILE NAME IN LINE 3] on file [nopcb.cnf] during [read]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pool::testing::TempDir dir;
    lay_out_door_directory();
    write_file("nopcb.cnf",
               format_bulletin_settings({"pts.asc", "pts.ans", "cash.asc", "cash.ans"}));
    c.damage();
    const pool::testing::ProgramRun run = run_unattended();
    EXPECT_TRUE(exited_with(run.end, 1)) << run.out;
    EXPECT_EQ(run.out, c.output);
    for (const char* bulletin : {"pts.asc", "pts.ans", "cash.asc", "cash.ans"}) {
      EXPECT_FALSE(std::filesystem::is_regular_file(bulletin)) << bulletin;
    }
  }
}

TEST(PoolbullProgram, AtATerminalAsksForTheSettings) {
  pool::testing::TempDir dir;
  lay_out_door_directory();
  // The kernel's default size, 0 x 0, as before any window is set.
  pool::testing::Pty pty = pool::testing::open_pty(0, 0);
  const int master = pty.master.get();
  const int slave = pty.slave.get();
  UniqueFd line = std::move(pty.master);
  UniqueFd terminal = std::move(pty.slave);
  ChildProcess child(SpawnRequest{
      {POOLBULL_BINARY}, {"POOLDOOR_DELAYS=off"}, {{0, slave}, {1, slave}, {2, slave}}, true});
  terminal.reset();
  OutputReader screen(master);
  const char* answers[] = {"pts.asc", "pts.ans", "cash.asc", "cash.ans"};
  for (std::size_t i = 0; i < kSettingsPrompts.size(); ++i) {
    ASSERT_TRUE(screen.read_until(kSettingsPrompts[i], kProcessLimit)) << screen.bytes();
    ASSERT_EQ(files::write_all(master, std::string(answers[i]) + "\r"), 0);
  }
  ASSERT_TRUE(
      screen.read_until("Saving Settings, Delete or edit NOPCB.CNF to change.", kProcessLimit))
      << screen.bytes();
  EXPECT_TRUE(exited_with(child.wait(kProcessLimit, &screen), 0)) << screen.bytes();
  EXPECT_THAT(screen.bytes(), HasSubstr("\x1b[2J"));
  EXPECT_EQ(read_file("NOPCB.CNF"),
            format_bulletin_settings({"pts.asc", "pts.ans", "cash.asc", "cash.ans"}));
  EXPECT_EQ(read_file("cash.ans"), make_bulletins(kScores, kCash).ansi_cash);
}

}  // namespace
}  // namespace pool::bulletins
