// save_player with two visits of one player over one pool.vpm (the same
// caller on two nodes) and with a processing run between a visit's read
// and its save.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "players/player_record.h"
#include "players/player_store.h"
#include "session/session.h"
#include "testing/door_fixture.h"
#include "visit_state/player_file.h"
#include "visit_state/visit.h"

namespace pool::visit_state {
namespace {

using pool::testing::read_file;
using pool::testing::write_file;

class SavePlayerTest : public pool::testing::DoorTest {
 protected:
  SavePlayerTest() { session.own_name = "TEST CALLER"; }

  void SetUp() override {
    std::string pool;
    for (const char* name : {"ANN OTHER", "TEST CALLER"}) {
      players::PlayerRecord record = players::blank_record();
      record.name = name;
      record.cash = 900;
      record.wagers[0] = 100;
      pool += players::encode_record(record);
    }
    write_file(players::kPlayerFile, pool);
  }

  // A visit that has read the caller's record.
  Visit& start_visit(std::optional<Visit>& slot) {
    slot.emplace(Visit{door(), session});
    slot->caller = find_or_enrol_player(*slot, "TEST CALLER", nullptr);
    return *slot;
  }

  players::PlayerRecord on_file(std::int32_t record_no = 1) {
    const std::string bytes = read_file(players::kPlayerFile);
    return *players::decode_record(
        std::string_view(bytes).substr(record_no * players::kRecordSize, players::kRecordSize));
  }

  session::Session session;
  std::optional<Visit> old_slot;
  std::optional<Visit> new_slot;
};

// The door of a hung-up call lives on; the caller calls back on another
// node, changes a pick and a wager and leaves; then the old door ends.
TEST_F(SavePlayerTest, AnOldVisitEndingLastKeepsTheNewerVisitsChanges) {
  Visit& old_visit = start_visit(old_slot);
  Visit& new_visit = start_visit(new_slot);
  new_visit.caller.record.picks[1] = "V";
  new_visit.caller.record.wagers[2] = 50;
  new_visit.caller.record.cash -= 50;
  ASSERT_TRUE(save_player(new_visit, new_visit.caller));
  const players::PlayerRecord newer = on_file();

  EXPECT_TRUE(save_player(old_visit, old_visit.caller));
  EXPECT_EQ(on_file(), newer);
  EXPECT_EQ(old_visit.caller.record, newer) << "the old visit goes on with the record as stored";
  EXPECT_EQ(on_file(0).name, "ANN OTHER");
}

TEST_F(SavePlayerTest, TwoVisitsChangingTheRecordKeepBothAndTheLaterChangeWins) {
  Visit& old_visit = start_visit(old_slot);
  Visit& new_visit = start_visit(new_slot);
  new_visit.caller.record.picks[1] = "V";
  new_visit.caller.record.picks[3] = "V";
  new_visit.caller.record.total_guess = 40;
  ASSERT_TRUE(save_player(new_visit, new_visit.caller));

  old_visit.caller.record.picks[2] = "T";
  old_visit.caller.record.picks[3] = "T";
  old_visit.caller.record.wagers[4] = 200;
  old_visit.caller.record.cash -= 200;
  ASSERT_TRUE(save_player(old_visit, old_visit.caller));

  // And the newer visit saves once more (its tie-breaker changed again).
  new_visit.caller.record.total_guess = 41;
  ASSERT_TRUE(save_player(new_visit, new_visit.caller));

  const players::PlayerRecord got = on_file();
  EXPECT_EQ(got.picks[1], "V");
  EXPECT_EQ(got.picks[2], "T");
  EXPECT_EQ(got.picks[3], "T") << "the old visit changed it last";
  EXPECT_EQ(got.wagers[0], 100);
  EXPECT_EQ(got.wagers[4], 200);
  EXPECT_EQ(got.cash, 700);
  EXPECT_EQ(got.total_guess, 41);
  EXPECT_EQ(new_visit.caller.record, got);
}

// A processing run on another node scores the record between the visit's
// read and its save: the scored record is kept whole and becomes current.
TEST_F(SavePlayerTest, ARecordScoredSinceTheVisitReadItIsKept) {
  Visit& visit = start_visit(old_slot);
  players::PlayerRecord scored = on_file();
  scored.last_picks[0] = "H";
  scored.last_wagers[0] = 90;
  scored.wagers[0] = 0;
  scored.cash = 1090;
  scored.week_points = 1;
  scored.season_points = 1;
  scored.weeks_scored = 1;
  scored.played = "N";
  {
    std::string pool = read_file(players::kPlayerFile);
    pool.replace(players::kRecordSize, players::kRecordSize, players::encode_record(scored));
    write_file(players::kPlayerFile, pool);
  }
  visit.caller.record.picks[1] = "V";
  visit.caller.record.wagers[1] = 300;
  visit.caller.record.cash -= 300;
  EXPECT_FALSE(save_player(visit, visit.caller));
  EXPECT_EQ(on_file(), scored);
  EXPECT_EQ(visit.caller.record, scored);
}

}  // namespace
}  // namespace pool::visit_state
