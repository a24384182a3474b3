#include "players/player_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "players/player_record.h"
#include "testing/door_fixture.h"

namespace pool::players {
namespace {

using pool::testing::read_file;
using pool::testing::write_file;

PlayerRecord named(const std::string& name, std::int32_t cash = 1000) {
  PlayerRecord record = blank_record();
  record.name = name;
  record.cash = cash;
  return record;
}

class PlayerStoreTest : public pool::testing::DoorTest {
 protected:
  PlayerStore& store() {
    if (!store_) store_.emplace(door().files());
    return *store_;
  }

 private:
  std::optional<PlayerStore> store_;
};

TEST_F(PlayerStoreTest, CountReadWriteAndAppendKeepTheTornRecordRule) {
  EXPECT_EQ(store().count(), 0);
  EXPECT_EQ(store().read(0), std::nullopt);
  write_file(kPlayerFile,
             encode_record(named("ALICE")) + encode_record(named("BOB")) + std::string(100, 'x'));
  EXPECT_EQ(store().count(), 2);
  EXPECT_EQ(store().read(1)->name, "BOB");
  EXPECT_EQ(store().read(2), std::nullopt) << "the torn tail is no record";

  EXPECT_EQ(store().append(named("CAROL")), 2);
  EXPECT_EQ(read_file(kPlayerFile).size(), 3 * kRecordSize) << "the append wrote over the tail";
  store().write(0, named("ALICE", 5));
  EXPECT_EQ(store().read(0)->cash, 5);
  EXPECT_EQ(store().read(2)->name, "CAROL");
}

TEST_F(PlayerStoreTest, WalkGivesEveryRecordInOrderAndStopsWhenAsked) {
  for (const char* name : {"ALICE", "BOB", "CAROL"}) store().append(named(name));
  std::vector<std::string> seen;
  store().walk([&](std::int32_t record_no, const PlayerRecord& record) {
    seen.push_back(std::to_string(record_no) + " " + record.name);
    // A walk holds no lock while it hands records out: writing is fine.
    store().write(record_no, named(record.name, 7));
    return record.name != "BOB";
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"0 ALICE", "1 BOB"}));
  EXPECT_EQ(store().read(1)->cash, 7);
  EXPECT_EQ(store().read(2)->cash, 1000);
  EXPECT_FALSE(door().files().holds_lock());
}

TEST_F(PlayerStoreTest, EnrolTakesTheFirstFreeRecordOrFindsTheName) {
  for (const char* name : {"ALICE", "*", "BOB", "*"}) store().append(named(name));
  bool created = false;
  EXPECT_EQ(store().enrol(named("NEW GUY"), &created), 1);
  EXPECT_TRUE(created);
  EXPECT_EQ(store().enrol(named("BOB"), &created), 2);
  EXPECT_FALSE(created);
  EXPECT_EQ(store().count(), 4);
  const NameLookup missing = store().find("NOBODY");
  EXPECT_EQ(missing.found, std::nullopt);
  EXPECT_EQ(missing.free, 3);
}

// The lookup compares the stored name as decode_record gives it: the length
// byte (a length beyond 25 taken as 25), then that many bytes; what stands
// behind them does not count.
TEST_F(PlayerStoreTest, LookupComparesTheStoredNameOnTheRawBytes) {
  auto raw = [](unsigned char length, std::string_view field) {
    std::string bytes = encode_record(named("X"));
    bytes[0] = static_cast<char>(length);
    bytes.replace(1, field.size(), field);
    return bytes;
  };
  const struct {
    const char* name;
    std::string record;
    std::string wanted;
    bool found;
    bool free;
  } cases[] = {
      {"exact", raw(5, "ALICE"), "ALICE", true, false},
      {"bytes behind the length", raw(2, "ALICE"), "AL", true, false},
      {"shorter name is not a prefix match", raw(5, "ALICE"), "AL", false, false},
      {"length beyond the field", raw(200, "ABCDEFGHIJKLMNOPQRSTUVWXY"),
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, false},
      {"letter case", raw(5, "ALICE"), "Alice", false, false},
      {"free with junk behind", raw(1, "*JUNK"), "BOB", false, true},
      {"empty name", raw(0, "ALICE"), "", true, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write_file(kPlayerFile, encode_record(named("FIRST")) + row.record);
    const NameLookup lookup = store().find(row.wanted);
    EXPECT_EQ(lookup.found.has_value(), row.found);
    EXPECT_EQ(lookup.free.has_value(), row.free);
    if (row.found) {
      EXPECT_EQ(*lookup.found, 1);
      EXPECT_EQ(lookup.record, *decode_record(row.record));
    }
  }
}

// A hint is tried first and taken only when its record holds the name; a
// wrong or stale one costs the scan from record 0.
TEST_F(PlayerStoreTest, LookupTakesAHintOnlyWhenItHoldsTheName) {
  write_file(kPlayerFile, encode_record(named("ALICE", 1)) + encode_record(named("*")) +
                              encode_record(named("BOB", 2)));
  const struct {
    const char* name;
    std::string wanted;
    std::optional<std::int32_t> hint;
    std::optional<std::int32_t> found;
  } cases[] = {
      {"right hint", "BOB", 2, 2},
      {"hint at another name", "BOB", 0, 2},
      {"hint past the end", "BOB", 9, 2},
      {"negative hint", "ALICE", -1, 0},
      {"missing name", "CAROL", 2, std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const NameLookup lookup = store().find(row.wanted, row.hint);
    EXPECT_EQ(lookup.found, row.found);
    if (row.found) {
      EXPECT_EQ(lookup.record.name, row.wanted);
    } else {
      EXPECT_EQ(lookup.free, 1);
    }
  }
}

// Within one hold of the lock the store opens pool.vpm once however many
// records it reads, writes or looks through; every new hold opens it again.
TEST_F(PlayerStoreTest, OneOpenPerHoldOfTheLock) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += encode_record(named("P" + std::to_string(i)));
  write_file(kPlayerFile, bytes);
  EXPECT_EQ(store().count(), 1000);  // the lock file is open from here on
  const int opens = file_system.calls(pool::testing::FileCall::open);
  const int reads = file_system.calls(pool::testing::FileCall::read);
  EXPECT_EQ(store().find("P999").found, 999);
  EXPECT_EQ(file_system.calls(pool::testing::FileCall::open) - opens, 1);
  EXPECT_LE(file_system.calls(pool::testing::FileCall::read) - reads, 4)
      << "the records are read many at a time";
  {
    files::FileLock held = door().files().lock_exclusive();
    bool created = false;
    EXPECT_EQ(store().enrol(named("NEW"), &created), 1000);
    store().write(3, named("P3", 9));
    EXPECT_EQ(store().read(3)->cash, 9);
    EXPECT_EQ(store().count(), 1001);
    EXPECT_EQ(file_system.calls(pool::testing::FileCall::open) - opens, 2);
  }
  EXPECT_EQ(store().count(), 1001);
  EXPECT_EQ(file_system.calls(pool::testing::FileCall::open) - opens, 3);
}

// pool.vpm replaced whole (a new file renamed over it) is the one the store
// reads and writes afterwards, whether another node replaced it between two
// holds or this process did within the hold; the old file is never touched
// again.
TEST_F(PlayerStoreTest, AReplacedPoolFileIsTheOneReadAndWritten) {
  write_file(kPlayerFile, encode_record(named("OLD", 1)));
  EXPECT_EQ(store().read(0)->name, "OLD");
  pool::testing::write_file("pool.new", encode_record(named("NEW", 2)));
  std::filesystem::rename("pool.new", kPlayerFile);  // another node, between holds
  EXPECT_EQ(store().read(0)->name, "NEW");
  {
    files::FileLock held = door().files().lock_exclusive();
    EXPECT_EQ(store().read(0)->name, "NEW");
    pool::testing::write_file("pool.new",
                              encode_record(named("NEWER", 3)) + encode_record(named("SECOND", 4)));
    door().files().rename("pool.new", kPlayerFile);  // this process, within the hold
    EXPECT_EQ(store().count(), 2);
    store().write(1, named("SECOND", 40));
  }
  EXPECT_EQ(store().read(1)->cash, 40);
  EXPECT_EQ(store().find("NEWER").found, 0);
}

// A group of changes begun or ended within a hold: the store reads and
// writes the group's copy while it lasts and the disk's file after it.
TEST_F(PlayerStoreTest, AGroupOfChangesIsSeenThroughAKeptDescriptor) {
  write_file(kPlayerFile, encode_record(named("ALICE", 1)));
  files::FileLock held = door().files().lock_exclusive();
  EXPECT_EQ(store().read(0)->cash, 1);
  door().files().begin_changes();
  store().write(0, named("ALICE", 2));
  EXPECT_EQ(store().read(0)->cash, 2);
  EXPECT_EQ(decode_record(read_file(kPlayerFile))->cash, 1) << "only the group's copy changed";
  door().files().discard_changes();
  EXPECT_EQ(store().read(0)->cash, 1);
  door().files().begin_changes();
  store().write(0, named("ALICE", 3));
  door().files().commit_changes();
  EXPECT_EQ(store().read(0)->cash, 3);
  store().write(0, named("ALICE", 4));
  EXPECT_EQ(decode_record(read_file(kPlayerFile))->cash, 4);
}

}  // namespace
}  // namespace pool::players
