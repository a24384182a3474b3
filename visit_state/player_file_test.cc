#include "visit_state/player_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players/player_record.h"
#include "players/player_store.h"
#include "players/testing/pool_file_fixture.h"
#include "session/session.h"
#include "testing/door_fixture.h"
#include "visit_state/record_index.h"
#include "visit_state/visit.h"

namespace pool::visit_state {
namespace {

using pool::players::testing::pool_bytes;
using pool::players::testing::pool_names;
using pool::testing::crlf_lines;
using pool::testing::read_file;
using pool::testing::write_file;

class PlayerFileTest : public pool::testing::DoorTest {
 protected:
  PlayerFileTest() {
    session.config.sysop_name = "TAVIK SYSOP";
    session.config.current_week = 0;
    session.config.cycle_days = 0;
    session.own_name = "NEW GUY";
  }

  Visit& visit() {
    if (!visit_) visit_.emplace(Visit{door(), session});
    return *visit_;
  }

  // Looks name up as the caller's own name would be.
  void look_up(std::string_view name) {
    visit().caller = find_or_enrol_player(visit(), name, nullptr);
  }

  session::Session session;

 private:
  std::optional<Visit> visit_;
};

TEST_F(PlayerFileTest, FirstLookupCreatesRecordZeroAndTheRoster) {
  const struct {
    const char* name;
    bool pool_exists;
  } cases[] = {{"absent pool.vpm", false}, {"empty pool.vpm", true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(players::kPlayerFile);
    std::filesystem::remove(players::kRosterFile);
    if (row.pool_exists) write_file(players::kPlayerFile, "");
    look_up("NEW GUY");

    EXPECT_EQ(read_file(players::kPlayerFile).size(), players::kRecordSize);
    EXPECT_EQ(pool_names(), std::vector<std::string>{"NEW GUY"});
    EXPECT_EQ(visit().caller.number, 0);
    players::PlayerRecord expected = players::blank_record();
    expected.name = "NEW GUY";
    EXPECT_EQ(visit().caller.record, expected);
    EXPECT_EQ(read_file(players::kRosterFile), "NEW GUY\r\n");
    EXPECT_FALSE(std::filesystem::exists(players::kRosterBackup));
  }
}

TEST_F(PlayerFileTest, NewNameTakesTheFirstFreeRecord) {
  const struct {
    const char* name;
    std::vector<std::string> pool;
    std::int32_t chosen;
  } cases[] = {
      {"free first", {"*", "ALICE"}, 0},
      {"free in the middle", {"ALICE", "*", "BOB", "*"}, 1},
      {"free last", {"ALICE", "BOB", "*"}, 2},
      {"several free", {"*", "*", "*"}, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write_file(players::kPlayerFile, pool_bytes(row.pool));
    look_up("NEW GUY");

    std::vector<std::string> expected = row.pool;
    expected[row.chosen] = "NEW GUY";
    EXPECT_EQ(pool_names(), expected);
    EXPECT_EQ(read_file(players::kPlayerFile).size(), row.pool.size() * players::kRecordSize);
    EXPECT_EQ(visit().caller.number, row.chosen);
    EXPECT_EQ(visit().caller.record.cash, 1000);
  }
}

TEST_F(PlayerFileTest, ExistingNameIsLoadedNotEnrolledAgain) {
  write_file(players::kPlayerFile, pool_bytes({"ALICE", "*", "BOB"}));
  look_up("BOB");
  EXPECT_EQ(visit().caller.number, 2);
  EXPECT_EQ(visit().caller.record.name, "BOB");
  EXPECT_EQ(visit().caller.record.cash, 102);
  EXPECT_EQ(read_file(players::kPlayerFile), pool_bytes({"ALICE", "*", "BOB"}));
  EXPECT_FALSE(std::filesystem::exists(players::kRosterFile));
}

TEST_F(PlayerFileTest, SameNameTwiceMakesOneRecordAndCaseMatters) {
  look_up("NEW GUY");
  visit().caller.record.cash = 777;
  save_player(visit(), visit().caller);
  look_up("NEW GUY");
  EXPECT_EQ(pool_names(), std::vector<std::string>{"NEW GUY"});
  EXPECT_EQ(visit().caller.number, 0);
  EXPECT_EQ(visit().caller.record.cash, 777);

  look_up("New Guy");
  EXPECT_EQ(pool_names(), (std::vector<std::string>{"NEW GUY", "New Guy"}));
  EXPECT_EQ(visit().caller.number, 1);
}

TEST_F(PlayerFileTest, LongNameIsStoredCutAndFoundAgain) {
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  look_up(long_name);
  look_up(long_name);
  EXPECT_EQ(pool_names(), std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVWXY"});
}

TEST_F(PlayerFileTest, SavePlayerWritesOnlyItsRecord) {
  write_file(players::kPlayerFile, pool_bytes({"ALICE", "BOB", "CAROL"}));
  look_up("BOB");
  visit().caller.record.season_points = 12;
  visit().caller.record.picks[3] = "V";
  save_player(visit(), visit().caller);

  const std::string bytes = read_file(players::kPlayerFile);
  const std::string before = pool_bytes({"ALICE", "BOB", "CAROL"});
  ASSERT_EQ(bytes.size(), before.size());
  EXPECT_EQ(bytes.substr(0, players::kRecordSize), before.substr(0, players::kRecordSize));
  EXPECT_EQ(bytes.substr(2 * players::kRecordSize), before.substr(2 * players::kRecordSize));
  EXPECT_EQ(*players::decode_record(bytes.substr(players::kRecordSize, players::kRecordSize)),
            visit().caller.record);
}

TEST_F(PlayerFileTest, TornPoolFileIsReadToItsLastWholeRecord) {
  write_file(players::kPlayerFile, pool_bytes({"ALICE", "BOB"}) + std::string(100, 'x'));
  look_up("ALICE");
  EXPECT_EQ(visit().caller.number, 0);
  look_up("BOB");
  EXPECT_EQ(visit().caller.number, 1);
  EXPECT_EQ(visit().caller.record.cash, 101);
  EXPECT_EQ(read_file(players::kPlayerFile).size(), 716u);

  look_up("NEW GUY");
  EXPECT_EQ(visit().caller.number, 2);
  const std::string bytes = read_file(players::kPlayerFile);
  ASSERT_EQ(bytes.size(), 924u);
  EXPECT_EQ(bytes.substr(0, 616), pool_bytes({"ALICE", "BOB"}));
  EXPECT_EQ(players::decode_record(bytes.substr(616))->name, "NEW GUY");
}

TEST_F(PlayerFileTest, RosterAlreadyHoldingTheCallerIsLeftAlone) {
  const struct {
    const char* name;
    std::string roster;
  } cases[] = {
      {"first line", crlf_lines({"NEW GUY", "BOB"})},
      {"middle line", crlf_lines({"ALICE", "NEW GUY", "BOB"})},
      {"last line, no line end", "ALICE\r\nNEW GUY"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write_file(players::kRosterFile, row.roster);
    write_file(players::kRosterBackup, "left over\r\n");
    add_to_roster(visit());
    EXPECT_EQ(read_file(players::kRosterFile), row.roster);
    EXPECT_FALSE(std::filesystem::exists(players::kRosterBackup));
  }
}

TEST_F(PlayerFileTest, RosterGetsTheCallerAsItsLastLine) {
  write_file(players::kRosterFile, crlf_lines({"ALICE", "NEW GUYS", "BOB"}));
  add_to_roster(visit());
  EXPECT_EQ(read_file(players::kRosterFile), crlf_lines({"ALICE", "NEW GUYS", "BOB", "NEW GUY"}));
  EXPECT_FALSE(std::filesystem::exists(players::kRosterBackup));
}

TEST_F(PlayerFileTest, RosterLinesCountOnlyTheirFirst25Characters) {
  session.own_name = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  const std::string roster = crlf_lines({"ALICE", "ABCDEFGHIJKLMNOPQRSTUVWXYZZZ"});
  write_file(players::kRosterFile, roster);
  add_to_roster(visit());
  EXPECT_EQ(read_file(players::kRosterFile), roster);
}

// A roster that is added to is written back as it is read: every line cut
// to 25 characters and ended in CR LF, nothing after a Ctrl-Z.
TEST_F(PlayerFileTest, RosterIsRewrittenAsItIsReadWhenTheCallerIsAdded) {
  const struct {
    const char* name;
    std::string roster;
    std::string after;
  } cases[] = {
      {"lines of CR LF", crlf_lines({"ALICE", "BOB"}), crlf_lines({"ALICE", "BOB", "NEW GUY"})},
      {"lone LF and lone CR", "ALICE\nBOB\rCAROL",
       crlf_lines({"ALICE", "BOB", "CAROL", "NEW GUY"})},
      {"long line cut", crlf_lines({"ABCDEFGHIJKLMNOPQRSTUVWXYZZZ"}),
       crlf_lines({"ABCDEFGHIJKLMNOPQRSTUVWXY", "NEW GUY"})},
      {"empty line kept", crlf_lines({"ALICE", "", "BOB"}),
       crlf_lines({"ALICE", "", "BOB", "NEW GUY"})},
      {"Ctrl-Z ends the text",
       "ALICE\r\n\x1a"
       "NEW GUY\r\n",
       crlf_lines({"ALICE", "NEW GUY"})},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write_file(players::kRosterFile, row.roster);
    add_to_roster(visit());
    EXPECT_EQ(read_file(players::kRosterFile), row.after);
    EXPECT_FALSE(std::filesystem::exists(players::kRosterBackup));
  }
}

class PlayerStoreTest : public pool::testing::DoorTest {};

// A lookup that only finds: a miss is nothing and enrols no one, a hit is
// the first record of the name with its number.
TEST_F(PlayerStoreTest, FindPlayerFindsWithoutEnrolling) {
  auto named = [](const std::string& name, std::int32_t cash) {
    players::PlayerRecord record = players::blank_record();
    record.name = name;
    record.cash = cash;
    return record;
  };
  players::PlayerStore store(door().files());
  for (const char* name : {"ALICE", "BOB", "BOB"}) store.append(named(name, 3));
  store.write(2, named("BOB", 7));
  EXPECT_EQ(find_player(door().files(), "CAROL"), std::nullopt);
  EXPECT_EQ(store.count(), 3);
  const std::optional<FoundPlayer> bob = find_player(door().files(), "BOB");
  ASSERT_NE(bob, std::nullopt);
  EXPECT_EQ(bob->record_no, 1);
  EXPECT_EQ(bob->record, named("BOB", 3));
}

// The index answers as a scan from the file's start would: a name's first
// record, whatever order the names are asked in, duplicates included, and
// after a record is renamed under it.
TEST_F(PlayerFileTest, RecordIndexFindsEachNamesFirstRecordInAnyOrder) {
  write_file(players::kPlayerFile, pool_bytes({"ALICE", "BOB", "ALICE", "CAROL", "BOB", "DAVE"}));
  RecordIndex index(visit());
  PlayerHandle got;
  const struct {
    const char* name;
    std::int32_t record_no;
  } walk[] = {
      {"ALICE", 0}, {"BOB", 1},  {"ALICE", 0}, {"BOB", 1},   {"CAROL", 3},
      {"BOB", 1},   {"DAVE", 5}, {"CAROL", 3}, {"ALICE", 0}, {"ALICE", 0},
  };
  for (const auto& step : walk) {
    SCOPED_TRACE(step.name);
    got = index.find_or_enrol(visit(), step.name, nullptr);
    const players::PlayerRecord& found = got.record;
    EXPECT_EQ(got.number, step.record_no);
    EXPECT_EQ(found.name, step.name);
    EXPECT_EQ(found.cash, 100 + step.record_no);
  }

  // Record 1 renamed behind the index's back: BOB is found at record 4, the
  // next one after record 0 (now EVE) is no longer taken as BOB's, and EVE
  // is found where she is.
  players::PlayerRecord renamed = players::blank_record();
  renamed.name = "EVE";
  renamed.cash = 101;
  std::string bytes = read_file(players::kPlayerFile);
  bytes.replace(players::kRecordSize, players::kRecordSize, players::encode_record(renamed));
  write_file(players::kPlayerFile, bytes);
  got = index.find_or_enrol(visit(), "ALICE", nullptr);
  got = index.find_or_enrol(visit(), "BOB", nullptr);
  EXPECT_EQ(got.number, 4);
  got = index.find_or_enrol(visit(), "ALICE", nullptr);
  got = index.find_or_enrol(visit(), "EVE", nullptr);
  EXPECT_EQ(got.number, 1);
  EXPECT_EQ(got.record.cash, 101);
}

// Names that join the index (enrolled through it) outgrow the table it was
// made with: each is found again at its record, in any order, as are the
// names it started with, and a name never enrolled is not taken for one.
TEST_F(PlayerFileTest, RecordIndexKeepsEveryEnrolledName) {
  write_file(players::kPlayerFile, pool_bytes({"ALICE", "BOB"}));
  RecordIndex index(visit());
  PlayerHandle got;
  const int added = 300;
  for (int i = 0; i < added; ++i)
    index.find_or_enrol(visit(), "PLAYER " + std::to_string(i), nullptr);
  EXPECT_EQ(read_file(players::kPlayerFile).size(), (2 + added) * players::kRecordSize);
  EXPECT_EQ(index.size(), static_cast<std::size_t>(2 + added));
  for (int i = added - 1; i >= 0; i -= 7) {
    SCOPED_TRACE(i);
    EXPECT_EQ(
        (got = index.find_or_enrol(visit(), "PLAYER " + std::to_string(i), nullptr)).record.name,
        "PLAYER " + std::to_string(i));
    EXPECT_EQ(got.number, 2 + i);
  }
  got = index.find_or_enrol(visit(), "BOB", nullptr);
  EXPECT_EQ(got.number, 1);
  // A name cut to 25 characters is the stored name's key.
  got = index.find_or_enrol(visit(), "PLAYER 7", nullptr);
  EXPECT_EQ(got.number, 9);
  got = index.find_or_enrol(visit(), "A NAME OF MORE THAN TWENTY-FIVE", nullptr);
  const std::int32_t long_one = got.number;
  EXPECT_EQ(long_one, 2 + added);
  got = index.find_or_enrol(visit(), "ALICE", nullptr);
  got = index.find_or_enrol(visit(), "A NAME OF MORE THAN TWENTY-FIVE CHARACTERS", nullptr);
  EXPECT_EQ(got.number, long_one);
  EXPECT_EQ(read_file(players::kPlayerFile).size(), (3 + added) * players::kRecordSize);
}

}  // namespace
}  // namespace pool::visit_state
