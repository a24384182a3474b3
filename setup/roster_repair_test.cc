// The roster written afresh from pool.vpm and a player taken off, on the
// door's files: what is written, byte for byte, what is refused with
// nothing written, and a full disk at any write of a removal.

#include "setup/roster_repair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "players/player_record.h"
#include "testing/door_fixture.h"
#include "testing/failing_file_system.h"
#include "testing/fake_clock.h"

namespace pool::setup {
namespace {

using pool::testing::crlf_lines;
using pool::testing::exit_code_of;
using pool::testing::FailingFileSystem;
using pool::testing::FileCall;
using pool::testing::read_file;
using pool::testing::TempDir;
using pool::testing::write_file;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The season points follow from the cash by integer division, 1200 giving 12 and 990 giving 9.
// Players with different cash thus differ in more than their names, and a record that lost its
// values would show in a byte comparison.
std::string record_of(const std::string& name, std::int32_t cash = 1000, bool team = false) {
  players::PlayerRecord record = players::blank_record();
  record.name = name;
  record.cash = cash;
  record.season_points = static_cast<std::int16_t>(cash / 100);
  if (team) record.picks[0] = "A";
  return players::encode_record(record);
}

class RosterRepairTest : public ::testing::Test {
 protected:
  RosterRepairTest() : reports(reported, file_system, clock, "poolsetup") {}

  // ANN, BEARS (a marked team), a free record, BOB, LIONS (a team by
  // teams.all's name only), GUEST 1, CAT.
  void lay_out() {
    // Counted from 0, ANN is record 0, BEARS 1, the free record 2, BOB 3, LIONS 4, GUEST 1 is 5
    // and CAT 6; the removal test relies on the 5.
    write_file("pool.vpm", record_of("ANN", 1200) + record_of("BEARS", 1000, true) +
                               players::encode_record(players::blank_record()) +
                               record_of("BOB", 800) + record_of("LIONS") +
                               record_of("GUEST 1", 990) + record_of("CAT", 1500));
    write_file("users.vpm", crlf_lines({"ANN", "BOB", "GUEST 1", "CAT"}));
  }

  // The exit code of body on fresh door files (-1: it returned).
  int run(const std::function<void(files::DoorFiles&)>& body) {
    // Each run gets its own DoorFiles, so a lock or an open group of changes from a run that ended
    // in a fatal error is not carried into the next. The retry count is 1 and the delays are off.
    files::DoorFiles files(file_system, clock, reports, {1, false});
    return exit_code_of([&] { body(files); });
  }

  // Written in mixed case while the records are in capitals, so the tests pass only if names are
  // upper-cased before the comparison.
  const std::vector<std::string> teams{"Bears", "Lions"};
  TempDir dir;
  pool::testing::FakeClock clock;
  FailingFileSystem file_system;
  std::ostringstream reported;
  // Declared after the file system, clock and stream because its constructor is given all three.
  files::ConsoleFileReports reports;
};

TEST_F(RosterRepairTest, RebuildWritesEveryPlayerRecordInRecordOrder) {
  // Each row damages only users.vpm. The rebuilt roster has to be the same every time, while the
  // report differs with what the old one held.
  const struct {
    const char* name;
    std::function<void()> damage;
    std::size_t old_names;
    std::vector<std::string> added;
    std::vector<std::string> dropped;
  } cases[] = {
      {"users.vpm deleted",
       [] { std::filesystem::remove("users.vpm"); },
       0,
       {"ANN", "BOB", "GUEST 1", "CAT"},
       {}},
      {"users.vpm emptied",
       [] { write_file("users.vpm", ""); },
       0,
       {"ANN", "BOB", "GUEST 1", "CAT"},
       {}},
      // What a visit on a lost roster used to leave: the one caller's name.
      {"users.vpm rewritten with one name",
       [] { write_file("users.vpm", "CAT\r\n"); },
       1,
       {"ANN", "BOB", "GUEST 1"},
       {}},
      {"a name without a record, order lost",
       [] {
         // Three old names, of which ZED has no record. ANN and CAT are kept but change places,
         // because the order comes from pool.vpm and not from the old roster.
         write_file("users.vpm", crlf_lines({"CAT", "ZED", "ANN"}));
       },
       3,
       {"BOB", "GUEST 1"},
       {"ZED"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Both files are laid out again for each row, so the damage of one row does not reach the
    // next.
    lay_out();
    const std::string pool = read_file("pool.vpm");
    row.damage();
    RosterRebuild rebuild;
    // The result is copied out through the captured variable, since run hands back only the exit
    // code; -1 means that the body returned normally.
    ASSERT_EQ(run([&](files::DoorFiles& files) { rebuild = rebuild_roster(files, teams); }), -1)
        << reported.str();
    EXPECT_EQ(read_file("users.vpm"), crlf_lines({"ANN", "BOB", "GUEST 1", "CAT"}));
    // A rebuild reads pool.vpm and must leave it byte for byte as it was.
    EXPECT_EQ(read_file("pool.vpm"), pool);
    EXPECT_THAT(rebuild.names, ElementsAre("ANN", "BOB", "GUEST 1", "CAT"));
    // BEARS counts by its mark and LIONS by its name in teams, which makes two.
    EXPECT_EQ(rebuild.team_records, 2U);
    EXPECT_EQ(rebuild.free_records, 1U);
    EXPECT_EQ(rebuild.old_names, row.old_names);
    EXPECT_EQ(rebuild.added, row.added);
    EXPECT_EQ(rebuild.dropped, row.dropped);
  }
}

TEST_F(RosterRepairTest, RebuildRefusesWithoutPlayersOrOnADamagedRecord) {
  // In the last row the second record is a length byte of 0x28, which is 40, followed by 307
  // filler bytes. These 308 bytes make it a whole record; a shorter piece would be ignored as a
  // torn tail and the name never looked at.
  const struct {
    const char* name;
    std::string pool;
    const char* report;
  } cases[] = {
      {"only teams and free records",
       record_of("BEARS", 1000, true) + players::encode_record(players::blank_record()),
       "pool.vpm holds no player record to rebuild users.vpm from; nothing was changed"},
      {"a record without a name", record_of(""),
       "pool.vpm holds no player record to rebuild users.vpm from"},
      {"a name longer than 25", record_of("ANN") + std::string(1, '\x28') + std::string(307, 'X'),
       "pool.vpm: record 2 of 2 is no record the door writes: the name has a length of 40"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write_file("pool.vpm", row.pool);
    write_file("users.vpm", "CAT\r\n");
    EXPECT_EQ(run([&](files::DoorFiles& files) { rebuild_roster(files, teams); }), 99);
    EXPECT_THAT(reported.str(), HasSubstr(row.report));
    // CAT has no record in these pools, so a roster written in spite of the refusal would have
    // lost the name.
    EXPECT_EQ(read_file("users.vpm"), "CAT\r\n");
    EXPECT_EQ(read_file("pool.vpm"), row.pool);
  }
}

// The record is freed where it stands: every other record keeps its number
// and bytes, the other roster lines their order, and the next new player
// takes the freed record.
TEST_F(RosterRepairTest, RemoveFreesTheRecordInPlaceAndTakesOutTheLine) {
  lay_out();
  const std::string pool = read_file("pool.vpm");
  RemovedPlayer removed;
  // The lower-case argument shows that the name is upper-cased before the search, and the result
  // carries it as stored.
  ASSERT_EQ(run([&](files::DoorFiles& files) { removed = remove_player(files, "guest 1", teams); }),
            -1)
      << reported.str();
  EXPECT_EQ(removed.name, "GUEST 1");
  // Records count from 0 and lines from 1: GUEST 1 is the sixth record, number 5, and stands on
  // the third line.
  EXPECT_THAT(removed.freed, ElementsAre(5));
  EXPECT_THAT(removed.lines, ElementsAre(3));
  // Five whole records come before it. Only this stretch is replaced in the expected bytes, so a
  // change to a neighbour or a shifted record fails the comparison.
  const std::size_t at = 5 * players::kRecordSize;
  std::string expected = pool;
  expected.replace(at, players::kRecordSize, players::encode_record(players::blank_record()));
  EXPECT_EQ(read_file("pool.vpm"), expected);
  EXPECT_EQ(read_file("users.vpm"), crlf_lines({"ANN", "BOB", "CAT"}));
  // A completed removal leaves neither of these files in the directory.
  EXPECT_FALSE(std::filesystem::exists("users.bak"));
  EXPECT_FALSE(std::filesystem::exists("pool.jnl"));
}

TEST_F(RosterRepairTest, RemoveRefusesTeamsStrangersAndCallersInTheDoor) {
  // Since teams holds Bears and Lions, both team rows are refused by the list of names, before
  // pool.vpm is read. The "*" row is refused earlier still, before the lock is taken.
  const struct {
    const char* name;
    const char* player;
    std::function<void()> also;
    const char* report;
  } cases[] = {
      {"a marked team record", "Bears", [] {}, "BEARS is a team"},
      {"a team by teams.all only", "LIONS", [] {}, "LIONS is a team of teams.all"},
      {"a name on neither file", "NOBODY", [] {},
       "No player NOBODY in pool.vpm or users.vpm; nothing was changed"},
      {"the free record's mark", "*", [] {}, "\"*\" is no player's name"},
      {"a player in the door on node 2", "GUEST 1",
       // The file a live process (the test's parent) keeps while its
       // caller is inside.
       [] {
         // The first line is the node and the second the caller's name; the expected message
         // repeats both.
         write_file("$online" + std::to_string(::getppid()), crlf_lines({"2", "GUEST 1"}));
       },
       "GUEST 1 is in the door on node 2 now"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    lay_out();
    row.also();
    const std::string pool = read_file("pool.vpm");
    const std::string users = read_file("users.vpm");
    // Emptied for each row, so that the text is looked for in this row's report and not in an
    // earlier one.
    reported.str("");
    EXPECT_EQ(run([&](files::DoorFiles& files) { remove_player(files, row.player, teams); }), 99);
    EXPECT_THAT(reported.str(), HasSubstr(row.report));
    EXPECT_EQ(read_file("pool.vpm"), pool);
    EXPECT_EQ(read_file("users.vpm"), users);
    // Without this the caller would still count as inside the door in later rows. In rows that
    // made no such file, the call simply finds nothing to remove.
    std::filesystem::remove("$online" + std::to_string(::getppid()));
  }
}

// A full disk at each write of a removal: both files as they were, or the
// removal whole once the next start has finished a commit cut short.
TEST_F(RosterRepairTest, ARemovalOnAFullDiskChangesBothFilesOrNeither) {
  lay_out();
  const std::string pool = read_file("pool.vpm");
  const std::string users = read_file("users.vpm");
  // A removal without failures comes first, to record what both files look like when it has gone
  // through. Every failing run below is measured against this pair or the untouched one.
  ASSERT_EQ(run([&](files::DoorFiles& files) { remove_player(files, "GUEST 1", teams); }), -1);
  const std::pair<std::string, std::string> removed(read_file("pool.vpm"), read_file("users.vpm"));
  // Five kinds of call on three names make fifteen runs, each with one failure set up for a full
  // disk.
  for (const FileCall call :
       {FileCall::open, FileCall::write, FileCall::sync, FileCall::rename, FileCall::remove}) {
    for (const char* name : {"pool.vpm", "users", "pool.jnl"}) {
      SCOPED_TRACE(::testing::Message() << name << ", call " << static_cast<int>(call));
      // The files are put back before the failure is set up, so each combination starts from the
      // same state.
      lay_out();
      file_system.clear();
      file_system.fail(call, name, ENOSPC);
      const int code =
          run([&](files::DoorFiles& files) { remove_player(files, "GUEST 1", teams); });
      // The failure is lifted before the next step, which stands for a later start with room on
      // the disk again.
      file_system.clear();
      // A fresh DoorFiles completes whatever commit the failed run left behind. Only after that
      // are the files compared, since before it they may be caught halfway.
      run([](files::DoorFiles& files) { files.finish_interrupted_commit({}); });
      const std::pair<std::string, std::string> left(read_file("pool.vpm"), read_file("users.vpm"));
      // The files are compared as a pair: a freed record beside an old roster, or the reverse,
      // matches neither side and fails.
      EXPECT_TRUE(left == removed || (left.first == pool && left.second == users));
      // The exit code is tied down in one direction only. If nothing changed, the run must have
      // reported failure; if the removal is there, the code is left open, since a run may fail
      // late in its commit and have it finished by the next start.
      if (left != removed) {
        EXPECT_EQ(code, 99);
      }
    }
  }
}

}  // namespace
}  // namespace pool::setup
