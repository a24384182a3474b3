#include "standings/last_week.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "players/player_record.h"
#include "session/session.h"
#include "testing/door_fixture.h"

namespace pool::standings {
namespace {

using pool::testing::crlf_lines;
using pool::testing::exit_code_of;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kPressEnter = "Press (Enter) to continue:";

class LastWeekTest : public pool::testing::DoorTest {
 protected:
  visit_state::Visit& visit() {
    if (!visit_) {
      visit_.emplace(visit_state::Visit{door(), session});
      visit_->caller.record = players::blank_record();
      visit_->caller.record.name = "TEST CALLER";
    }
    return *visit_;
  }

  // A scored week: lastweek.vpm, results.vpm with the total, last.vpm with
  // its sentences and closing empty line, points.vpm.
  void write_week(const std::vector<std::string>& results, std::string_view total,
                  const std::vector<std::string>& sentences, std::string_view points) {
    write_file("lastweek.vpm", crlf_lines({"SOMEONE", "9"}));
    std::string results_text;
    for (const std::string& r : results) results_text += r + "\r\n";
    write_file("results.vpm", results_text + std::string(total) + "\r\n");
    std::string sentences_text;
    for (const std::string& s : sentences) sentences_text += s + "\r\n";
    write_file("last.vpm", sentences_text + "\r\n");
    write_file("points.vpm", std::string(points) + "\r\n");
  }

  session::Session session;

 private:
  std::optional<visit_state::Visit> visit_;
};

std::string sentence(char game) {
  return std::string("@X0AHOME ") + game + " @X0E defeated @X0C VISITOR " + game + " @X0E at home";
}

TEST_F(LastWeekTest, TenGameWeekShowsTenLinesThenTheTotalAndTheMoney) {
  std::vector<std::string> results;
  std::vector<std::string> sentences;
  for (char game = 'A'; game <= 'J'; ++game) {
    results.push_back(game == 'B' ? "V" : game == 'C' ? "T" : "H");
    sentences.push_back(sentence(game));
  }
  write_week(results, "45", sentences, "  @X0EThe last game's total was @X0C45@X0E points.");
  players::PlayerRecord& me = visit().caller.record;
  for (int k = 0; k < 10; ++k) {
    me.last_picks[static_cast<std::size_t>(k)] = "H";
    me.last_wagers[static_cast<std::size_t>(k)] = 10 * (k + 1);
  }
  me.last_picks[3] = " ";
  me.week_won = 350;
  me.week_lost = 20;
  me.cash = 1330;
  caller.keys("\r");
  show_last_week(visit());

  pool::testing::ScreenModel& shown = screen();
  EXPECT_EQ(shown.row_text(1), "    Results from last week's games...");
  EXPECT_EQ(shown.row_text(2), "");
  EXPECT_EQ(shown.row_text(3), "HOME A  defeated  VISITOR A  at home You WON   $10");
  EXPECT_EQ(shown.row_text(4), "HOME B  defeated  VISITOR B  at home You LOST  $20");
  EXPECT_EQ(shown.row_text(5), "HOME C  defeated  VISITOR C  at home You LOST  $30");
  EXPECT_EQ(shown.row_text(6), "HOME D  defeated  VISITOR D  at home You did not play!");
  EXPECT_EQ(shown.row_text(12), "HOME J  defeated  VISITOR J  at home You WON   $100");
  // The total line and the three lines past the end of results.vpm show
  // nothing: exactly ten game lines.
  EXPECT_EQ(shown.row_text(13), "");
  EXPECT_EQ(shown.row_text(14), "  The last game's total was 45 points.");
  EXPECT_EQ(shown.row_text(15), "");
  EXPECT_EQ(shown.row_text(16), "You won $350 and lost $20.  You have $1330 available to wager.");
  EXPECT_EQ(pool::testing::count_of(caller.output(), " at home"), 10u);
  EXPECT_THAT(caller.output(), HasSubstr(kPressEnter));
  // Colours: WON in bright green, LOST in bright red, amounts bright white.
  EXPECT_EQ(shown.cell(3, 42).foreground, 10);
  EXPECT_EQ(shown.cell(4, 42).foreground, 12);
  EXPECT_EQ(shown.cell(4, 48).foreground, 15);
  EXPECT_EQ(shown.cell(6, 42).foreground, 11);
}

TEST_F(LastWeekTest, GameLineFollowsPickResultAndWager) {
  struct Row {
    const char* result;
    const char* pick;
    std::int32_t wager;
    const char* shown;  // "" for no output at all
  } const rows[] = {
      {"H", "H", 90, "Game. You WON   $90\r\n"},    // a $100 win stored net of the $10 charge
      {"V", "V", 10, "Game. You WON   $10\r\n"},    // no charge at $10
      {"H", "V", 100, "Game. You LOST  $100\r\n"},  // a loss keeps the whole wager
      {"T", "H", 0, "Game. You LOST  $0\r\n"},
      {"T", " ", 50, "Game. You did not play!\r\n"},
      {"H", "", 50, "Game. You did not play!\r\n"},
      {"", "H", 50, ""},   // past the end of results.vpm
      {"4", "H", 50, ""},  // the total line
      {"0", " ", 0, ""},
  };
  services::DoorSettings plain = pool::testing::test_settings();
  plain.caller.graphics = false;
  make_door(plain);
  for (const Row& row : rows) {
    caller.take_new_output();
    show_game_result(door(), row.result, "Game.", row.pick, row.wager);
    EXPECT_EQ(caller.take_new_output(), row.shown)
        << "result '" << row.result << "' pick '" << row.pick << "' wager " << row.wager;
  }
}

TEST_F(LastWeekTest, CallerEnrolledAfterTheRunDidNotPlayAnyGame) {
  write_week({"H", "V", "T"}, "31", {sentence('A'), sentence('B'), sentence('C')},
             "  @X0EThe total was 31.");
  caller.keys("\r");
  show_last_week(visit());
  EXPECT_EQ(pool::testing::count_of(caller.output(), "You did not play!"), 3u);
  EXPECT_EQ(screen().row_text(9), "You won $0 and lost $0.  You have $1000 available to wager.");
}

TEST_F(LastWeekTest, RightAfterTheSeasonResetNoGamesAreListed) {
  write_file("lastweek.vpm", "");
  write_file("results.vpm", "");
  write_file("last.vpm", "");
  write_file("points.vpm", "    @X0CNo Games Scheduled!\r\n");
  caller.keys("\r");
  show_last_week(visit());
  EXPECT_EQ(screen().row_text(3), "");
  EXPECT_EQ(screen().row_text(4), "    No Games Scheduled!");
  EXPECT_THAT(caller.output(), Not(HasSubstr("You did not play")));
}

TEST_F(LastWeekTest, BeforeTheFirstRunOnlyTheNoticeWithoutAPause) {
  // Nothing else is opened: the missing files are not fatal.
  show_last_week(visit());
  EXPECT_EQ(screen().row_text(1), "No results the 1st week.");
  EXPECT_THAT(caller.output(), Not(HasSubstr(kPressEnter)));
}

TEST_F(LastWeekTest, MissingWeekFileIsFatal) {
  write_week({"H"}, "20", {sentence('A')}, "points");
  std::filesystem::remove("last.vpm");
  EXPECT_EQ(exit_code_of([&] { show_last_week(visit()); }), 99);
  EXPECT_THAT(console.str(), HasSubstr("last.vpm"));
}

}  // namespace
}  // namespace pool::standings
