#include "picking/pick_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "picking/cycle_pick.h"
#include "picking/testing/sheet_fixture.h"
#include "session/configuration.h"
#include "visit_state/testing/visit_fixture.h"

namespace pool::picking {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::plain_text;
using pool::testing::read_file;
using pool::testing::write_file;
using testing::expect_on_sheet;
using testing::ExpectedRow;
using testing::repeat;
using testing::screen_at;
using testing::test_games;
using testing::TestGame;

const std::string kBar = "│";
constexpr std::string_view kPromptEnd = "uit >";  // the command prompt's last letters

class PickSheetTest : public pool::visit_state::testing::VisitFixture {
 protected:
  void week_of(int games) {
    games_ = test_games(games);
    testing::write_teams(games_);
    session.config.games_this_week = static_cast<std::int16_t>(games);
    visit();
  }
  void run() { run_pick_sheet(visit()); }
  // The screen at the n-th command prompt.
  std::unique_ptr<pool::testing::ScreenModel> at_prompt(int n) const {
    return screen_at(caller.output(), kPromptEnd, n);
  }

  // The game line as the layout places it.
  std::string game_row(int position, const TestGame& game, const std::string& bet,
                       const std::string& pick, const char* at = " at ") const {
    return ExpectedRow()
        .at(1, kBar)
        .at(5, std::string(1, static_cast<char>('A' + position - 1)))
        .at(8, game.visitor)
        .at(22, game.visitor_record)
        .at(30, at)
        .at(34, game.home)
        .at(48, game.home_record)
        .at(57, kBar)
        .at(58, bet)
        .at(62, kBar)
        .at(65, pick)
        .at(79, kBar)
        .text();
  }

  std::vector<TestGame> games_;
};

std::string border(const char* left, const char* tee, const char* right) {
  return std::string(left) + repeat("─", 55) + tee + repeat("─", 4) + tee + repeat("─", 16) + right;
}

void expect_frame(const pool::testing::ScreenModel& m, int games, const std::string& title) {
  const int total_row = 6 + games;
  EXPECT_EQ(m.row_text(2), border("┌", "┬", "┐"));
  EXPECT_EQ(m.row_text(3), ExpectedRow()
                               .at(1, kBar)
                               .at(12, title)
                               .at(57, kBar + "Bets" + kBar + "   Your Picks   " + kBar)
                               .text());
  EXPECT_EQ(m.row_text(4), ExpectedRow().at(1, kBar).at(57, kBar).at(62, kBar).at(79, kBar).text());
  EXPECT_EQ(m.row_text(5), ExpectedRow()
                               .at(1, kBar)
                               .at(23, "W-L-T")
                               .at(49, "W-L-T")
                               .at(57, kBar)
                               .at(62, kBar)
                               .at(79, kBar)
                               .text());
  EXPECT_EQ(
      m.text_at(total_row, 1, 57),
      kBar + "   T  Tie Breaker Points for the last game listed." + std::string(5, ' ') + kBar);
  EXPECT_EQ(m.text_at(total_row, 62, 18), kBar + "  Last Game Pts " + kBar);
  EXPECT_EQ(m.text_at(total_row + 1, 1, 57),
            kBar + "   W  Wager with the Bookie." + std::string(27, ' ') + kBar);
  EXPECT_EQ(m.text_at(total_row + 1, 62, 18), kBar + "  Home Team Pts " + kBar);
  EXPECT_EQ(m.row_text(total_row + 2), border("└", "┴", "┘"));
  // Colours: the frame yellow, the title bright red, the headings.
  EXPECT_EQ(m.cell(2, 1).foreground, 14);
  EXPECT_EQ(m.cell(3, 12).foreground, 12);
  EXPECT_EQ(m.cell(3, 58).foreground, 15);  // Bets
  EXPECT_EQ(m.cell(3, 66).foreground, 10);  // Your Picks
  EXPECT_EQ(m.cell(5, 23).foreground, 15);  // W-L-T
  EXPECT_EQ(m.cell(total_row, 5).foreground, 13);
  EXPECT_EQ(m.cell(total_row, 8).foreground, 11);
  EXPECT_EQ(m.cell(total_row, 65).foreground, 11);
  EXPECT_EQ(m.cell(total_row + 1, 8).foreground, 15);
}

TEST_F(PickSheetTest, ThreeGameWeekStandsWhereTheLayoutPutsIt) {
  week_of(3);
  record().picks[0] = "H";
  record().picks[1] = "V";
  record().picks[2] = "T";
  record().wagers[0] = 0;
  record().wagers[1] = 50;
  record().wagers[2] = 500;
  record().cash = 450;
  record().total_guess = 24;
  record().home_guess = 7;
  run();

  auto model = at_prompt(1);
  const pool::testing::ScreenModel& m = *model;
  expect_frame(m, 3, "Pro Football Games Week 1");
  EXPECT_EQ(m.row_text(6), game_row(1, games_[0], "  $0", games_[0].home));
  EXPECT_EQ(m.row_text(7), game_row(2, games_[1], " $50", games_[1].visitor));
  EXPECT_EQ(m.row_text(8), game_row(3, games_[2], "$500", "Tie Game"));
  // Colours of a game line.
  expect_on_sheet(m, 6, 5, "A", 13);
  expect_on_sheet(m, 6, 8, games_[0].visitor, 10);
  expect_on_sheet(m, 6, 22, games_[0].visitor_record, 12);
  expect_on_sheet(m, 6, 31, "at", 14);
  expect_on_sheet(m, 6, 34, games_[0].home, 9);
  expect_on_sheet(m, 6, 48, games_[0].home_record, 12);
  expect_on_sheet(m, 6, 60, "$0", 15);
  expect_on_sheet(m, 6, 65, games_[0].home, 9);
  expect_on_sheet(m, 7, 65, games_[1].visitor, 10);
  expect_on_sheet(m, 8, 65, "Tie Game", 15);
  // Tie-breakers: two digits from column 60, one digit in column 61.
  expect_on_sheet(m, 9, 60, "24", 10);
  expect_on_sheet(m, 10, 61, "7", 10);
  EXPECT_EQ(m.text_at(10, 60, 1), " ");
  // The prompt: ">" in column 63, the input at 64.
  EXPECT_EQ(m.text_at(1, 21, 43), "Select (Game Letter) (T)ie (W)ager (Q)uit >");
  EXPECT_EQ(m.cursor_row(), 1);
  EXPECT_EQ(m.cursor_column(), 64);
  EXPECT_EQ(record().played, "Y");
}

TEST_F(PickSheetTest, FourteenGameWeekFillsRowsSixToTwentyTwo) {
  week_of(14);
  record().total_guess = 5;
  record().home_guess = 31;
  for (std::size_t i = 0; i < 14; ++i) record().wagers[i] = static_cast<std::int32_t>(i * 40);
  run();

  auto model = at_prompt(1);
  const pool::testing::ScreenModel& m = *model;
  expect_frame(m, 14, "Pro Football Games Week 1");
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE(k);
    const std::int32_t wager = (k - 1) * 40;
    std::string bet = "$" + std::to_string(wager);
    bet = std::string(4 - std::min<std::size_t>(4, bet.size()), ' ') + bet;
    EXPECT_EQ(m.row_text(5 + k), game_row(k, games_[static_cast<std::size_t>(k - 1)], bet,
                                          games_[static_cast<std::size_t>(k - 1)].home));
  }
  expect_on_sheet(m, 20, 61, "5", 10);
  expect_on_sheet(m, 21, 60, "31", 10);
}

TEST_F(PickSheetTest, ChampionshipWeekHasItsTitleAndVs) {
  week_of(1);
  record().total_guess = 30;
  run();
  auto model = at_prompt(1);
  expect_frame(*model, 1, "Championship Playoff Game");
  EXPECT_EQ(model->row_text(6), game_row(1, games_[0], "  $0", games_[0].home, " Vs "));
}

// A warning of the door while the caller types at the sheet's prompt goes on
// the bottom row: the frame stays whole and the keys echo on at the prompt.
TEST_F(PickSheetTest, AWarningLeavesTheSheetAndThePromptWhereTheyWere) {
  week_of(3);
  record().total_guess = 24;
  door().set_full_screen(true);
  caller.keys("A").idle(250).keys("B\r");
  run();
  const std::string& sent = caller.output();
  const std::string warning = "Are you still there?  Press a key, or the door will end shortly.";
  const std::size_t warned = sent.find(warning);
  ASSERT_NE(warned, std::string::npos);
  const std::size_t second_key = sent.find('B', warned + warning.size());
  ASSERT_NE(second_key, std::string::npos);
  pool::testing::ScreenModel m;
  m.feed(std::string_view(sent).substr(0, second_key + 1));
  expect_frame(m, 3, "Pro Football Games Week 1");
  EXPECT_EQ(m.text_at(1, 21, 45), "Select (Game Letter) (T)ie (W)ager (Q)uit >AB");
  EXPECT_EQ(m.cursor_row(), 1);
  EXPECT_EQ(m.cursor_column(), 66);
  EXPECT_EQ(m.row_text(25), warning);
  EXPECT_EQ(m.row_text(6), game_row(1, games_[0], "  $0", games_[0].home));
  // The answer was taken as typed; the sheet is still whole at the next prompt.
  expect_frame(*at_prompt(2), 3, "Pro Football Games Week 1");
}

TEST(CyclePick, EveryInput) {
  struct Row {
    const char* pick;
    const char* next;
  };
  const Row rows[] = {{" ", "H"}, {"H", "V"}, {"V", "T"}, {"T", "H"},
                      {"", ""},   {"A", "A"}, {"h", "h"}, {"HV", "HV"}};
  for (const Row& row : rows) EXPECT_EQ(cycle_pick(row.pick), row.next) << "'" << row.pick << "'";
}

TEST_F(PickSheetTest, ALetterTypedThreeTimesCyclesItsGame) {
  week_of(3);
  record().total_guess = 24;
  caller.line("C").line("c").line("C");
  run();
  const char* expected[] = {"V", "T", "H"};
  const std::string shown[] = {games_[2].visitor, "Tie Game", games_[2].home};
  const int colours[] = {10, 15, 9};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(expected[n]);
    auto model = at_prompt(n + 2);
    EXPECT_EQ(model->text_at(8, 63, 16), "  " + shown[n] + std::string(14 - shown[n].size(), ' '));
    expect_on_sheet(*model, 8, 65, shown[n], colours[n]);
  }
  EXPECT_EQ(record().picks[2], "H");
  EXPECT_EQ(record().picks[0], "H");
  EXPECT_EQ(record().picks[1], "H");
}

TEST_F(PickSheetTest, BeyondTheWeeksGamesKChangesNothingAndNLeaves) {
  week_of(10);
  caller.line("K").line("N").line("A");
  run();
  EXPECT_EQ(count_of(caller.output(), kPromptEnd), 2u);
  EXPECT_EQ(caller.keys_left(), 2u) << "N left the sheet at once";
  EXPECT_EQ(plain_text(caller.output()).find("Enter Total Point's"), std::string::npos)
      << "no tie-breaker questions after N";
  for (const std::string& pick : record().picks) EXPECT_EQ(pick, "H");
}

TEST_F(PickSheetTest, QuitAsksTheTieBreakersOnlyWhileNoneWasGiven) {
  struct Row {
    const char* name;
    std::int16_t total_before;
    const char* keys;
    std::int16_t total_after, home_after;
    bool asked;
  };
  const Row rows[] = {
      {"both answered", 0, "Q\r41\r17\r", 41, 17, true},
      {"empty answers keep the old values", 0, "Q\r\r\r", 0, 9, true},
      {"an empty command is Q", 0, "\r33\r\r", 33, 9, true},
      {"a total already given", 24, "Q\r", 24, 9, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    week_of(3);
    record().total_guess = row.total_before;
    record().home_guess = 9;
    caller.take_new_output();
    caller.keys(row.keys);
    run();
    EXPECT_EQ(record().total_guess, row.total_after);
    EXPECT_EQ(record().home_guess, row.home_after);
    EXPECT_EQ(caller.keys_left(), 0u);
    const std::string seen = plain_text(caller.take_new_output());
    EXPECT_EQ(seen.find("Enter Total Point's for the last game listed.  >") != std::string::npos,
              row.asked);
    EXPECT_EQ(seen.find("What will the Home Team's score be?") != std::string::npos, row.asked);
  }
}

TEST_F(PickSheetTest, TieBreakersAreTypedAndDrawnInTheirColumns) {
  week_of(3);
  record().total_guess = 8;
  record().home_guess = 12;
  caller.line("T").line("").line("").line("T").line("24").line("3x");
  run();
  auto first = at_prompt(2);
  expect_on_sheet(*first, 9, 61, "0", 10);
  EXPECT_EQ(first->text_at(9, 59, 3), "  0");
  expect_on_sheet(*first, 10, 61, "0", 10);
  auto second = at_prompt(3);
  expect_on_sheet(*second, 9, 60, "24", 10);
  expect_on_sheet(*second, 10, 61, "3", 10);
  EXPECT_EQ(second->text_at(1, 1, 63).find("Tie Breaker"), std::string::npos)
      << "the prompt is back on row 1";
  EXPECT_EQ(record().total_guess, 24);
  EXPECT_EQ(record().home_guess, 3);
  EXPECT_EQ(count_of(plain_text(caller.output()),
                     "Tie Breaker  -  Enter Total Point's scored in the last game.  >"),
            2u);
}

// A hung-up visit stays over, so each case is a visit of its own.
TEST_F(PickSheetTest, AHangUpAtTheTotalKeepsBothTieBreakers) {
  week_of(3);
  record().total_guess = 8;
  record().home_guess = 12;
  caller.keys("T\r").idle(1).hang_up();
  run();
  EXPECT_EQ(record().total_guess, 8);
  EXPECT_EQ(record().home_guess, 12);
}

TEST_F(PickSheetTest, AHangUpAtTheHomeScoreKeepsTheOldHomeScore) {
  week_of(3);
  record().total_guess = 8;
  record().home_guess = 12;
  caller.keys("T\r24\r").idle(1).hang_up();
  run();
  EXPECT_EQ(record().total_guess, 24);
  EXPECT_EQ(record().home_guess, 12);
}

TEST_F(PickSheetTest, AnUnknownCommandShowsInvalidSelectionAndWaits) {
  week_of(3);
  record().total_guess = 8;
  caller.line("Z").line("whatever").line("A");
  run();
  auto model = screen_at(caller.output(), "Press Enter ", 1);
  const std::string invalid =
      "Invalid Selection!  Game Letter, (W)ager, (T)ie or (Q)uit     Press Enter ";
  EXPECT_EQ(model->text_at(1, 1, static_cast<int>(invalid.size())), invalid);
  EXPECT_EQ(model->cell(1, 1).foreground, 12);
  EXPECT_EQ(count_of(caller.output(), kPromptEnd), 3u) << "the prompt came again";
  EXPECT_EQ(record().picks[0], "V") << "the line after Enter was a new command";
}

// Long answers on row 1: whatever was typed, the next prompt's row reads
// that prompt alone and the sheet's top border under it is whole (an
// answer longer than what the code clears after it stayed on the row, and
// one past the last column ran onto the border).
TEST_F(PickSheetTest, LongAnswersOnTheTopRowLeaveNothingBehind) {
  const std::string eleven(11, '9');
  const std::string twenty(20, '9');
  const std::string command_prompt = "Select (Game Letter) (T)ie (W)ager (Q)uit >";
  const std::string letter_prompt =
      "WAGERING Enabled...  Letter of Game to bet on?  (Enter=Quit)  >";
  const struct {
    const char* name;
    std::string keys;         // the answers, up to the prompt looked at
    std::string_view marker;  // that prompt: its n-th showing
    int n;
    std::string row1;   // what row 1 then reads
    const char* leave;  // the keys that leave the sheet from there
  } rows[] = {
      {"an unknown command of 11 digits, then 11 at Press Enter", eleven + "\r" + eleven + "\r",
       kPromptEnd, 2, "(0 used, 60 left)   " + command_prompt, "Q\r"},
      {"20 characters at the command prompt", "B" + twenty + "\r", kPromptEnd, 2,
       "(0 used, 60 left)   " + command_prompt, "Q\r"},
      {"20 characters at the letter prompt", "W\r" + twenty + "\r", "(Enter=Quit)", 2,
       letter_prompt, "\rQ\r"},
      {"11 digits at the small bet's Press Enter", "W\rA\r5\r" + eleven + "\r", "(Enter=Quit)", 2,
       letter_prompt, "\rQ\r"},
  };
  week_of(3);
  record().total_guess = 8;  // Q leaves at once
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    caller.keys(row.keys).keys(row.leave);
    run();
    // The screen as the cursor goes to the prompt's answer column.
    const std::string sent = caller.take_new_output();
    std::size_t at = 0;
    for (int i = 0; i < row.n && at != std::string::npos; ++i) {
      at = sent.find(row.marker, i == 0 ? 0 : at + 1);
    }
    ASSERT_NE(at, std::string::npos);
    const std::size_t asked = sent.find("\x1b[1;64f", at);
    ASSERT_NE(asked, std::string::npos);
    pool::testing::ScreenModel model;
    model.feed(std::string_view(sent).substr(0, asked));
    EXPECT_EQ(model.row_text(1), row.row1) << model.dump();
    EXPECT_EQ(model.row_text(2), border("┌", "┬", "┐")) << model.dump();
    EXPECT_EQ(caller.keys_left(), 0u);
  }
}

TEST_F(PickSheetTest, ACallerWithoutPicksStartsOnTheHomeTeams) {
  week_of(3);
  session.config.reset_picks = "NULL";
  record().total_guess = 8;
  record().picks.fill(" ");
  record().wagers.fill(0);
  write_file("pool.vpm", players::encode_record(record()));
  run();
  auto model = at_prompt(1);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(model->row_text(5 + k), game_row(k, games_[static_cast<std::size_t>(k - 1)], "  $0",
                                               games_[static_cast<std::size_t>(k - 1)].home));
  }
  auto stored = stored_record();
  ASSERT_TRUE(stored);
  for (const std::string& pick : stored->picks) EXPECT_EQ(pick, "H");
  EXPECT_EQ(stored->played, "Y") << "the opening's played flag reaches pool.vpm at once";
  EXPECT_EQ(session.config.reset_picks.text(), "NULL");
}

TEST_F(PickSheetTest, BankrollRescueBelow250Only) {
  for (std::int32_t next : {49, 50}) {
    SCOPED_TRACE(next);
    week_of(3);
    record().total_guess = 8;
    record().cash = 100;
    record().wagers.fill(0);
    record().wagers[0] = 60;
    record().wagers[1] = 40;
    record().next_wagers.fill(0);
    record().next_wagers[5] = next;
    caller.take_new_output();
    caller.line("");  // Enter after the rescue (or the sheet's Q)
    run();
    const std::string seen = plain_text(caller.take_new_output());
    const bool rescued = next == 49;
    EXPECT_EQ(seen.find("Your bankroll has dwindled to ($100).") != std::string::npos, rescued);
    EXPECT_EQ(seen.find("It appears you are losing all of your money!") != std::string::npos,
              rescued);
    EXPECT_EQ(seen.find("You now have $500.") != std::string::npos, rescued);
    EXPECT_EQ(seen.find("Glad you are not betting my money.") != std::string::npos, rescued);
    EXPECT_EQ(record().cash, rescued ? 500 : 100);
    EXPECT_EQ(record().wagers[0], 60);
    EXPECT_EQ(record().next_wagers[5], next);
  }
}

TEST_F(PickSheetTest, SeasonOverShowsTheScoresAndNothingElse) {
  week_of(3);
  session.config.lock_time = "00000000";
  record().cash = 10;
  write_file("scores.bul", crlf_lines({"@X0AFINAL SCORES TABLE"}));
  caller.line("");
  run();
  const std::string seen = plain_text(caller.output());
  EXPECT_NE(seen.find("The season is over!  Here are the final results...\r\n"), std::string::npos);
  EXPECT_NE(seen.find("FINAL SCORES TABLE"), std::string::npos);
  EXPECT_NE(seen.find("Press (Enter) to continue:"), std::string::npos);
  EXPECT_EQ(seen.find("bankroll"), std::string::npos);
  EXPECT_EQ(seen.find("Bets"), std::string::npos);
  EXPECT_EQ(record().played, "N");
  EXPECT_EQ(record().cash, 10);
  EXPECT_EQ(caller.keys_left(), 0u);
}

TEST_F(PickSheetTest, TheLockFallsWhenTheVisitsStampReachesTheDeadline) {
  // The caller came in at 13:00 on the 27th, the hour of the lock, while the
  // configuration still said unlocked: the sheet opens, and its prompt is
  // the lock notice; any answer leaves without a question.
  session.config.lock_time = "26122713";
  session.config.visit_stamp = "26122713";
  week_of(3);
  caller.line("A").line("B");
  run();
  EXPECT_EQ(session.config.lock_state.text(), "LOCKED");
  const std::string seen = plain_text(caller.output());
  EXPECT_NE(seen.find(" Picking disabled while games in progress! "), std::string::npos);
  EXPECT_EQ(seen.find("Select (Game Letter)"), std::string::npos);
  EXPECT_EQ(caller.keys_left(), 2u) << "B was never read";
  EXPECT_EQ(record().picks[0], "H");
  EXPECT_EQ(record().played, "Y");
  session::Configuration on_disk;
  std::string error;
  ASSERT_TRUE(session::parse_configuration(read_file("pool.cnf"), &on_disk, &error));
  EXPECT_EQ(on_disk.lock_state.text(), "LOCKED");
}

}  // namespace
}  // namespace pool::picking
