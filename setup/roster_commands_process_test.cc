// The built poolsetup's roster commands as a sysop runs them on a door
// directory: a roster lost under its players found by check and rebuilt
// by roster, a player taken off by remove, and what each refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "players/player_record.h"
#include "testing/door_fixture.h"
#include "testing/door_process.h"

namespace pool::setup {
namespace {

using pool::testing::crlf_lines;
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

// The "A" in the first pick is what marks a record as a team's; without it the name passes for a
// player's unless teams.all lists it.
std::string record_of(const std::string& name, bool team = false) {
  players::PlayerRecord record = players::blank_record();
  record.name = name;
  if (team) record.picks[0] = "A";
  return players::encode_record(record);
}

// A door directory laid out by poolsetup new, and three players and a team
// in pool.vpm with the roster lost.
class RosterCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const testing::ProgramRun made =
        poolsetup({"new", "--bbs", "Harbor Lights", "--sysop", "Dana Sysop", "--cycle", "0",
                   "--level", "90", "--pooldoor", POOLDOOR_BINARY, "door"});
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a door
    // that was not laid out.
    ASSERT_TRUE(exited_with(made.end, 0)) << made.err;
    // The order fixes the numbers expected below: ANN is record 1, BEARS 2, GUEST 1 is 3 and BOB
    // 4.
    write_file("door/pool.vpm", record_of("ANN") + record_of("BEARS", true) + record_of("GUEST 1") +
                                    record_of("BOB"));
    std::filesystem::remove("door/users.vpm");
  }
  TempDir dir;
};

TEST_F(RosterCommandsTest, CheckFailsOnALostRosterAndRosterRebuildsIt) {
  const testing::ProgramRun lost = poolsetup({"check", "door"});
  // The message speaks of 3 player records although pool.vpm has four, since BEARS is a team.
  EXPECT_TRUE(exited_with(lost.end, 1)) << lost.out << lost.err;
  EXPECT_THAT(lost.out,
              HasSubstr("users.vpm: error: the file is missing, but pool.vpm holds 3 player "
                        "records (poolsetup roster rebuilds the roster from them)"));

  // A missing users.vpm counts as a roster of 0 names, so all three players are reported as newly
  // written.
  const testing::ProgramRun rebuilt = poolsetup({"roster", "door"});
  ASSERT_TRUE(exited_with(rebuilt.end, 0)) << rebuilt.err;
  EXPECT_THAT(rebuilt.out,
              HasSubstr("door: users.vpm written with 3 names from pool.vpm's player records, "
                        "in record order (1 team record and 0 free records left out)"));
  EXPECT_THAT(rebuilt.out, HasSubstr("it held 0 names before; 3 written that were not on it: "
                                     "ANN, GUEST 1, BOB"));
  // BEARS stands between ANN and GUEST 1 in pool.vpm, and leaves no gap in the roster.
  EXPECT_EQ(read_file("door/users.vpm"), crlf_lines({"ANN", "GUEST 1", "BOB"}));

  // Only the absence of users.vpm from the findings is tested here; the exit code of this second
  // check is left open.
  const testing::ProgramRun found = poolsetup({"check", "door"});
  EXPECT_THAT(found.out, Not(HasSubstr("users.vpm")));
}

TEST_F(RosterCommandsTest, RemoveTakesAPlayerOffAndRefusesWhatIsNoPlayer) {
  write_file("door/users.vpm", crlf_lines({"ANN", "GUEST 1", "BOB"}));
  const std::string pool = read_file("door/pool.vpm");

  // The mixed case is deliberate: the name is upper-cased before it is compared with the stored
  // GUEST 1.
  const testing::ProgramRun removed = poolsetup({"remove", "door", "Guest 1"});
  ASSERT_TRUE(exited_with(removed.end, 0)) << removed.err;
  EXPECT_THAT(removed.out,
              HasSubstr("door: GUEST 1 taken off: record 3 of pool.vpm freed (the next new "
                        "player takes it); line 2 of users.vpm removed"));
  EXPECT_EQ(read_file("door/users.vpm"), crlf_lines({"ANN", "BOB"}));
  std::string expected = pool;
  // Two whole records lie before GUEST 1, so his starts at 2 * kRecordSize. The comparison covers
  // the complete file, so a change to a neighbouring record would fail it too.
  expected.replace(2 * players::kRecordSize, players::kRecordSize,
                   players::encode_record(players::blank_record()));
  EXPECT_EQ(read_file("door/pool.vpm"), expected);

  // These run after the removal above, so the first row asks for a player who is already gone. The
  // Bears row expects the text that names the record, which comes from the walk over pool.vpm and
  // not from the list of team names. The last two rows are refused before a door file is opened.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* err;
  } refusals[] = {
      {{"remove", "door", "GUEST 1"}, 1, "No player GUEST 1 in pool.vpm or users.vpm"},
      {{"remove", "door", "Bears"}, 1, "BEARS is a team (record 2 of pool.vpm"},
      {{"remove", "door"}, 2, "remove takes the door's directory and the player's name"},
      {{"remove", "nowhere", "ANN"}, 1, "cannot enter nowhere"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.err);
    const testing::ProgramRun run = poolsetup(refusal.args);
    EXPECT_TRUE(exited_with(run.end, refusal.code)) << run.out << run.err;
    EXPECT_THAT(run.err, HasSubstr(refusal.err));
    // Checked after each refusal, so a row that wrote something is caught in its own trace and not
    // in a later one.
    EXPECT_EQ(read_file("door/pool.vpm"), expected);
    EXPECT_EQ(read_file("door/users.vpm"), crlf_lines({"ANN", "BOB"}));
  }
}

TEST_F(RosterCommandsTest, HelpNamesBothCommands) {
  const testing::ProgramRun help = poolsetup({"--help"});
  // The line break in the expected text pins the end of the usage line, so an extra argument there
  // would fail the test.
  EXPECT_THAT(help.out, HasSubstr("poolsetup roster DIR\n"));
  EXPECT_THAT(help.out, HasSubstr("poolsetup remove DIR NAME\n"));
}

}  // namespace
}  // namespace pool::setup
