#include "picking/wager_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picking/pick_sheet.h"
#include "picking/testing/sheet_fixture.h"
#include "visit_state/testing/visit_fixture.h"

namespace pool::picking {
namespace {

using pool::testing::count_of;
using pool::testing::plain_text;
using testing::expect_on_sheet;

class WagerDialogueTest : public pool::visit_state::testing::VisitFixture {
 protected:
  // A three-game sheet: game B is on row 7, home_row is 10.
  void SetUp() override {
    services::DoorSettings settings = pool::testing::test_settings();
    settings.delays = true;
    use_settings(settings);
    testing::write_teams(testing::test_games(3));
  }
  void open_week() {
    visit();
    record().total_guess = 30;  // Q leaves at once
  }
  // The sheet on screen after the visit's keys.
  const pool::testing::ScreenModel& sheet() { return screen(); }
};

TEST_F(WagerDialogueTest, MoneyCases) {
  struct Row {
    const char* name;
    std::int32_t cash_before, old_wager;
    const char* typed;  // the keys after "W", "B"
    std::int32_t cash_after, wager_after;
    const char* message;   // "" for none
    const char* bet_cell;  // columns 58-61 of B's row
    std::int64_t paused_ms;
  };
  const Row rows[] = {
      {"500 of 1000", 1000, 0, "500\r", 500, 500, "", "$500", 0},
      {"changed to 50: the old 500 back first", 500, 500, "50\r", 950, 50, "", " $50", 0},
      {"house limit", 1000, 0, "600\r", 1000, 0, "Sorry,  The House limit is $500 per Game!",
       "  $0", 4000},
      {"house limit keeps the old wager in cash", 500, 500, "600\r", 1000, 0,
       "Sorry,  The House limit is $500 per Game!", "  $0", 4000},
      {"above the money", 30, 0, "40\r", 30, 0, "INSUFFICIENT FUNDS!   You have $30 left!!!",
       "  $0", 3000},
      {"all the money", 30, 0, "30\r", 0, 30, "", " $30", 0},
      {"exactly 10", 100, 0, "10\r", 90, 10, "", " $10", 0},
      {"5 is too small", 1000, 0, "5\r\r", 1000, 0,
       "This is not horse racing, bet some real money!", "  $0", 0},
      {"0 is too small", 1000, 0, "0\r\r", 1000, 0,
       "This is not horse racing, bet some real money!", "  $0", 0},
      {"letters count as 0", 1000, 0, "ab\r\r", 1000, 0,
       "This is not horse racing, bet some real money!", "  $0", 0},
      {"Enter on a game without a bet is no amount", 1000, 0, "\r\r", 1000, 0,
       "This is not horse racing, bet some real money!", "  $0", 0},
      {"Enter keeps the game's bet", 975, 25, "\r", 975, 25, "", " $25", 0},
      {"Enter keeps a bet of the whole cash", 0, 500, "\r", 0, 500, "", "$500", 0},
      {"digits among letters", 1000, 0, "1x5\r", 985, 15, "", " $15", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    open_week();
    record().cash = row.cash_before;
    record().wagers.fill(0);
    record().wagers[1] = row.old_wager;
    record().wagers[2] = 300;  // no bankroll rescue, whatever the cash
    caller.keys("W\rB\r").keys(row.typed).keys("\rQ\r");
    const std::int64_t slept_before = clock.slept_ms();
    run_pick_sheet(visit());

    EXPECT_EQ(record().cash, row.cash_after);
    EXPECT_EQ(record().wagers[1], row.wager_after);
    EXPECT_EQ(record().wagers[2], 300) << "other games keep their wagers";
    EXPECT_EQ(clock.slept_ms() - slept_before, row.paused_ms);
    EXPECT_EQ(caller.keys_left(), 0u);
    const std::string seen = plain_text(caller.take_new_output());
    if (*row.message) {
      EXPECT_NE(seen.find(row.message), std::string::npos) << seen;
    }
    for (const char* other : {"Sorry,  The House", "INSUFFICIENT", "horse racing"}) {
      if (std::string(row.message).find(other) == std::string::npos) {
        EXPECT_EQ(seen.find(other), std::string::npos) << other;
      }
    }
    const pool::testing::ScreenModel& m = sheet();
    EXPECT_EQ(m.text_at(7, 58, 4), row.bet_cell) << m.dump();
    EXPECT_EQ(m.cell(7, 61).foreground, 15);
    const std::string money = std::to_string(row.cash_after);
    EXPECT_EQ(m.text_at(10, 31, 18 + static_cast<int>(money.size()) + 1),
              "Money Available: $" + money + " ");
  }
}

// What follows the game's letter on its line is the start of the amount's
// field: "B 40" and Enter bets 40; it can be erased like typed text.
TEST_F(WagerDialogueTest, AnAmountTypedAfterTheLetterStartsTheField) {
  const struct {
    const char* name;
    const char* line;   // the answer to the letter question
    const char* typed;  // the keys at the amount
    std::int32_t wager;
  } rows[] = {
      {"Enter takes it", "B 40", "\r", 40},
      {"typed on", "B 4", "5\r", 45},
      {"erased", "B 40", "\b\b25\r", 25},
      {"nothing after the letter", "B", "30\r", 30},
  };
  // The field shows what it holds: the amount after the letter stands in it
  // from the start, so the field reads as it is before Enter (and erasing
  // it leaves the prompt's ">" alone).
  const char* const field_before_enter[] = {">40 ", ">45 ", ">25 ", ">30 "};
  std::size_t n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    open_week();
    record().cash = 1000;
    record().wagers.fill(0);
    record().wagers[2] = 300;
    caller.keys("W\r").line(row.line).keys(row.typed).keys("\rQ\r");
    run_pick_sheet(visit());
    EXPECT_EQ(record().wagers[1], row.wager);
    EXPECT_EQ(record().cash, 1000 - row.wager);
    EXPECT_EQ(caller.keys_left(), 0u);
    // The screen just before the field is erased after Enter: the second
    // move to column 63 of row 1 after the amount's question.
    const std::string sent = caller.take_new_output();
    const std::size_t asked = sent.find("Amount to wager?");
    ASSERT_NE(asked, std::string::npos);
    const std::size_t drawn = sent.find("\x1b[1;63f", asked);
    ASSERT_NE(drawn, std::string::npos);
    const std::size_t erased = sent.find("\x1b[1;63f", drawn + 1);
    ASSERT_NE(erased, std::string::npos);
    pool::testing::ScreenModel field;
    field.feed(std::string_view(sent).substr(0, erased));
    EXPECT_EQ(field.text_at(1, 63, 4), field_before_enter[n++]) << field.dump();
  }
}

// The amount offered at Enter is the bet the game holds, whatever was typed
// or placed before for other games: after 100 placed on A and "abc" refused
// on B, C (no bet) offers nothing and Enter there bets nothing, while A
// offers its 100 and Enter keeps it.
TEST_F(WagerDialogueTest, EnterOffersTheGamesOwnBetOnly) {
  open_week();
  record().cash = 1000;
  record().wagers.fill(0);
  caller.keys("W\rA\r100\r").keys("B\rabc\r\r").keys("C\r\r\r").keys("A\r\r").keys("\rQ\r");
  run_pick_sheet(visit());
  EXPECT_EQ(record().wagers[0], 100);
  EXPECT_EQ(record().wagers[1], 0);
  EXPECT_EQ(record().wagers[2], 0);
  EXPECT_EQ(record().cash, 900);
  EXPECT_EQ(caller.keys_left(), 0u);
  // The amount prompts in order: A (no bet yet), B, C, A again, each with
  // what Enter means and the prompt's eight blanks.
  const std::string seen = plain_text(caller.output());
  const std::string prompt = "Amount to wager?  Enter=";
  std::vector<std::string> offered;
  for (std::size_t at = seen.find(prompt); at != std::string::npos;
       at = seen.find(prompt, at + 1)) {
    const std::size_t from = at + prompt.size();
    offered.push_back(seen.substr(from, seen.find(std::string(8, ' '), from) - from));
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"", "", "", "100"}));
}

TEST_F(WagerDialogueTest, TheMoneyAvailableIsTheCashWithTheOldWagerBack) {
  open_week();
  record().cash = 700;
  record().wagers[1] = 300;
  caller.keys("W\rB\r");  // the line drops at the amount prompt
  run_pick_sheet(visit());
  auto at_amount = testing::screen_at(caller.output(), "Amount to wager?", 1);
  EXPECT_EQ(at_amount->text_at(10, 49, 5), "1000 ");
  EXPECT_EQ(at_amount->text_at(7, 58, 4), "   ?");
  EXPECT_EQ(at_amount->cell(7, 61).foreground, 12);
  EXPECT_TRUE(at_amount->cell(7, 61).blink);
  // Gone without an amount: the old wager stayed in cash, none is lost.
  EXPECT_EQ(record().cash + record().wagers[1], 1000);
}

TEST_F(WagerDialogueTest, AHangUpAtTheAmountIsNoEnterForTheDefault) {
  open_week();
  record().cash = 700;
  record().wagers[1] = 300;
  caller.keys("W\rB\r");  // the line drops at the amount prompt
  run_pick_sheet(visit());
  EXPECT_EQ(record().wagers[1], 300);
  EXPECT_EQ(record().cash, 700);
  EXPECT_EQ(clock.slept_ms(), 0);
  const std::string seen = plain_text(caller.output());
  for (const char* message : {"Sorry,  The House", "INSUFFICIENT", "horse racing"}) {
    EXPECT_EQ(seen.find(message), std::string::npos) << message;
  }
}

// Gone at the amount of a game without a bet: nothing is offered, nothing
// refused, no bet placed.
TEST_F(WagerDialogueTest, AHangUpAtTheAmountOfAGameWithoutABetBetsNothing) {
  open_week();
  record().cash = 1000;
  record().wagers.fill(0);
  caller.keys("W\rA\r100\rB\r");  // 100 placed on A; the line drops at B's amount
  run_pick_sheet(visit());
  EXPECT_EQ(record().wagers[0], 100);
  EXPECT_EQ(record().wagers[1], 0);
  EXPECT_EQ(record().cash, 900);
  EXPECT_EQ(clock.slept_ms(), 0);
  EXPECT_EQ(plain_text(caller.output()).find("horse racing"), std::string::npos);
}

TEST_F(WagerDialogueTest, LettersThatAreNoGameChangeNothingAndEnterEnds) {
  open_week();
  record().cash = 1000;
  record().wagers.fill(0);
  caller.keys("W\rK\rQ\rZ\rA\r20\rD\r\r");
  run_pick_sheet(visit());
  EXPECT_EQ(record().wagers[0], 20);
  for (std::size_t i = 1; i < 14; ++i) EXPECT_EQ(record().wagers[i], 0) << i;
  EXPECT_EQ(record().cash, 980);
  // The letter question came once per answer: W's, K, Q, Z, A, D and Enter.
  EXPECT_EQ(count_of(plain_text(caller.output()), "Letter of Game to bet on?"), 6u);
  expect_on_sheet(sheet(), 6, 59, "$20", 15);
  EXPECT_EQ(caller.keys_left(), 0u);
}

TEST_F(WagerDialogueTest, ThePromptsStandWhereTheSheetExpectsThem) {
  open_week();
  record().wagers[2] = 25;
  caller.keys("W\rC\r30\r\rQ\r");
  run_pick_sheet(visit());
  auto at_letter = testing::screen_at(caller.output(), "\x1b[1;64f", 3);
  EXPECT_EQ(at_letter->text_at(1, 1, 63),
            "WAGERING Enabled...  Letter of Game to bet on?  (Enter=Quit)  >");
  auto at_amount = testing::screen_at(caller.output(), "\x1b[1;63f", 3);
  const std::string row1 = at_amount->row_text(1);
  EXPECT_NE(row1.find(" $500 Limit.  Amount to wager?  Enter=25"), std::string::npos) << row1;
  EXPECT_EQ(at_amount->text_at(1, 63, 1), ">");
  EXPECT_EQ(at_amount->text_at(1, 64, 2), "30");
  EXPECT_EQ(at_amount->cell(1, 66).background, 7) << "the field's last column";
}

}  // namespace
}  // namespace pool::picking
