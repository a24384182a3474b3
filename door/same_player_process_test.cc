// One player in two built pooldoor processes at once, on two nodes over one
// directory: the caller's first door lives on after a hang-up the board did
// not pass on, the caller calls back on another node, plays and leaves, and
// the old door ends last. Neither visit undoes what the other wrote.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "door/testing/visit_directory_fixture.h"
#include "players/player_record.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

constexpr std::string_view kClosingText = "GOOD-BYE SCREEN";
constexpr std::string_view kSheetPrompt = "uit >";  // the pick sheet's command prompt ends so
constexpr std::string_view kLetterPrompt = "(Enter=Quit)";
constexpr std::string_view kAmountPrompt = "Amount to wager?";

// Test Caller on a node of the board, on a pseudo-terminal.
pool::testing::DoorProcess start_caller(int node) {
  const std::string dir = "node" + std::to_string(node);
  std::filesystem::create_directory(dir);
  pool::testing::write_file(
      dir + "/door32.sys",
      pool::testing::crlf_lines({"0", "-1", "38400", "Test BBS 1.0", "1", "Test Caller",
                                 "Test Caller", "20", "60", "1", std::to_string(node)}));
  return pool::testing::DoorProcess(pool::testing::DoorLaunch{{POOLDOOR_BINARY, "pool.cnf", dir},
                                                              {"POOLDOOR_DELAYS=off"},
                                                              pool::testing::DoorLine::terminal});
}

players::PlayerRecord record_of(std::string_view name) {
  const std::string bytes = pool::testing::read_file("pool.vpm");
  for (std::size_t at = 0; at + players::kRecordSize <= bytes.size(); at += players::kRecordSize) {
    auto record = players::decode_record(std::string_view(bytes).substr(at, players::kRecordSize));
    if (record && record->name == name) return *record;
  }
  ADD_FAILURE() << name << " has no record";
  return players::blank_record();
}

// The fields the two visits play with, readable in a failure's message.
std::string played_fields(const players::PlayerRecord& record) {
  std::string out = "picks ";
  for (std::size_t k = 0; k < 3; ++k) out += record.picks[k];
  out += ", wagers";
  for (std::size_t k = 0; k < 3; ++k) out += " " + std::to_string(record.wagers[k]);
  out += ", cash " + std::to_string(record.cash) + ", tie-breakers " +
         std::to_string(record.total_guess) + "/" + std::to_string(record.home_guess);
  return out;
}

// From the main menu: the pick sheet, the game letters typed, a wager, the
// tie-breakers when given, and back to the menu.
void play_the_sheet(pool::testing::DoorProcess& door, std::initializer_list<const char*> games,
                    const char* wager_game, const char* amount, const char* total = nullptr,
                    const char* home = nullptr) {
  door.type("P\r");
  ASSERT_TRUE(door.see(kSheetPrompt));
  for (const char* game : games) {
    door.type(std::string(game) + "\r");
    ASSERT_TRUE(door.see(kSheetPrompt));
  }
  door.type("W\r");
  ASSERT_TRUE(door.answer(kLetterPrompt, std::string(wager_game) + "\r"));
  ASSERT_TRUE(door.answer(kAmountPrompt, std::string(amount) + "\r"));
  ASSERT_TRUE(door.answer(kLetterPrompt, "\r"));
  ASSERT_TRUE(door.see(kSheetPrompt));
  if (total) {
    door.type("T\r");
    ASSERT_TRUE(door.answer("scored in the last game.", std::string(total) + "\r"));
    ASSERT_TRUE(door.answer("score be?", std::string(home) + "\r"));
    ASSERT_TRUE(door.see(kSheetPrompt));
  }
  door.type("Q\r");
  ASSERT_TRUE(door.see(pool::testing::kMenuPrompt));
}

class SamePlayerProcessTest : public VisitTest {
 protected:
  void SetUp() override {
    config.lock_state = "UNLOCKED";
    install();
    lay_out_week_two();
    std::string pool;
    for (const char* name : {"SAM SYSOP", "TEST CALLER"}) {
      players::PlayerRecord record = players::blank_record();
      record.name = name;
      record.wagers[0] = 100;
      record.cash = 900;
      record.total_guess = 40;
      record.home_guess = 20;
      record.played = "Y";
      pool += players::encode_record(record);
    }
    pool::testing::write_file("pool.vpm", pool);
    pool::testing::write_file("users.vpm", pool::testing::crlf_lines({"SAM SYSOP", "TEST CALLER"}));
  }
};

TEST_F(SamePlayerProcessTest, TheOldDoorEndingLastUndoesNothingOfTheNewVisit) {
  const struct {
    const char* name;
    // What the old door does after the new visit has left.
    std::function<void(pool::testing::DoorProcess&)> old_door_plays;
    players::PlayerRecord (*expected)();
  } cases[] = {
      {"the old door only waits", [](pool::testing::DoorProcess&) {},
       [] {
         players::PlayerRecord want = record_of("SAM SYSOP");
         want.name = "TEST CALLER";
         want.picks[1] = "V";
         want.picks[2] = "V";
         want.wagers[2] = 50;
         want.cash = 850;
         want.total_guess = 41;
         want.home_guess = 21;
         return want;
       }},
      {"the old door plays on the sheet too",
       // A to the visitor, $200 on A instead of $100, new tie-breakers.
       [](pool::testing::DoorProcess& door) {
         play_the_sheet(door, {"A"}, "A", "200", "45", "24");
       },
       [] {
         players::PlayerRecord want = record_of("SAM SYSOP");
         want.name = "TEST CALLER";
         want.picks[0] = "V";
         want.picks[1] = "V";
         want.picks[2] = "V";
         want.wagers[0] = 200;
         want.wagers[2] = 50;
         want.cash = 750;
         want.total_guess = 45;  // changed later by the old door
         want.home_guess = 24;
         return want;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    pool::testing::DoorProcess old_door = start_caller(1);
    ASSERT_TRUE(old_door.reach_menu());
    // The caller, cut off on node 1, calls back on node 2: B and C to the
    // visitor, $50 on C, the tie-breakers changed, and leaves.
    pool::testing::DoorProcess new_door = start_caller(2);
    ASSERT_TRUE(new_door.reach_menu());
    play_the_sheet(new_door, {"B", "C"}, "C", "50", "41", "21");
    ASSERT_TRUE(new_door.quit(kClosingText));

    c.old_door_plays(old_door);
    // The board ends the old door at last.
    old_door.child->send_signal(SIGHUP);
    ASSERT_TRUE(exited_with(old_door.finish(), 0));

    const players::PlayerRecord got = record_of("TEST CALLER");
    const players::PlayerRecord want = c.expected();
    EXPECT_EQ(played_fields(got), played_fields(want));
    EXPECT_EQ(got, want);
  }
}

}  // namespace
}  // namespace pool::door::testing
