#include "maintenance/result_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "maintenance/testing/configuration_fixture.h"
#include "session/session.h"
#include "testing/door_fixture.h"

namespace pool::maintenance {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::read_file;
using pool::testing::write_file;
using ::testing::HasSubstr;

class ResultEntryTest : public pool::testing::DoorTest {
 protected:
  ResultEntryTest() {
    session.config = testing::maintenance_test_configuration();
    write_file("teams.vpm",
               crlf_lines({"Bears", "(1-0-0)", "Lions", "(0-1-0)", "JETS", "(0-1-0)", "GIANTS",
                           "(1-0-0)", "Colts", "(0-0-1)", "Rams", "(0-0-1)"}));
  }
  visit_state::Visit& visit() {
    if (!visit_) visit_.emplace(visit_state::Visit{door(), session});
    return *visit_;
  }

  session::Session session;
  WeekRunValues values;
  std::optional<visit_state::Visit> visit_;
};

TEST_F(ResultEntryTest, AnswersAreCheckedAndTheTotalTakesItsDigits) {
  caller.line("hv").line("").line("h ").line("h").line("n").line("V").line("t").keys("4x\r").line(
      "2");
  enter_results(visit(), values);
  EXPECT_EQ(read_file("results.tmp"), crlf_lines({"H", "V", "T", "4"}));
  EXPECT_EQ(values.last_game_total, 4);
  EXPECT_EQ(values.last_game_home_score, 2);
  const std::string& sent = caller.output();
  EXPECT_EQ(count_of(sent, "Not acceptable, enter H V or T."), 4u);
  EXPECT_EQ(count_of(sent, "Bears at Lions "), 4u);  // asked again after HV, Enter, "H "
  EXPECT_EQ(count_of(sent, "JETS at GIANTS "), 2u);  // a typed N is asked again too
  EXPECT_THAT(screen().dump(), HasSubstr("Lions  Defeated  Bears"));
  EXPECT_THAT(screen().dump(), HasSubstr("JETS  Defeated  GIANTS"));
  EXPECT_THAT(screen().dump(), HasSubstr("Colts  and  Rams  Tied!"));
  EXPECT_THAT(screen().dump(),
              HasSubstr("Total points for the last game was 4 and the home team scored 2."));
}

// A home score above the total is refused and both figures are asked again
// (nothing typed is 0); a home score up to the total is taken at once.
TEST_F(ResultEntryTest, AHomeScoreAboveTheTotalAsksBothFiguresAgain) {
  struct Row {
    const char* last;                  // the last game's letter, agreeing with the figures taken
    std::vector<const char*> figures;  // total, home, and again while refused
    std::size_t refusals;
    std::int16_t total, home;  // what is taken in the end
  };
  const Row rows[] = {
      {"H", {"30", "45", "45", "30"}, 1, 45, 30},
      {"V", {"", "21", "3", "4", "50", "21"}, 2, 50, 21},
      {"H", {"30", "30"}, 0, 30, 30},
      {"V", {"30", "9x"}, 0, 30, 9},
      {"T", {"", ""}, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.figures[0]) + "/" + row.figures[1]);
    const std::size_t before = caller.output().size();
    caller.line("h").line("v").line(row.last);
    for (const char* figure : row.figures) caller.line(figure);
    enter_results(visit(), values);
    const std::string sent = caller.output().substr(before);
    EXPECT_EQ(values.last_game_total, row.total);
    EXPECT_EQ(values.last_game_home_score, row.home);
    EXPECT_EQ(read_file("results.tmp"),
              crlf_lines({"H", "V", row.last, std::to_string(row.total)}));
    EXPECT_EQ(count_of(sent, "Not acceptable, the home team can not score more than the total."),
              row.refusals);
    EXPECT_EQ(count_of(sent, "Total number of points for the last game listed? "),
              row.refusals + 1);
  }
}

// The last game's letter against its two figures (home score against the
// rest of the total): a letter they contradict is refused, naming both, and
// the letter and both figures are asked again; a figure left empty is not
// compared.
TEST_F(ResultEntryTest, TheLastGamesLetterMustAgreeWithItsScores) {
  struct Row {
    std::vector<const char*> typed;     // letter, total, home; again while refused
    std::vector<const char*> refusals;  // what each refusal says of letter and scores
    std::string last;                   // the letter taken in the end
    std::int16_t total, home;
  };
  const Row rows[] = {
      {{"H", "30", "20"}, {}, "H", 30, 20},
      {{"V", "31", "15"}, {}, "V", 31, 15},
      {{"T", "44", "22"}, {}, "T", 44, 22},
      {{"T", "0", "0"}, {}, "T", 0, 0},
      {{"H", "", ""}, {}, "H", 0, 0},
      {{"V", "30", ""}, {}, "V", 30, 0},
      {{"H", "", "0"}, {}, "H", 0, 0},
      {{"H", "30", "10", "V", "30", "10"}, {"entered as H but its scores (10 of 30"}, "V", 30, 10},
      {{"H", "30", "10", "H", "30", "20"}, {"make it V."}, "H", 30, 20},
      {{"V", "44", "22", "T", "44", "22"}, {"entered as V but its scores (22 of 44"}, "T", 44, 22},
      {{"T", "9", "5", "x", "H", "9", "5"}, {"(5 of 9 for the home team) make it H."}, "H", 9, 5},
      {{"H", "0", "0", "T", "0", "0"}, {"make it T."}, "T", 0, 0},
      {{"H", "30", "10", "V", "30", "20", "V", "30", "10"},
       {"entered as H but its scores (10 of 30", "entered as V but its scores (20 of 30"},
       "V",
       30,
       10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.typed[0]) + " " + row.typed[1] + "/" + row.typed[2]);
    const std::size_t before = caller.output().size();
    caller.line("h").line("v");
    for (const char* typed : row.typed) caller.line(typed);
    enter_results(visit(), values);
    const std::string sent = caller.output().substr(before);
    EXPECT_EQ(read_file("results.tmp"),
              crlf_lines({"H", "V", row.last, std::to_string(row.total)}));
    EXPECT_EQ(values.last_game_total, row.total);
    EXPECT_EQ(values.last_game_home_score, row.home);
    EXPECT_EQ(count_of(sent, "Not acceptable, the last game is entered as "), row.refusals.size());
    for (const char* refusal : row.refusals) EXPECT_THAT(sent, HasSubstr(refusal));
    EXPECT_EQ(count_of(sent, "Total number of points for the last game listed? "),
              row.refusals.size() + 1);
    EXPECT_EQ(count_of(sent, "Bears at Lions "), 1u) << "only the last game is asked again";
    EXPECT_THAT(screen().dump(),
                HasSubstr("Total points for the last game was " + std::to_string(row.total) +
                          " and the home team scored " + std::to_string(row.home) + "."));
  }
}

// A hang-up after the refusal of the last game's letter asks nothing
// more: the figures typed stay, the menu sees the visit over.
TEST_F(ResultEntryTest, AHangUpAfterAContradictedLetterAsksNothingMore) {
  caller.line("h").line("v").line("H").line("30").line("10").hang_up();
  enter_results(visit(), values);
  EXPECT_TRUE(door().session_over());
  const std::string& sent = caller.output();
  EXPECT_EQ(count_of(sent, "the last game is entered as H but its scores"), 1u);
  EXPECT_EQ(count_of(sent, "Colts at Rams "), 2u);
  EXPECT_EQ(count_of(sent, "Total number of points for the last game listed? "), 1u);
  EXPECT_EQ(values.last_game_total, 30);
  EXPECT_EQ(values.last_game_home_score, 10);
}

// A hang-up once the home score is asked takes what is at hand: nothing is
// asked again.
TEST_F(ResultEntryTest, AHangUpAtTheHomeScoreAsksNothingAgain) {
  caller.line("h").line("v").line("T").line("45").hang_up();
  enter_results(visit(), values);
  EXPECT_TRUE(door().session_over());
  EXPECT_EQ(count_of(caller.output(), "Total number of points for the last game listed? "), 1u);
  EXPECT_EQ(read_file("results.tmp"), crlf_lines({"H", "V", "T", "45"}));
}

TEST_F(ResultEntryTest, NamesAreCutTo14AndEmptyFiguresAreZero) {
  write_file("teams.vpm", crlf_lines({"ABCDEFGHIJKLMNOP", "(0-0-0)", "Home", "(0-0-0)"}));
  caller.line("V").line("").line("");
  enter_results(visit(), values);
  EXPECT_THAT(caller.output(), HasSubstr("ABCDEFGHIJKLMN at Home "));
  EXPECT_EQ(count_of(caller.output(), "ABCDEFGHIJKLMNO"), 0u);
  EXPECT_EQ(read_file("results.tmp"), crlf_lines({"V", "0"}));
  EXPECT_EQ(values.last_game_home_score, 0);
}

TEST_F(ResultEntryTest, AHangUpWritesTheAnswersAtHandWithoutAsking) {
  // The one answer settles the first game. The second is prompted once, and both open games are
  // written as N with a total of 0.
  caller.line("h").hang_up();
  enter_results(visit(), values);
  EXPECT_TRUE(door().session_over());
  EXPECT_EQ(read_file("results.tmp"), crlf_lines({"H", "N", "N", "0"}));
  EXPECT_EQ(count_of(caller.output(), "JETS at GIANTS "), 1u);
}

TEST_F(ResultEntryTest, ConfirmationLeavesTheAnswer) {
  caller.line("y");
  EXPECT_EQ(confirm_results(visit()), "Y");
  EXPECT_THAT(caller.output(), HasSubstr("Recheck your entrys. Last chance!!! "));
}

}  // namespace
}  // namespace pool::maintenance
