// The built pooldoor as callers play a week: a new season started at the
// first visit, picks, wagers and tie-breakers on the full-screen sheet,
// Good-Bye, and a second visit that finds them again; and two nodes picking
// in line mode at the same moment, each with its own answers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "players/player_record.h"
#include "testing/child_process.h"
#include "testing/door_process.h"
#include "testing/screen_model.h"

namespace pool::door::testing {
namespace {

using namespace std::chrono_literals;
using files::UniqueFd;
using files::write_all;

constexpr std::string_view kSheetPrompt = "uit >";  // the sheet's command prompt ends so
constexpr std::string_view kLetterPrompt = "(Enter=Quit)";
constexpr std::string_view kAmountPrompt = "Amount to wager?";

// DOOR32.SYS of a local-type line (the door talks on its standard input and
// output) for name on node; emulation 1 is ANSI.
std::string door32_sys(const std::string& name, int node, int emulation) {
  return pool::testing::crlf_lines({"0", "0", "38400", "Test BBS 1.0", "1", name, name, "20", "60",
                                    std::to_string(emulation), std::to_string(node)});
}

// On a pseudo-terminal, as a board's node runs it.
pool::testing::DoorProcess start_on_pty(int node) {
  return pool::testing::DoorProcess(pool::testing::DoorLaunch{
      {POOLDOOR_BINARY, "pool.cnf", "node" + std::to_string(node)}, {"POOLDOOR_DELAYS=off"}});
}

// On pipes.
pool::testing::DoorProcess start_on_pipes(int node) {
  return pool::testing::DoorProcess(
      pool::testing::DoorLaunch{{POOLDOOR_BINARY, "pool.cnf", "node" + std::to_string(node)},
                                {"POOLDOOR_DELAYS=off"},
                                pool::testing::DoorLine::pipes,
                                pool::testing::DoorErrors::nowhere});
}

void make_node(const std::string& name, int node, int emulation) {
  const std::string dir = "node" + std::to_string(node);
  std::filesystem::create_directories(dir);
  pool::testing::write_file(dir + "/DOOR32.SYS", door32_sys(name, node, emulation));
}

// Every record of pool.vpm.
std::vector<players::PlayerRecord> all_records() {
  const std::string bytes = pool::testing::read_file("pool.vpm");
  std::vector<players::PlayerRecord> records;
  for (std::size_t at = 0; at + players::kRecordSize <= bytes.size(); at += players::kRecordSize) {
    records.push_back(
        *players::decode_record(std::string_view(bytes).substr(at, players::kRecordSize)));
  }
  return records;
}

std::optional<players::PlayerRecord> record_of(const std::string& name) {
  for (const players::PlayerRecord& record : all_records()) {
    if (record.name == name) return record;
  }
  return std::nullopt;
}

const std::string kWeek1 = pool::testing::crlf_lines(
    {"3", "99123113", "Sunday, Jan 3 at 1:00 PM", "Bayou Gators", "Iron Bison", "Border Foxes",
     "Steel Pilots", "Delta Herons", "Orchard Bees"});

class PickingProcessTest : public VisitTest {};

TEST_F(PickingProcessTest, ANewSeasonPickedOnTheSheetAndSeenAgain) {
  config.current_week = 0;
  config.games_this_week = 0;
  config.season_start = "1";
  install();
  pool::testing::write_file("WEEK1", kWeek1);
  make_node("Test Caller", 1, 1);

  {
    pool::testing::DoorProcess door = start_on_pty(1);
    ASSERT_TRUE(door.reach_menu("\r", 10));
    ASSERT_TRUE(door.answer("", "P\r"));
    ASSERT_TRUE(door.answer(kSheetPrompt, "B\r"));
    ASSERT_TRUE(door.answer(kSheetPrompt, "C\r"));
    ASSERT_TRUE(door.answer(kSheetPrompt, "c\r"));
    ASSERT_TRUE(door.answer(kSheetPrompt, "W\r"));
    ASSERT_TRUE(door.answer(kLetterPrompt, "A\r"));
    ASSERT_TRUE(door.answer(kAmountPrompt, "100\r"));
    ASSERT_TRUE(door.answer(kLetterPrompt, "C\r"));
    ASSERT_TRUE(door.answer(kAmountPrompt, "100\r"));  // C has no bet: Enter offers none
    ASSERT_TRUE(door.answer(kLetterPrompt, "\r"));
    ASSERT_TRUE(door.answer(kSheetPrompt, "T\r"));
    ASSERT_TRUE(door.answer("scored in the last game.", "45\r"));
    ASSERT_TRUE(door.answer("score be?", "24\r"));
    ASSERT_TRUE(door.answer(kSheetPrompt, "Q\r"));
    ASSERT_TRUE(door.answer(pool::testing::kMenuPrompt, "G\r"));
    ASSERT_TRUE(door.ends_with(0));
    const std::string& sent = door.screen->bytes();
    EXPECT_NE(sent.find("Adding Team "), std::string::npos) << "the season was started";
    EXPECT_NE(sent.find("Cheese it, the cops!!!"), std::string::npos);
  }

  // The season: week 1 of WEEK1, every team with a record, then the caller.
  std::vector<players::PlayerRecord> records = all_records();
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0].name, "BAYOU GATORS");
  EXPECT_EQ(records[5].name, "ORCHARD BEES");
  EXPECT_EQ(pool::testing::read_file("teams.vpm").substr(0, 23), "Bayou Gators\r\n(0-0-0)\r\n");

  players::PlayerRecord expected = players::blank_record();
  expected.name = "TEST CALLER";
  expected.picks[1] = "V";
  expected.picks[2] = "T";
  expected.wagers[0] = 100;
  expected.wagers[2] = 100;
  expected.cash = 800;
  expected.total_guess = 45;
  expected.home_guess = 24;
  expected.played = "Y";
  std::optional<players::PlayerRecord> caller_record = record_of("TEST CALLER");
  ASSERT_TRUE(caller_record);
  const players::PlayerRecord& got = *caller_record;
  EXPECT_EQ(got.picks, expected.picks);
  EXPECT_EQ(got.last_picks, expected.last_picks);
  EXPECT_EQ(got.wagers, expected.wagers);
  EXPECT_EQ(got.cash, 800);
  EXPECT_EQ(got.week_won, 0);
  EXPECT_EQ(got.week_lost, 0);
  EXPECT_EQ(got.next_picks, expected.next_picks);
  EXPECT_EQ(got.next_wagers, expected.next_wagers);
  EXPECT_EQ(got.next_total_guess, 0);
  EXPECT_EQ(got.next_home_guess, 0);
  EXPECT_EQ(got.last_wagers, expected.last_wagers);
  EXPECT_EQ(got.played, "Y");
  EXPECT_EQ(got.week_points, 0);
  EXPECT_EQ(got.total_guess, 45);
  EXPECT_EQ(got.season_points, 0);
  EXPECT_EQ(got.home_guess, 24);
  EXPECT_EQ(got.weeks_scored, 0);
  EXPECT_EQ(got.games_played, 0);
  EXPECT_EQ(got, expected);

  // The second visit finds the sheet as it was left.
  {
    pool::testing::DoorProcess door = start_on_pty(1);
    ASSERT_TRUE(door.reach_menu("\r", 10));
    const std::size_t from = door.screen->bytes().size();
    ASSERT_TRUE(door.answer("", "P\r"));
    ASSERT_TRUE(door.answer(kSheetPrompt, "Q\r"));
    pool::testing::ScreenModel sheet;
    const std::string& sent = door.screen->bytes();
    sheet.feed(std::string_view(sent).substr(from));
    EXPECT_EQ(sheet.text_at(6, 58, 4), "$100") << sheet.dump();
    EXPECT_EQ(sheet.text_at(6, 65, 10), "Iron Bison");
    EXPECT_EQ(sheet.text_at(7, 58, 4), "  $0");
    EXPECT_EQ(sheet.text_at(7, 65, 12), "Border Foxes");
    EXPECT_EQ(sheet.text_at(8, 58, 4), "$100");
    EXPECT_EQ(sheet.text_at(8, 65, 8), "Tie Game");
    EXPECT_EQ(sheet.text_at(9, 60, 2), "45");
    EXPECT_EQ(sheet.text_at(10, 60, 2), "24");
    ASSERT_TRUE(door.answer(pool::testing::kMenuPrompt, "Q\r"));
    ASSERT_TRUE(door.ends_with(0));
  }
  EXPECT_EQ(record_of("TEST CALLER"), expected);
  EXPECT_EQ(all_records().size(), 7u);
}

// Every character cell the door draws reads the same on a terminal with a
// light background as on a dark one: each colour is named, none is left to
// the terminal's defaults (a bare reset made white text and black
// backgrounds vanish there: the Bets column's $0, the welcome box).
TEST_F(PickingProcessTest, ScreensReadTheSameOnALightTerminal) {
  install();
  std::filesystem::copy_file(std::filesystem::path(POOL_SOURCE_DIR) / "sample" / "welcome.ansG",
                             "welcome.ansG");
  pool::testing::write_file(
      "teams.vpm",
      pool::testing::crlf_lines({"Bayou Gators", "(0-0-0)", "Iron Bison", "(0-0-0)", "Border Foxes",
                                 "(0-0-0)", "Steel Pilots", "(0-0-0)"}));
  make_node("Test Caller", 1, 1);
  pool::testing::DoorProcess door = start_on_pty(1);
  // Compares both terminals' cells with text on the screen as it stands.
  auto expect_same = [&](const char* where) {
    const std::string& sent = door.screen->bytes();
    pool::testing::ScreenModel dark(pool::testing::kDarkTerminal);
    pool::testing::ScreenModel light(pool::testing::kLightTerminal);
    dark.feed(sent);
    light.feed(sent);
    int cells = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const pool::testing::Cell d = dark.cell(row, column);
        if (d.text.empty() || d.text == " ") continue;
        ++cells;
        const pool::testing::Cell l = light.cell(row, column);
        EXPECT_EQ(l.foreground, d.foreground)
            << where << ": row " << row << ", column " << column << " \"" << d.text << "\"";
        EXPECT_EQ(l.background, d.background)
            << where << ": row " << row << ", column " << column << " \"" << d.text << "\"";
      }
    }
    EXPECT_GT(cells, 100) << where << "\n" << dark.dump();
  };
  ASSERT_TRUE(door.screen->read_until(pool::testing::kPressEnter, pool::testing::kProcessLimit));
  expect_same("the welcome screen");
  door.type("\r");
  ASSERT_TRUE(door.reach_menu("\r", 10));
  expect_same("the main menu");
  ASSERT_TRUE(door.answer("", "P\r"));
  ASSERT_TRUE(door.screen->read_until(kSheetPrompt, pool::testing::kProcessLimit));
  expect_same("the pick sheet");
  {
    pool::testing::ScreenModel light(pool::testing::kLightTerminal);
    light.feed(door.screen->bytes());
    const pool::testing::Cell zero = light.cell(6, 61);  // "$0" of game A's bet
    EXPECT_EQ(zero.text, "0") << light.dump();
    EXPECT_EQ(zero.foreground, 15);
    EXPECT_EQ(zero.background, 0);
  }
  door.type("W\r");
  ASSERT_TRUE(door.answer(kLetterPrompt, "A\r"));
  ASSERT_TRUE(door.answer(kAmountPrompt, "50\r"));
  ASSERT_TRUE(door.screen->read_until(kLetterPrompt, pool::testing::kProcessLimit));
  expect_same("the wager dialogue");
  door.type("\r");
  ASSERT_TRUE(door.answer(kSheetPrompt, "Q\r"));
  ASSERT_TRUE(door.answer("for the last game listed.", "45\r"));
  ASSERT_TRUE(door.answer("score be?", "24\r"));
  ASSERT_TRUE(door.answer(pool::testing::kMenuPrompt, "Q\r"));
  ASSERT_TRUE(door.ends_with(0));
}

// The built door on a terminal: an 11-digit answer at the sheet's "Press
// Enter" leaves nothing on the prompt's row nor on the sheet's border.
TEST_F(PickingProcessTest, ALongAnswerLeavesNothingOnTheSheet) {
  install();
  pool::testing::write_file(
      "teams.vpm", pool::testing::crlf_lines({"Bayou Gators", "(0-0-0)", "Iron Bison", "(0-0-0)"}));
  make_node("Test Caller", 1, 1);
  pool::testing::DoorProcess door = start_on_pty(1);
  ASSERT_TRUE(door.reach_menu("\r", 10));
  ASSERT_TRUE(door.answer("", "P\r"));
  ASSERT_TRUE(door.answer(kSheetPrompt, "Z\r"));
  ASSERT_TRUE(door.answer("Press Enter", "99999999999\r"));
  ASSERT_TRUE(door.answer(kSheetPrompt, "W\r"));
  ASSERT_TRUE(door.screen->read_until(kLetterPrompt, pool::testing::kProcessLimit));
  pool::testing::ScreenModel sheet;
  sheet.feed(door.screen->bytes());
  EXPECT_EQ(sheet.text_at(1, 64, 17), std::string(17, ' ')) << sheet.dump();
  EXPECT_EQ(sheet.text_at(2, 1, 3), "\u250C\u2500\u2500") << sheet.dump();
  door.type("\r");
  ASSERT_TRUE(door.answer(kSheetPrompt, "Q\r"));
  ASSERT_TRUE(door.answer("for the last game listed.", "45\r"));
  ASSERT_TRUE(door.answer("score be?", "24\r"));
  ASSERT_TRUE(door.answer(pool::testing::kMenuPrompt, "Q\r"));
  ASSERT_TRUE(door.ends_with(0));
}

TEST_F(PickingProcessTest, TwoNodesInLineModeAtOnceKeepTheirOwnAnswers) {
  install();
  pool::testing::write_file(
      "teams.vpm",
      pool::testing::crlf_lines({"Bayou Gators", "(0-0-0)", "Iron Bison", "(0-0-0)", "Border Foxes",
                                 "(0-0-0)", "Steel Pilots", "(0-0-0)", "Delta Herons", "(0-0-0)",
                                 "Orchard Bees", "(0-0-0)"}));
  std::string pool;
  for (const char* name : {"ANN ONE", "BOB TWO"}) {
    players::PlayerRecord record = players::blank_record();
    record.name = name;
    record.cash = 700;
    record.wagers[0] = 300;
    pool += players::encode_record(record);
  }
  pool::testing::write_file("pool.vpm", pool);
  pool::testing::write_file("users.vpm", pool::testing::crlf_lines({"ANN ONE", "BOB TWO"}));
  make_node("Ann One", 1, 0);
  make_node("Bob Two", 2, 0);

  pool::testing::DoorProcess one = start_on_pipes(1);
  pool::testing::DoorProcess two = start_on_pipes(2);
  for (pool::testing::DoorProcess* door : {&one, &two}) {
    ASSERT_TRUE(door->answer("Do you have an Ansi Driver Loaded?", "N\r"));
    ASSERT_TRUE(door->reach_menu("\r", 10));
    door->type("T\r");
  }
  // The answers interleave: each door asks its next game while the other
  // waits for its own.
  const char* answers_one[] = {"1\r", "2\r", "3\r", "30\r", "10\r", "\r"};
  const char* answers_two[] = {"2\r", "3\r", "1\r", "40\r", "20\r", "\r"};
  const std::string_view asked[] = {"Your pick? > ", "Your pick? > ",
                                    "Your pick? > ", "last game listed. > ",
                                    "score? ",       pool::testing::kPressEnter};
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(one.answer_after_more(asked[step], answers_one[step]));
    ASSERT_TRUE(two.answer_after_more(asked[step], answers_two[step]));
  }
  for (pool::testing::DoorProcess* door : {&one, &two}) {
    ASSERT_TRUE(door->answer(pool::testing::kMenuPrompt, "Q\r"));
    ASSERT_TRUE(door->ends_with(0));
  }
  EXPECT_NE(one.screen->bytes().find("Bayou Gators will defeat Iron Bison"), std::string::npos);
  EXPECT_NE(two.screen->bytes().find("Iron Bison will defeat Bayou Gators"), std::string::npos);

  EXPECT_EQ(pool::testing::read_file("picks1.vpm"), pool::testing::crlf_lines({"V", "H", "T"}));
  EXPECT_EQ(pool::testing::read_file("picks2.vpm"), pool::testing::crlf_lines({"H", "T", "V"}));
  struct Want {
    const char* name;
    const char* picks[3];
    std::int16_t total, home;
  };
  const Want wants[] = {{"ANN ONE", {"V", "H", "T"}, 30, 10}, {"BOB TWO", {"H", "T", "V"}, 40, 20}};
  for (const Want& want : wants) {
    SCOPED_TRACE(want.name);
    std::optional<players::PlayerRecord> record = record_of(want.name);
    ASSERT_TRUE(record);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(record->picks[k], want.picks[k]);
    for (std::size_t k = 3; k < 14; ++k) EXPECT_EQ(record->picks[k], "");
    EXPECT_EQ(record->total_guess, want.total);
    EXPECT_EQ(record->home_guess, want.home);
    EXPECT_EQ(record->played, "Y");
    EXPECT_EQ(record->cash, 700) << "line mode leaves the money alone";
    EXPECT_EQ(record->wagers[0], 300);
  }
  EXPECT_EQ(all_records().size(), 2u);
}

}  // namespace
}  // namespace pool::door::testing
