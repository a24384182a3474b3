#include "picking/line_mode_picking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "picking/pick_sentence.h"
#include "picking/testing/sheet_fixture.h"
#include "picking/work_file_names.h"
#include "visit_state/testing/visit_fixture.h"

namespace pool::picking {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::plain_text;
using pool::testing::read_file;
using pool::testing::write_file;

class LineModePickingTest : public pool::visit_state::testing::VisitFixture {
 protected:
  void SetUp() override {
    testing::write_teams(testing::test_games(3));
    visit();
    record().picks.fill("H");
    record().wagers[0] = 40;
    record().cash = 960;
    record().total_guess = 12;
    record().home_guess = 5;
  }
  void run() { run_line_mode_picking(visit()); }
};

TEST_F(LineModePickingTest, OneTwoThreeGiveVisitorHomeAndTie) {
  caller.line("1").line("2").line("3").line("4x").line("21").line("");
  const players::PlayerRecord before = record();
  run();

  const players::PlayerRecord& after = record();
  EXPECT_EQ(after.picks[0], "V");
  EXPECT_EQ(after.picks[1], "H");
  EXPECT_EQ(after.picks[2], "T");
  for (std::size_t i = 3; i < 14; ++i) EXPECT_EQ(after.picks[i], "") << i;
  EXPECT_EQ(after.total_guess, 4);
  EXPECT_EQ(after.home_guess, 21);
  EXPECT_EQ(after.played, "Y");
  EXPECT_EQ(after.wagers, before.wagers);
  EXPECT_EQ(after.cash, before.cash);
  EXPECT_EQ(caller.keys_left(), 0u);

  EXPECT_EQ(read_file("picks1.vpm"), crlf_lines({"V", "H", "T"}));
  EXPECT_EQ(read_file("select1.vpm"),
            crlf_lines({"$GREEN$Bayou Gators$YELLOW$ will defeat $RED$Iron Bison",
                        "$GREEN$Steel Pilots$YELLOW$ will defeat $RED$Border Foxes",
                        "$WHITE$Delta Herons and Orchard Bees will tie"}));
  const std::string seen = plain_text(caller.output());
  for (const char* line :
       {"Enter 1 for Visitor, 2 for Home, 3 for Tie game or Q to Quit\r\n",
        "(1) Bayou Gators  at  (2) Iron Bison   Your pick? > 1\r\n",
        "Enter Total Points scored in the last game listed. > 4x",
        "How many points will the Home Team score? 21", "Here are your picks for this week.\r\n",
        "Bayou Gators will defeat Iron Bison\r\n", "Steel Pilots will defeat Border Foxes\r\n",
        "Delta Herons and Orchard Bees will tie\r\n", "Total Points for last game is > 4\r\n",
        "The Home Team's score will be > 21\r\n",
        "You can change your picks anytime before the Deadline!\r\n",
        "Press (Enter) to continue:"}) {
    EXPECT_NE(seen.find(line), std::string::npos) << line << "\n" << seen;
  }
  // The finished picks are in pool.vpm at once, not only at the visit's end.
  ASSERT_TRUE(stored_record());
  EXPECT_EQ(*stored_record(), after);
}

// A run on another node scored the record while the caller was picking:
// the finished picks belong to a closed week, so the scored record stays on
// file and becomes the visit's, and the caller is told.
TEST_F(LineModePickingTest, PicksFinishedAfterARunElsewhereAreNotCountedAndTheCallerIsTold) {
  visit().caller.as_stored = record();
  players::PlayerRecord scored = record();
  scored.weeks_scored = 1;
  scored.last_picks = scored.picks;
  scored.cash = 1150;
  write_file("pool.vpm", players::encode_record(scored));
  caller.line("1").line("2").line("3").line("4").line("21").line("").line("");
  run();
  EXPECT_EQ(stored_record(), scored);
  EXPECT_EQ(record(), scored);
  const std::string seen = plain_text(caller.output());
  EXPECT_NE(seen.find("This week was processed on another node meanwhile.\r\n"
                      "The picks and wagers you made since then were not counted."),
            std::string::npos)
      << seen;
  EXPECT_EQ(caller.keys_left(), 0u) << "the caller read it and pressed Enter";
}

TEST_F(LineModePickingTest, QAtTheSecondGameChangesNothing) {
  caller.line("3").line("q").line("1");
  const players::PlayerRecord before = record();
  run();
  EXPECT_EQ(record(), before);
  EXPECT_EQ(caller.keys_left(), 2u) << "back at once";
  const std::string seen = plain_text(caller.output());
  EXPECT_EQ(seen.find("Total Points"), std::string::npos);
  EXPECT_EQ(seen.find("Press (Enter)"), std::string::npos);
  EXPECT_EQ(read_file("picks1.vpm"), crlf_lines({"T"}));
}

TEST_F(LineModePickingTest, AnyOtherAnswerAsksTheSameGameAgain) {
  caller.line("4").line("").line("1 ").line("2").line("1").line("3").line("").line("").line("");
  run();
  const std::string seen = plain_text(caller.output());
  EXPECT_EQ(count_of(seen, "(1) Bayou Gators  at  (2) Iron Bison"), 4u);
  EXPECT_EQ(count_of(seen, "(1) Border Foxes  at  (2) Steel Pilots"), 1u);
  EXPECT_EQ(read_file("picks1.vpm"), crlf_lines({"H", "V", "T"}));
  EXPECT_EQ(record().picks[0], "H");
  EXPECT_EQ(record().picks[1], "V");
  EXPECT_EQ(record().total_guess, 0);
}

TEST_F(LineModePickingTest, AHangUpBeforeTheEndKeepsThePicksOfBefore) {
  caller.line("1").line("1").line("1").keys("3");
  const players::PlayerRecord before = record();
  run();
  EXPECT_EQ(record(), before);
}

TEST_F(LineModePickingTest, LockedOrSeasonOverTouchesNoFile) {
  struct Row {
    const char* name;
    const char* lock_state;
    const char* lock_time;
    const char* stamp;
    const char* message;
  };
  const Row rows[] = {
      {"locked", "LOCKED", "99123113", "26122212",
       "Sorry, picking is disabled while the games are in progress.\r\n\r\n"
       "The door will be available for next week after the final Game.\r\n"},
      {"deadline passed at entry", "UNLOCKED", "26122212", "26122212",
       "Sorry, picking is disabled while the games are in progress."},
      {"season over", "UNLOCKED", "00000000", "26122212",
       "The season is over! Here are the final results...\r\n"},
  };
  write_file("scores.bul", crlf_lines({"FINAL SCORES TABLE"}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session.config.lock_state = row.lock_state;
    session.config.lock_time = row.lock_time;
    session.config.visit_stamp = row.stamp;
    caller.line("1");
    const players::PlayerRecord before = record();
    run();
    const std::string seen = plain_text(caller.take_new_output());
    EXPECT_NE(seen.find(row.message), std::string::npos) << seen;
    EXPECT_EQ(seen.find("FINAL SCORES") != std::string::npos,
              std::string(row.name) == "season over");
    EXPECT_NE(seen.find("Press (Enter) to continue:"), std::string::npos);
    EXPECT_EQ(seen.find("Your pick?"), std::string::npos);
    EXPECT_EQ(record(), before);
    EXPECT_FALSE(std::filesystem::exists("picks1.vpm"));
    EXPECT_FALSE(std::filesystem::exists("select1.vpm"));
  }
}

TEST(WorkFileNames, CarryTheNode) {
  EXPECT_EQ(picks_work_file(1), "picks1.vpm");
  EXPECT_EQ(select_work_file(12), "select12.vpm");
  EXPECT_EQ(next_work_file(3), "next3.vpm");
}

TEST(PickSentence, OnlyForVHAndT) {
  EXPECT_EQ(pick_sentence("V", "A", "B"), "$GREEN$A$YELLOW$ will defeat $RED$B");
  EXPECT_EQ(pick_sentence("H", "A", "B"), "$GREEN$B$YELLOW$ will defeat $RED$A");
  EXPECT_EQ(pick_sentence("T", "A", "B"), "$WHITE$A and B will tie");
  EXPECT_FALSE(pick_sentence(" ", "A", "B"));
  EXPECT_FALSE(pick_sentence("", "A", "B"));
}

}  // namespace
}  // namespace pool::picking
