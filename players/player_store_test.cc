#include "players/player_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players/player_record.h"
#include "testing/door_fixture.h"

namespace pool::players {
namespace {

using door::testing::read_file;
using door::testing::write_file;

PlayerRecord named(const std::string& name, std::int32_t cash = 1000) {
  PlayerRecord record = blank_record();
  record.name = name;
  record.cash = cash;
  return record;
}

class PlayerStoreTest : public door::testing::DoorTest {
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

}  // namespace
}  // namespace pool::players
