/*
 * Plays scripted callers through the main menu and checks what they were sent, which keys stayed
 * unread and what was left on disk. The answers are queued first, then the menu runs to its end,
 * and the whole output is examined afterwards. The output is either cut at the prompt text and
 * compared as a string, or fed into a screen model and read by row and column. Tests with one
 * caller use the fixture's connection and visit, while table-driven tests build a directory,
 * connection, services and visit for each row and work on a copy of the fixture's session.
 */
#include "door/main_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "players/player_record.h"
#include "testing/door_fixture.h"
#include "testing/screen_checks.h"

namespace pool::door::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Marks where the menu waits for an answer, and the output is cut and counted by it. The
// early-picking prompt ends in the same words after its "(H)elp, ", so one search string finds
// both forms. The closing blank belongs to it: a caller's echo starts right behind it, which the
// exact comparisons rely on.
constexpr std::string_view kPrompt = "What's your play? ";

// A menu item: "(", ")" and the blank in bright cyan, the letter in bright
// white, the label in its colour, all on blue.
void expect_item(const pool::testing::ScreenModel& model, int row, int column, char letter,
                 std::string_view label, int label_colour = 11) {
  // The trace names the item, since the four checks below would otherwise report the same helper
  // lines for whichever letter failed.
  SCOPED_TRACE(std::string("item ") + letter);
  pool::testing::expect_span(model, row, column, "(", 11);
  pool::testing::expect_span(model, row, column + 1, std::string(1, letter), 15);
  pool::testing::expect_span(model, row, column + 2, ") ", 11);
  // The label starts four cells after the bracket. An item at column 36 thus has its label at 40,
  // and "Quit to" fills 40 to 46, which leaves 47 blank and puts the board's name at 48.
  pool::testing::expect_span(model, row, column + 4, label, label_colour);
}

// Holds one session and one visit that is built late, so a test can adjust the session, queue keys
// and change the caller's record before the menu starts. Tests that make their own Visit copy the
// session from here and leave the fixture's visit unbuilt, so no pool.vpm is written for them.
class MainMenuTest : public pool::testing::DoorTest {
 protected:
  // The defaults let a test state just what differs. With them the box offers System News, and G
  // logs the caller off, because the "Y" is the good-bye setting.
  MainMenuTest() {
    session.config = pool::testing::sample_configuration();
    session.options = {100, "Y"};
  }

  // The visit on the caller's record, which is also written to pool.vpm.
  visit_state::Visit& visit() {
    // The first call builds the visit and writes pool.vpm, and later calls return the same object.
    // Changes a test makes to the record before run() therefore reach the menu but not the file,
    // which still holds the blank record with its name.
    if (!visit_) {
      visit_.emplace(visit_state::Visit{door(), session});
      visit_->caller.record = players::blank_record();
      visit_->caller.record.name = "TEST CALLER";
      pool::testing::write_file("pool.vpm", players::encode_record(visit_->caller.record));
    }
    return *visit_;
  }

  // Queue the answers before calling this, because the menu reads them from the script and returns
  // only at its end. A script that runs out counts as a hang-up, as HangUpEndsTheMenu shows.
  void run() { run_main_menu(visit()); }

  // The output cut at each prompt: piece n (from 0) is what came before the
  // (n+1)-th prompt; the last piece is what came after the last one.
  std::vector<std::string> pieces() const {
    // There is one piece more than there are prompts: output without a prompt gives a single
    // piece, and a run answered with "S", Enter and "Q" gives three. In that run piece 1 holds the
    // echo of S, the news with its pause, and the redrawn menu.
    std::vector<std::string> result;
    const std::string& sent = caller.output();
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = sent.find(kPrompt, start);
      if (at == std::string::npos) break;
      result.push_back(sent.substr(start, at - start));
      // Stepping over the whole prompt keeps it out of the next piece and makes the search move
      // on, so the loop ends.
      start = at + kPrompt.size();
    }
    result.push_back(sent.substr(start));
    return result;
  }

  // The piece after the last prompt exists even when it is empty, so taking one off gives the
  // number of times the menu asked. It is 0 when the menu stopped before its first prompt.
  int prompts() const { return static_cast<int>(pieces().size()) - 1; }

  // The screen as it stood at the n-th prompt (from 1).
  std::unique_ptr<pool::testing::ScreenModel> menu_screen(int n) const {
    return pool::testing::screen_at_prompt(caller.output(), kPrompt, n);
  }

  // The fixture's visit works on this very object, so a test can read back what the menu changed
  // in it, as the lower-case "none" test does with the news setting.
  session::Session session;

 private:
  // Stays empty until visit() is called, so the record and pool.vpm are made at that moment and
  // not for tests that never ask for them.
  std::optional<visit_state::Visit> visit_;
};

// --- the full-screen box ------------------------------------------------

TEST_F(MainMenuTest, FullScreenItemsStandAtTheirColumnsInTheirColours) {
  // Q is the shortest script that draws the menu once and leaves it. The screen is then taken as
  // it stood at prompt 1, before the echo of the Q or anything sent on leaving could alter it.
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  const pool::testing::ScreenModel& m = *model;
  pool::testing::expect_span(m, 5, 11, "Current Champion:", 11);
  pool::testing::expect_span(m, 6, 9, "Last Week's Winner:", 11);
  pool::testing::expect_span(m, 7, 10, "Cash Money Leader:", 11);
  expect_item(m, 9, 6, 'P', "Pick This Weeks Games");
  expect_item(m, 9, 36, 'R', "Rankings of all Players");
  expect_item(m, 10, 6, 'T', "TTY Line Mode Picking");
  expect_item(m, 10, 36, 'C', "Cash Money Leaders");
  expect_item(m, 11, 6, 'H', "Help Information");
  expect_item(m, 11, 36, 'G', "Good-Bye (Logoff)");
  expect_item(m, 12, 6, 'L', "Last Week's Results");
  expect_item(m, 12, 36, 'Q', "Quit to", 14);
  pool::testing::expect_span(m, 12, 48, "Test Board", 14);
  expect_item(m, 13, 6, 'V', "View All Players Picks");
  expect_item(m, 13, 36, 'S', "System News");
  expect_item(m, 15, 25, 'X', "Expert Menu On/Off", 13);
  // Nothing of an item spills to the left of its column.
  for (int row = 9; row <= 13; ++row) {
    // Looks at the two cells before each item column, 4 and 5 on the left and 34 and 35 on the
    // right. A label from the left column that ran on too far would show up in the second pair.
    EXPECT_EQ(m.text_at(row, 4, 2), "  ") << "row " << row;
    EXPECT_EQ(m.text_at(row, 34, 2), "  ") << "row " << row;
  }
  // The prompt comes on row 24, in yellow.
  const std::size_t prompt = m.row_text(24).find("What's your play?");
  ASSERT_NE(prompt, std::string::npos) << m.dump();
  EXPECT_EQ(m.cell(24, static_cast<int>(prompt) + 1).foreground, 14);
}

// The file on disk still holds the blank record when the four numbers are set, so 42, 7, 5 and
// $1234 can come only from the record in memory. A menu that read pool.vpm again before drawing
// would fail here.
TEST_F(MainMenuTest, StatisticsRowShowsTheRecordInMemory) {
  caller.line("Q");
  visit().caller.record.season_points = 42;
  visit().caller.record.week_points = 7;
  visit().caller.record.games_played = 5;
  visit().caller.record.cash = 1234;
  run();
  auto model = menu_screen(1);
  const pool::testing::ScreenModel& m = *model;
  pool::testing::expect_span(m, 18, 6, "Total Won:", 11);
  pool::testing::expect_span(m, 18, 21, "Won Last Week:", 11);
  pool::testing::expect_span(m, 18, 40, "Games Played:", 11);
  pool::testing::expect_span(m, 18, 58, "Cash:", 11);
  pool::testing::expect_span(m, 18, 17, "42", 13);
  pool::testing::expect_span(m, 18, 36, "7", 13);
  pool::testing::expect_span(m, 18, 54, "5", 13);
  pool::testing::expect_span(m, 18, 64, "$1234", 13);
}

// Cash of 7 digits and more is cut where the frame begins: the frame, the
// blue column after it and the shadow stay whole.
TEST_F(MainMenuTest, LongCashStopsAtTheFrame) {
  // The field has seven cells, columns 64 to 70, and the dollar sign takes the first. 123456 fits
  // exactly, 1234567 loses its last digit, and -1234567 spends a cell on the minus sign and keeps
  // five digits. The digits are cut from the right, so a long amount shows its leading figures.
  const struct {
    std::int32_t cash;
    const char* shown;  // columns 64 to 70
  } rows[] = {
      {123456, "$123456"},
      {1234567, "$123456"},
      {12345678, "$123456"},
      {-1234567, "$-12345"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cash);
    // Each row gets its own directory, so files written for one case cannot decide the outcome of
    // the next.
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line(&clock);
    services::DoorServices services(line, clock, pool::testing::test_settings());
    pool::testing::write_file("pool.vpm", players::encode_record(players::blank_record()));
    visit_state::Visit menu{services, session};
    menu.caller.record = players::blank_record();
    menu.caller.record.cash = row.cash;
    line.line("Q");
    run_main_menu(menu);
    auto model = pool::testing::screen_at_prompt(line.output(), kPrompt, 1);
    const pool::testing::ScreenModel& m = *model;
    pool::testing::expect_span(m, 18, 64, row.shown, 13);
    pool::testing::expect_span(m, 18, 71, "\u2502", 14);
    EXPECT_EQ(m.cell(18, 72).background, 1);
    EXPECT_EQ(m.cell(18, 72).text, " ") << m.dump();
    pool::testing::expect_span(m, 18, 73, "\u2588", 8, 0);
    pool::testing::expect_span(m, 19, 71, "\u2518", 14);
  }
}

// "Your Statistics" has 15 cells, so starting at 30 it covers 30 to 44 with its middle on 37. The
// title has 16 cells and can't be centred exactly; a start at 29 is the nearest. Both checks allow
// one column either way.
TEST_F(MainMenuTest, StatisticsAreCentredAndTitleIsOnRed) {
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  const pool::testing::ScreenModel& m = *model;
  // Centred between the frame columns 3 and 71 (the middle is column 37),
  // give or take a column for the odd width.
  auto centred_at = [&](int row, std::string_view text) {
    // Tries each start from column 4 for which the text still ends by column 70, inside the frame.
    // If the text isn't on the row the result is 0, which fails the lower bound and prints the
    // screen.
    for (int column = 4; column + pool::testing::cells(text) <= 71; ++column) {
      if (m.text_at(row, column, pool::testing::cells(text)) == text) return column;
    }
    return 0;
  };
  const int statistics = centred_at(16, "Your Statistics");
  EXPECT_GE(statistics, 29) << m.dump();
  EXPECT_LE(statistics, 31) << m.dump();
  pool::testing::expect_span(m, 16, statistics, "Your Statistics", 11);
  const int title = centred_at(3, "Vexlowpickmaster");
  EXPECT_GE(title, 28) << m.dump();
  EXPECT_LE(title, 30) << m.dump();
  pool::testing::expect_span(m, 3, title, "Vexlowpickmaster", 14, 4);
}

// Checks the box cell by cell, because a label one cell too long or a line drawn in the wrong
// order would damage a border while the menu's text still looked right.
TEST_F(MainMenuTest, FrameBlueFillAndShadow) {
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  const pool::testing::ScreenModel& m = *model;
  struct Edge {
    int row;
    const char* left;
    const char* fill;
    const char* right;
  } edges[] = {{2, "┌", "─", "┐"}, {4, "├", "─", "┤"}, {17, "├", "─", "┤"}, {19, "└", "─", "┘"}};
  for (const Edge& edge : edges) {
    SCOPED_TRACE("row " + std::to_string(edge.row));
    pool::testing::expect_span(m, edge.row, 3, edge.left, 14);
    pool::testing::expect_span(m, edge.row, 71, edge.right, 14);
    for (int column = 4; column <= 70; ++column) {
      pool::testing::expect_span(m, edge.row, column, edge.fill, 14);
    }
  }
  for (int row = 3; row <= 18; ++row) {
    // Rows 4 and 17 are the dividers. Their ends are tees, already checked above, so the plain
    // side bars are not expected there.
    if (row == 4 || row == 17) continue;
    SCOPED_TRACE("row " + std::to_string(row));
    pool::testing::expect_span(m, row, 3, "│", 14);
    pool::testing::expect_span(m, row, 71, "│", 14);
  }
  // Blue from column 2 to 72 on every box row; the title alone is on red.
  for (int row = 2; row <= 19; ++row) {
    for (int column = 2; column <= 72; ++column) {
      const pool::testing::Cell cell = m.cell(row, column);
      // Only cells that are really red are passed over, so the rest of row 3 must still be blue. A
      // title that lost its red is caught by the centring test, not here.
      if (row == 3 && cell.background == 4) continue;
      EXPECT_EQ(cell.background, 1)
          << "row " << row << " column " << column << " '" << cell.text << "'";
    }
    // The fill must not leak to the left: column 1 keeps a black background beside each box row.
    EXPECT_EQ(m.cell(row, 1).background, 0) << "row " << row;
  }
  // The shadow: full blocks down column 73, upper halves along row 20.
  for (int row = 3; row <= 19; ++row) {
    pool::testing::expect_span(m, row, 73, "█", 8, 0);
  }
  // The shadow is shifted against the box: it starts one row below the top edge and at column 4,
  // and the corner cell at column 73 belongs to this row of half blocks.
  for (int column = 4; column <= 73; ++column) {
    pool::testing::expect_span(m, 20, column, "▀", 8, 0);
  }
}

// A warning of the door at the menu's prompt goes on the bottom row: the box
// stays whole and the command echoes on at the prompt.
TEST_F(MainMenuTest, AWarningLeavesTheBoxAndThePromptWhereTheyWere) {
  door().set_full_screen(true);
  // The pause is long enough to bring up the warning but not to end the visit, and the Q then
  // arrives as the answer to the prompt that was already waiting.
  caller.idle(250).line("Q");
  run();
  const std::string& sent = caller.output();
  const std::string warning = "Are you still there?  Press a key, or the door will end shortly.";
  const std::size_t warned = sent.find(warning);
  ASSERT_NE(warned, std::string::npos);
  // The search starts behind the warning because the box drawn earlier has a capital Q of its own
  // in "Quit to". The first Q after the warning is the echo of the caller's key.
  const std::size_t key = sent.find('Q', warned + warning.size());
  ASSERT_NE(key, std::string::npos);
  pool::testing::ScreenModel m;
  // The model is fed up to and including the echoed Q, so it shows the moment the key landed.
  // Whatever the door sends on leaving can't disturb the rows checked below.
  m.feed(std::string_view(sent).substr(0, key + 1));
  EXPECT_NE(m.row_text(24).find(std::string(kPrompt) + "Q"), std::string::npos) << m.dump();
  // The warning was written on row 25, so the cursor must have been put back on the prompt's row,
  // or the echo would have followed the warning.
  EXPECT_EQ(m.cursor_row(), 24);
  EXPECT_EQ(m.row_text(25), warning);
  pool::testing::expect_span(m, 19, 3, "\u2514", 14);
  pool::testing::expect_span(m, 19, 71, "\u2518", 14);
  for (int column = 4; column <= 73; ++column)
    pool::testing::expect_span(m, 20, column, "\u2580", 8, 0);
}

// With early picking on, N takes the place of H at row 11, column 6, and help is offered in the
// prompt instead. The setting is compared exactly: a lower-case "y" gives the same menu as "N".
TEST_F(MainMenuTest, EarlyPickingShowsNextWeeksItemAndHelpPrompt) {
  struct Case {
    const char* line6;
    char letter;
    const char* label;
    const char* prompt;
  } cases[] = {{"Y", 'N', "Pick Next Weeks Games", " (H)elp, What's your play? "},
               {"N", 'H', "Help Information", " What's your play? "},
               {"y", 'H', "Help Information", " What's your play? "}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("line 6 ") + row.line6);
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line;
    line.line("Q");
    session::Session local = session;
    local.config.early_picking = row.line6;
    services::DoorServices services(line, clock, pool::testing::test_settings());
    visit_state::Visit v{services, local};
    run_main_menu(v);
    pool::testing::ScreenModel m;
    pool::testing::feed_to_last_prompt(m, line.output(), kPrompt);
    expect_item(m, 11, 6, row.letter, row.label);
    EXPECT_THAT(line.output(), HasSubstr(row.prompt));
    if (row.letter == 'H') {
      EXPECT_THAT(line.output(), Not(HasSubstr("(H)elp, ")));
    }
  }
}

// The blank stretch covers the place of the item's bracket, letter and label. In the other tests
// the session's own setting brings the item up there, so the empty space is due to "NONE".
TEST_F(MainMenuTest, SystemNewsItemOnlyWhenLine10IsNotNone) {
  session.config.news_bulletin = "NONE";
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  EXPECT_EQ(model->text_at(13, 36, 20), std::string(20, ' ')) << model->dump();
}

// The two items share one place on row 15: a sysop sees D where others see X. The X command
// doesn't depend on being shown, so the second screen is the expert menu, which lists Door-Maint
// as well.
TEST_F(MainMenuTest, SysopSeesDoorMaintenanceYetXStillWorks) {
  session.sysop_rights = true;
  caller.line("X").line("Q");
  run();
  auto first = menu_screen(1);
  expect_item(*first, 15, 25, 'D', "Door Maintenance", 13);
  EXPECT_THAT(first->row_text(15), Not(HasSubstr("Expert"))) << first->dump();
  auto second = menu_screen(2);
  EXPECT_EQ(second->row_text(2), "               Expert Menu") << second->dump();
  EXPECT_THAT(second->row_text(5), HasSubstr("(D)oor-Maint")) << second->dump();
}

// --- leaders ------------------------------------------------------------

TEST_F(MainMenuTest, NoLeadersWithoutHighVpm) {
  // None of the three leader files exists here, and the menu still comes up with NO ONE on each
  // line. The missing lastweek.vpm does no harm while high.vpm is missing too; the fatal case
  // needs high.vpm to be present.
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  for (int row = 5; row <= 7; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    pool::testing::expect_span(*model, row, 30, "NO ONE", 14);
    EXPECT_EQ(model->text_at(row, 36, 30), std::string(30, ' '));
  }
}

// Each file gives a name and then a value, one to a line. The parts are checked at their own
// columns since the colour changes inside the sentence: JOE at 30, " with" at 33, the value at 39.
// The blank between "with" and the value is covered by the comparison of the whole text.
TEST_F(MainMenuTest, LeadersWithTheirValuesInColour) {
  pool::testing::write_file("high.vpm", pool::testing::crlf_lines({"JOE", "12"}));
  pool::testing::write_file("lastweek.vpm", pool::testing::crlf_lines({"ANN", "9"}));
  pool::testing::write_file("cash.vpm", pool::testing::crlf_lines({"BOB", "250"}));
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  const pool::testing::ScreenModel& m = *model;
  EXPECT_EQ(m.text_at(5, 30, 25), "JOE with 12 Total Points.") << m.dump();
  pool::testing::expect_span(m, 5, 30, "JOE", 14);
  pool::testing::expect_span(m, 5, 33, " with", 10);
  pool::testing::expect_span(m, 5, 39, "12", 12);
  pool::testing::expect_span(m, 5, 41, " Total Points.", 10);
  EXPECT_EQ(m.text_at(6, 30, 25), "ANN with 9 Correct Picks.") << m.dump();
  pool::testing::expect_span(m, 6, 30, "ANN", 14);
  pool::testing::expect_span(m, 6, 33, " with", 10);
  pool::testing::expect_span(m, 6, 39, "9", 12);
  pool::testing::expect_span(m, 6, 40, " Correct Picks.", 10);
  EXPECT_EQ(m.text_at(7, 30, 17), "BOB has won $250.") << m.dump();
  pool::testing::expect_span(m, 7, 30, "BOB", 14);
  pool::testing::expect_span(m, 7, 33, " has won ", 10);
  pool::testing::expect_span(m, 7, 42, "$250", 12);
  pool::testing::expect_span(m, 7, 46, ".", 10);
}

// The name is read as 25 characters; the value line is shown as it stands.
TEST_F(MainMenuTest, LeaderNameCutTo25AndValueShownUnchanged) {
  // The name has 30 characters, so it ends at Y. What is left of that line is dropped and isn't
  // taken for the value, which comes from the second line. The value's own leading blank is kept,
  // hence two blanks after "with", and its comma stays too.
  pool::testing::write_file(
      "high.vpm", pool::testing::crlf_lines({"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", " 1,234"}));
  pool::testing::write_file("lastweek.vpm", pool::testing::crlf_lines({"ANN", "9"}));
  pool::testing::write_file("cash.vpm", pool::testing::crlf_lines({"BOB", "-40"}));
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  EXPECT_EQ(model->text_at(5, 30, 41), "ABCDEFGHIJKLMNOPQRSTUVWXY with  1,234 Tot")
      << model->dump();
  EXPECT_EQ(model->text_at(7, 30, 17), "BOB has won $-40.") << model->dump();
}

// Long names and values are cut where the frame begins: the frame, the blue
// column after it and the shadow stay whole.
TEST_F(MainMenuTest, LongLeadersStopAtTheFrame) {
  const std::string name(25, 'N');
  const std::string value(60, '9');
  pool::testing::write_file("high.vpm", pool::testing::crlf_lines({name, value}));
  pool::testing::write_file("lastweek.vpm", pool::testing::crlf_lines({name, value}));
  pool::testing::write_file("cash.vpm", pool::testing::crlf_lines({name, value}));
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  const pool::testing::ScreenModel& m = *model;
  // The 41 cells from 30 to 70 hold 25 of name, 6 of " with " and so 10 nines. The cash line has "
  // has won $" with 10 cells, which leaves 6. The words after the value no longer fit and are
  // lost.
  EXPECT_EQ(m.text_at(5, 30, 41), name + " with " + std::string(10, '9')) << m.dump();
  EXPECT_EQ(m.text_at(7, 30, 41), name + " has won $" + std::string(6, '9')) << m.dump();
  for (int row = 5; row <= 7; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    pool::testing::expect_span(m, row, 70, "9", 12);
    pool::testing::expect_span(m, row, 71, "\u2502", 14);
    EXPECT_EQ(m.cell(row, 72).background, 1);
    EXPECT_NE(m.cell(row, 72).text, "9");
    pool::testing::expect_span(m, row, 73, "\u2588", 8, 0);
  }
}

// Each line is judged on its own. A blank name gives NO ONE even though a value of 12 follows it,
// an empty file gives the same, and the line between them still shows its leader.
TEST_F(MainMenuTest, EmptyLeaderNameShowsNoOne) {
  pool::testing::write_file("high.vpm", pool::testing::crlf_lines({"", "12"}));
  pool::testing::write_file("lastweek.vpm", pool::testing::crlf_lines({"ANN", "9"}));
  pool::testing::write_file("cash.vpm", "");
  caller.line("Q");
  run();
  auto model = menu_screen(1);
  pool::testing::expect_span(*model, 5, 30, "NO ONE", 14);
  EXPECT_EQ(model->text_at(5, 36, 10), std::string(10, ' ')) << model->dump();
  EXPECT_EQ(model->text_at(6, 30, 25), "ANN with 9 Correct Picks.");
  pool::testing::expect_span(*model, 7, 30, "NO ONE", 14);
}

// Unlike lastweek.vpm, a missing cash.vpm doesn't stop the door: it is created with no content and
// reads as no leader. The other lines are drawn as usual.
TEST_F(MainMenuTest, MissingCashVpmIsCreatedEmpty) {
  pool::testing::write_file("high.vpm", pool::testing::crlf_lines({"JOE", "12"}));
  pool::testing::write_file("lastweek.vpm", pool::testing::crlf_lines({"ANN", "9"}));
  caller.line("Q");
  run();
  ASSERT_TRUE(std::filesystem::exists("cash.vpm"));
  EXPECT_EQ(std::filesystem::file_size("cash.vpm"), 0u);
  auto model = menu_screen(1);
  pool::testing::expect_span(*model, 7, 30, "NO ONE", 14);
  EXPECT_EQ(model->text_at(5, 30, 25), "JOE with 12 Total Points.");
}

TEST_F(MainMenuTest, MissingLastWeekVpmWithHighVpmIsFatal) {
  pool::testing::write_file("high.vpm", pool::testing::crlf_lines({"JOE", "12"}));
  pool::testing::write_file("cash.vpm", pool::testing::crlf_lines({"BOB", "250"}));
  caller.line("Q");
  // The fatal error arrives as an exception, so the test must catch it to look at the code, the
  // error file and the output. Reaching the line after run() means nothing was thrown, and that is
  // reported as a failure.
  try {
    run();
    ADD_FAILURE() << "the menu went on without lastweek.vpm";
  } catch (const files::DoorExit& exit) {
    EXPECT_EQ(exit.code, 99);
  }
  EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr("lastweek.vpm"));
  // The door stopped before the menu asked for anything, so the queued Q was never an answer.
  EXPECT_EQ(prompts(), 0);
}

// --- the deadline line ----------------------------------------------------

TEST_F(MainMenuTest, DeadlineTextOnRow14) {
  struct Case {
    std::int16_t games;
    const char* lock_state;
    std::int16_t cycle_days;
    std::int16_t days_to_new_games;
    int column;  // 0: nothing is written on the row
    const char* text;
    int colour;
  } cases[] = {
      {3, "UNLOCKED", 0, 0, 6, "Deadline for Game Picking is Sunday at 1:00 PM", 10},
      {3, "UNLOCKED", 3, 1, 6, "       3 Day Cycle.  New Games will be put up tomorrow.", 10},
      {3, "UNLOCKED", 3, 0, 6, "       3 Day Cycle.  New Games will be put up tomorrow.", 10},
      {3, "UNLOCKED", 7, 4, 6, "       7 Day Cycle.  New Games will be put up in 4 days.", 10},
      {3, "LOCKED", 0, 0, 6, "Game Picking was Locked on Sunday at 1:00 PM", 12},
      {3, "LOCKED", 3, 2, 6, "Game Picking was Locked on Sunday at 1:00 PM", 12},
      {3, "FROZEN", 0, 0, 0, "", 0},
      {3, "locked", 0, 0, 0, "", 0},
      {0, "UNLOCKED", 0, 0, 18, "Sunday at 1:00 PM", 13},
      {0, "LOCKED", 3, 2, 18, "Sunday at 1:00 PM", 13},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE("games " + std::to_string(row.games) + " " + row.lock_state + " cycle " +
                 std::to_string(row.cycle_days) + " days " + std::to_string(row.days_to_new_games));
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line;
    line.line("Q");
    session::Session local = session;
    local.config.games_this_week = row.games;
    local.config.lock_state = row.lock_state;
    local.config.cycle_days = row.cycle_days;
    local.days_to_new_games = row.days_to_new_games;
    services::DoorServices services(line, clock, pool::testing::test_settings());
    visit_state::Visit v{services, local};
    run_main_menu(v);
    pool::testing::ScreenModel m;
    pool::testing::feed_to_last_prompt(m, line.output(), kPrompt);
    // Starting from 67 blanks and overwriting the expected text proves the rest of the row is
    // empty as well. Index 0 is column 4, so a text at column 6 goes in at index 2. The replaced
    // part has the same length as the text, which keeps the string at 67.
    std::string inside(67, ' ');  // columns 4 to 70
    if (row.column != 0) inside.replace(row.column - 4, std::string(row.text).size(), row.text);
    EXPECT_EQ(m.text_at(14, 4, 67), inside) << m.dump();
    if (row.column != 0) {
      const std::string text = row.text;
      // The cycle texts begin with blanks, so the colour is checked from the first visible
      // character: seven blanks at column 6 put the digit at column 13.
      const std::size_t first = text.find_first_not_of(' ');
      pool::testing::expect_span(m, 14, row.column + static_cast<int>(first), text.substr(first),
                                 row.colour);
    }
  }
}

// --- the line-mode and expert menus ----------------------------------------

TEST_F(MainMenuTest, LineModeMenuText) {
  const std::string head =
      "\r\nMain Menu:\r\n\r\n"
      "(T) TTY Line Mode Picking     (R) Rankings of all Players\r\n"
      "(L) Last Week's Results       (C) Cash Money Leaders\r\n";
  const std::string help = "(H) Help Information          (G) Good-Bye (Logoff)\r\n";
  const std::string next = "(N) Pick Next weeks games     (G) Good-Bye (Logoff)\r\n";
  const std::string view = "(V) View All Picks            (Q) Quit to Test Board\r\n";
  const std::string manual = "Picking Deadline: Sunday at 1:00 PM\r\n\r\n";
  struct Case {
    const char* name;
    const char* line6;
    const char* line10;
    const char* sysop;
    std::int16_t games;
    const char* lock_state;
    std::int16_t cycle_days;
    std::int16_t days;
    std::string expected;
  } cases[] = {
      {"plain", "N", "NONE", "N", 3, "UNLOCKED", 0, 0, head + help + view + "\r\n" + manual},
      {"early picking", "Y", "NONE", "N", 3, "UNLOCKED", 0, 0,
       head + next + view + "\r\n" + manual},
      {"news", "N", "news.txt", "N", 3, "UNLOCKED", 0, 0,
       head + help + view + "(S) System News               \r\n" + manual},
      {"news in lower case none", "N", "none", "N", 3, "UNLOCKED", 0, 0,
       head + help + view + "(S) System News               \r\n" + manual},
      {"sysop", "N", "NONE", "Y", 3, "UNLOCKED", 0, 0,
       head + help + view + "(D) Door Maintenance\r\n\r\n" + manual},
      {"news and sysop", "N", "news.txt", "Y", 3, "UNLOCKED", 0, 0,
       head + help + view + "(S) System News               (D) Door Maintenance\r\n\r\n" + manual},
      {"manual, locked, no games", "N", "NONE", "N", 0, "LOCKED", 0, 0,
       head + help + view + "\r\n" + manual},
      {"Auto-Magic tomorrow", "N", "NONE", "N", 3, "UNLOCKED", 3, 1,
       head + help + view + "\r\n" + " 3 Day Cycle.  New Games will be put up tomorrow.\r\n\r\n"},
      {"Auto-Magic in days", "N", "NONE", "N", 3, "LOCKED", 5, 3,
       head + help + view + "\r\n" + " 5 Day Cycle.  New Games will be put up in 3 days.\r\n\r\n"},
  };
  services::DoorSettings settings = pool::testing::test_settings();
  // Line mode needs both switches off: graphics in the caller's settings here, and ansi_mode in
  // each row's session below.
  settings.caller.graphics = false;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line;
    line.line("Q");
    session::Session local = session;
    local.ansi_mode = false;
    local.sysop_rights = std::string_view(row.sysop) == "Y";
    local.config.early_picking = row.line6;
    local.config.news_bulletin = row.line10;
    local.config.games_this_week = row.games;
    local.config.lock_state = row.lock_state;
    local.config.cycle_days = row.cycle_days;
    local.days_to_new_games = row.days;
    services::DoorServices services(line, clock, settings);
    visit_state::Visit v{services, local};
    run_main_menu(v);
    const std::string& sent = line.output();
    // The time status comes right after the menu text, so its position ends the part to compare.
    // Because the comparison begins at the first byte, nothing may be sent ahead of the menu
    // either.
    const std::size_t status = sent.find("(0 used, 60 left)");
    ASSERT_NE(status, std::string::npos) << sent;
    EXPECT_EQ(sent.substr(0, status), row.expected);
    EXPECT_EQ(sent.find('\x1b'), std::string::npos) << "no escape codes in line mode";
  }
}

// Only the second line varies. N takes the place of H under early picking, maintenance needs sysop
// rights, and Goodbye is listed for exactly "Y", so "y" hides it as "N" does. News is listed for
// anything but an exact "NONE".
TEST_F(MainMenuTest, ExpertMenuText) {
  struct Case {
    const char* name;
    const char* line6;
    const char* line10;
    const char* sysop;
    const char* goodbye;
    const char* second_line;
  } cases[] = {
      {"every item", "N", "news.txt", "Y", "Y",
       "(H)elp (V)iew e(X)pert (S)ys-news (D)oor-Maint (G)oodbye (Q)uit"},
      {"fewest items", "Y", "NONE", "N", "N", "(N)ext (V)iew e(X)pert (Q)uit"},
      {"news in lower case none", "N", "none", "N", "y",
       "(H)elp (V)iew e(X)pert (S)ys-news (Q)uit"},
  };
  services::DoorSettings settings = pool::testing::test_settings();
  settings.caller.graphics = false;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line;
    // The first prompt belongs to the normal line-mode menu, and X switches over. The text to
    // compare therefore starts behind that prompt, with the echo of the X.
    line.line("X").line("Q");
    session::Session local = session;
    local.ansi_mode = false;
    local.sysop_rights = std::string_view(row.sysop) == "Y";
    local.options.goodbye = row.goodbye;
    local.config.early_picking = row.line6;
    local.config.news_bulletin = row.line10;
    services::DoorServices services(line, clock, settings);
    visit_state::Visit v{services, local};
    run_main_menu(v);
    const std::string& sent = line.output();
    const std::size_t first = sent.find(kPrompt);
    ASSERT_NE(first, std::string::npos);
    const std::size_t from = first + kPrompt.size();
    const std::size_t status = sent.find("(0 used, 60 left)", from);
    ASSERT_NE(status, std::string::npos) << sent;
    EXPECT_EQ(sent.substr(from, status - from),
              "X\r\n\r\n\r\n               Expert Menu\r\n\r\n"
              "(M)enu (P)ick (T)ty (R)ank (C)ash (L)ast \r\n" +
                  std::string(row.second_line) + "\r\n\r\n");
  }
}

// Three prompts give three screens: the box, the expert menu after X, and the box again after M.
// The choice holds until M is typed, so the menu drawn after the X is what the caller keeps
// seeing.
TEST_F(MainMenuTest, ExpertMenuInAnsiModeReplacesTheBoxUntilM) {
  caller.line("X").line("M").line("Q");
  run();
  auto expert = menu_screen(2);
  const pool::testing::ScreenModel& m = *expert;
  EXPECT_EQ(m.row_text(1), "") << m.dump();
  EXPECT_EQ(m.row_text(2), "               Expert Menu") << m.dump();
  EXPECT_EQ(m.cell(2, 16).foreground, 10);
  EXPECT_EQ(m.row_text(3), "");
  EXPECT_EQ(m.row_text(4), "(M)enu (P)ick (T)ty (R)ank (C)ash (L)ast");
  EXPECT_EQ(m.row_text(5), "(H)elp (V)iew e(X)pert (S)ys-news (G)oodbye (Q)uit");
  EXPECT_EQ(m.cell(4, 2).foreground, 12);  // the letter M
  EXPECT_EQ(m.cell(4, 1).foreground, 14);
  EXPECT_EQ(m.row_text(6), "");
  EXPECT_THAT(m.row_text(7), HasSubstr("What's your play?")) << m.dump();
  // The expert menu is much shorter than the box, so without a cleared screen the box's lower rows
  // would still be standing here.
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(m.row_text(row), "") << m.dump();
  // M brings the box back.
  auto box = menu_screen(3);
  EXPECT_THAT(box->row_text(16), HasSubstr("Your Statistics")) << box->dump();
}

// --- the commands -----------------------------------------------------------

TEST_F(MainMenuTest, GoodByeAllowedLogsOff) {
  session.options.goodbye = "Y";
  caller.line("G").line("Q");
  run();
  EXPECT_THAT(caller.output(), HasSubstr("R A I D ! ! !"));
  EXPECT_THAT(caller.output(), HasSubstr("Cheese it, the cops!!!"));
  EXPECT_THAT(caller.output(), HasSubstr("Exit...stage left..."));
  EXPECT_TRUE(door().logoff_requested());
  EXPECT_TRUE(door().session_over());
  EXPECT_EQ(prompts(), 1);
  // An unread line counts as two keys, the letter and its Enter. Both are left, so the menu
  // stopped at the good-bye and didn't come round for another answer.
  EXPECT_EQ(caller.keys_left(), 2u);  // the Q was never read
  // "@X8F": bright white, blinking.
  pool::testing::ScreenModel model;
  model.feed(caller.output());
  int found = 0;
  // The row isn't fixed by the test, so the banner is looked for on each one. Counting the hits
  // makes sure the colour checks ran and that the banner stands on the screen once.
  for (int row = 1; row <= 25; ++row) {
    const std::size_t at = model.row_text(row).find("R A I D");
    if (at == std::string::npos) continue;
    ++found;
    const pool::testing::Cell cell = model.cell(row, static_cast<int>(at) + 1);
    EXPECT_EQ(cell.foreground, 15);
    EXPECT_TRUE(cell.blink);
  }
  EXPECT_EQ(found, 1) << model.dump();
}

// "N" refuses the log-off but still ends the menu: the caller gets the explanation, presses Enter
// at the pause and is let out. The session isn't over and no log-off is requested, which sets this
// apart from an allowed good-bye.
TEST_F(MainMenuTest, GoodByeRefusedTellsAndLeavesWithoutLogOff) {
  session.options.goodbye = "N";
  caller.line("G").line("").line("Q");
  run();
  const std::vector<std::string> parts = pieces();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_THAT(parts[1], HasSubstr("Sorry, option not supported by this system."));
  EXPECT_THAT(parts[1], HasSubstr("You must log off normally from the board."));
  EXPECT_THAT(parts[1], HasSubstr("Press (Enter) to continue"));
  EXPECT_LT(parts[1].find("You must log off"), parts[1].find("Press (Enter)"));
  EXPECT_FALSE(door().logoff_requested());
  EXPECT_FALSE(door().session_over());
  EXPECT_EQ(caller.keys_left(), 2u);  // left after the pause, Q unread
}

// A setting that is neither "Y" nor "N" makes G a key without effect. There is no message and no
// pause, the menu is drawn again and the Q answers the second prompt.
TEST_F(MainMenuTest, GoodByeOtherSettingDoesNothing) {
  session.options.goodbye = "y";
  caller.line("G").line("Q");
  run();
  EXPECT_EQ(prompts(), 2);
  EXPECT_THAT(caller.output(), Not(HasSubstr("R A I D")));
  EXPECT_THAT(caller.output(), Not(HasSubstr("Sorry, option")));
  EXPECT_FALSE(door().logoff_requested());
}

TEST_F(MainMenuTest, SystemNewsNoneDoesNothing) {
  session.config.news_bulletin = "NONE";
  // A file with the very name of the setting exists, so the test would notice if "NONE" were
  // opened as a path instead of being taken to mean no news.
  pool::testing::write_file("NONE", pool::testing::crlf_lines({"NOT NEWS"}));
  caller.line("S").line("Q");
  run();
  EXPECT_EQ(prompts(), 2);
  EXPECT_THAT(caller.output(), Not(HasSubstr("Press (Enter)")));
  EXPECT_THAT(caller.output(), Not(HasSubstr("NOT NEWS")));
}

// The menu compares with "NONE" exactly, so "none" lets the item appear. The S command takes it as
// no news whatever its case and stores it in capitals, so the item is gone from the next screen.
// The file called "none" is never shown.
TEST_F(MainMenuTest, SystemNewsLowerCaseNoneShowsTheItemUntilTheFirstS) {
  session.config.news_bulletin = "none";
  pool::testing::write_file("none", pool::testing::crlf_lines({"NOT NEWS"}));
  caller.line("S").line("Q");
  run();
  EXPECT_EQ(session.config.news_bulletin.text(), "NONE");
  ASSERT_EQ(prompts(), 2);
  expect_item(*menu_screen(1), 13, 36, 'S', "System News");
  auto after = menu_screen(2);
  EXPECT_EQ(after->text_at(13, 36, 20), std::string(20, ' ')) << after->dump();
  EXPECT_THAT(caller.output(), Not(HasSubstr("Press (Enter)")));
  EXPECT_THAT(caller.output(), Not(HasSubstr("NOT NEWS")));
}

// The empty line answers the pause after the bulletin, and the Q answers the second prompt. No
// keys left over means there was exactly one pause.
TEST_F(MainMenuTest, SystemNewsFileIsShownAndPauses) {
  session.config.news_bulletin = "news.txt";
  pool::testing::write_file("news.txt", pool::testing::crlf_lines({"TODAY'S NEWS"}));
  caller.line("S").line("").line("Q");
  run();
  const std::vector<std::string> parts = pieces();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_THAT(parts[1], HasSubstr("TODAY'S NEWS"));
  EXPECT_LT(parts[1].find("TODAY'S NEWS"), parts[1].find("Press (Enter)"));
  EXPECT_EQ(caller.keys_left(), 0u);
}

// The news path is looked up as the sysop wrote it, then part by part
// without regard to letter case, and stays as written for the next rewrite.
TEST_F(MainMenuTest, SystemNewsPathKeepsItsSpelling) {
  std::filesystem::create_directories("Bulletins/Weekly");
  pool::testing::write_file("Bulletins/Weekly/News.txt",
                            pool::testing::crlf_lines({"TODAY'S NEWS"}));
  const std::string absolute = (dir.path() / "Bulletins/Weekly/News.txt").string();
  std::string absolute_other_case = (dir.path() / "BULLETINS/weekly/news.TXT").string();
  // The same file is reached by a relative and an absolute path, each once as spelled on disk and
  // once in other letter case. The file is found each time, and the setting must come back
  // unchanged, not replaced by the spelling that was found.
  for (const std::string& path :
       {std::string("Bulletins/Weekly/News.txt"), std::string("bulletins/WEEKLY/news.txt"),
        absolute, absolute_other_case}) {
    SCOPED_TRACE(path);
    pool::testing::ScriptedConnection line;
    line.line("S").line("").line("Q");
    session::Session local = session;
    local.config.news_bulletin = path;
    services::DoorServices services(line, clock, pool::testing::test_settings());
    visit_state::Visit v{services, local};
    run_main_menu(v);
    EXPECT_THAT(line.output(), HasSubstr("TODAY'S NEWS"));
    EXPECT_EQ(local.config.news_bulletin.text(), path);
  }
}

// The winners bulletin follows the scores from week 2 on. In week 1 there is none yet, and week 0
// is treated the same way.
TEST_F(MainMenuTest, RankingsShowWinnersFromWeekTwo) {
  struct Case {
    std::int16_t week;
    bool winners;
  } cases[] = {{1, false}, {2, true}, {9, true}, {0, false}};
  for (const Case& row : cases) {
    SCOPED_TRACE("week " + std::to_string(row.week));
    pool::testing::TempDir fresh;
    pool::testing::write_file("scores.bul", pool::testing::crlf_lines({"SCORES BULLETIN"}));
    pool::testing::write_file("winners.bul", pool::testing::crlf_lines({"WINNERS BULLETIN"}));
    pool::testing::ScriptedConnection line;
    line.line("R").line("");
    // The second bulletin has a pause of its own and needs one more Enter. Without winners that
    // Enter would answer the menu instead, so it is queued only when expected, and the check for
    // no keys left confirms the number of pauses.
    if (row.winners) line.line("");
    line.line("Q");
    session::Session local = session;
    local.config.current_week = row.week;
    services::DoorServices services(line, clock, pool::testing::test_settings());
    visit_state::Visit v{services, local};
    run_main_menu(v);
    EXPECT_EQ(line.keys_left(), 0u);
    const std::string& sent = line.output();
    const std::size_t scores = sent.find("SCORES BULLETIN");
    ASSERT_NE(scores, std::string::npos);
    const std::size_t first_pause = sent.find("Press (Enter)", scores);
    ASSERT_NE(first_pause, std::string::npos);
    const std::size_t winners = sent.find("WINNERS BULLETIN");
    if (!row.winners) {
      EXPECT_EQ(winners, std::string::npos);
      continue;
    }
    ASSERT_NE(winners, std::string::npos);
    EXPECT_LT(first_pause, winners);
    // Each bulletin on a cleared screen.
    EXPECT_NE(sent.substr(first_pause, winners - first_pause).find("\x1b[2J"), std::string::npos);
    EXPECT_NE(sent.find("Press (Enter)", winners), std::string::npos);
  }
}

// H picks its file by the cycle: "help" for cycle 0 and "help2" for the row with cycle 3. Typing
// the whole word works like the letter. The C row may look for "HELP" in the entire output because
// the search minds case, so the menu's own "Help Information" doesn't match.
TEST_F(MainMenuTest, CashBulletinAndHelpFiles) {
  struct Case {
    const char* key;
    std::int16_t cycle_days;
    const char* shown;
    const char* not_shown;
  } cases[] = {
      {"C", 0, "CASH BULLETIN", "HELP"},
      {"H", 0, "MANUAL HELP", "AUTO HELP"},
      {"H", 3, "AUTO HELP", "MANUAL HELP"},
      {"HELP", 0, "MANUAL HELP", "AUTO HELP"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.key) + " cycle " + std::to_string(row.cycle_days));
    pool::testing::TempDir fresh;
    pool::testing::write_file("cash.bul", pool::testing::crlf_lines({"CASH BULLETIN"}));
    pool::testing::write_file("help", pool::testing::crlf_lines({"MANUAL HELP"}));
    pool::testing::write_file("help2", pool::testing::crlf_lines({"AUTO HELP"}));
    pool::testing::ScriptedConnection line;
    line.line(row.key).line("").line("Q");
    session::Session local = session;
    local.config.cycle_days = row.cycle_days;
    services::DoorServices services(line, clock, pool::testing::test_settings());
    visit_state::Visit v{services, local};
    run_main_menu(v);
    EXPECT_EQ(line.keys_left(), 0u);
    const std::string& sent = line.output();
    const std::size_t shown = sent.find(row.shown);
    ASSERT_NE(shown, std::string::npos);
    EXPECT_EQ(sent.find(row.not_shown), std::string::npos);
    EXPECT_NE(sent.find("Press (Enter)", shown), std::string::npos);
  }
}

// No cash.bul exists here, and the command still waits for Enter. Had it skipped the pause, the
// empty line would have answered the menu and drawn it once more, giving four pieces instead of
// three.
TEST_F(MainMenuTest, MissingBulletinStillPauses) {
  caller.line("C").line("").line("Q");
  run();
  EXPECT_EQ(caller.keys_left(), 0u);
  const std::vector<std::string> parts = pieces();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_THAT(parts[1], HasSubstr("Press (Enter)"));
}

// In line mode P is among the keys without effect, as are unknown letters, digits, blanks and a
// bare Enter. None of them brings a message or a pause.
TEST_F(MainMenuTest, KeysThatOnlyRedrawTheLineModeMenu) {
  struct Case {
    const char* typed;
  } cases[] = {{"P"}, {"PICK"}, {"Z"}, {""}, {"  "}, {"7"}};
  services::DoorSettings settings = pool::testing::test_settings();
  settings.caller.graphics = false;
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("typed '") + row.typed + "'");
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line;
    line.line(row.typed).line("Q");
    session::Session local = session;
    local.ansi_mode = false;
    services::DoorServices services(line, clock, settings);
    visit_state::Visit v{services, local};
    run_main_menu(v);
    const std::string& sent = line.output();
    const std::size_t first = sent.find(kPrompt);
    ASSERT_NE(first, std::string::npos);
    const std::size_t from = first + kPrompt.size();
    const std::size_t second = sent.find(kPrompt, from);
    ASSERT_NE(second, std::string::npos) << sent;
    // The echo, the newline, then the same menu once more.
    EXPECT_EQ(sent.substr(from, second - from),
              std::string(row.typed) + "\r\n\r\n" + sent.substr(0, first));
  }
}

// Each answer at the menu starts the page count again: redraws of the
// line-mode menu never put a "More:" before the first line of the help.
TEST_F(MainMenuTest, RedrawsDoNotCountTowardsTheHelpsPage) {
  services::DoorSettings settings = pool::testing::test_settings();
  settings.caller.graphics = false;
  // The line-mode menu takes at least ten lines, and it is drawn four times before the H. That is
  // well past a page of 23, so a count that wasn't started again at each answer would put the
  // question in front of the help.
  settings.caller.page_length = 23;
  pool::testing::write_file("help", pool::testing::crlf_lines({"HELP LINE 1", "HELP LINE 2"}));
  pool::testing::ScriptedConnection line;
  line.line("").line("").line("").line("H").line("").line("Q");
  session::Session local = session;
  local.ansi_mode = false;
  services::DoorServices services(line, clock, settings);
  visit_state::Visit v{services, local};
  run_main_menu(v);
  EXPECT_EQ(line.keys_left(), 0u);
  EXPECT_THAT(line.output(), HasSubstr("HELP LINE 1"));
  EXPECT_THAT(line.output(), Not(HasSubstr("More:")));
}

// Only the first letter after leading blanks counts, in either case, so "quit now" and " Q" leave
// as well. Leaving this way ends neither the session nor the connection to the board: no log-off
// is requested.
TEST_F(MainMenuTest, QuitAsWordOrLowerCaseLeavesAtOnce) {
  struct Case {
    const char* typed;
  } cases[] = {{"Q"}, {"QUIT"}, {"q"}, {"quit now"}, {" Q"}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("typed '") + row.typed + "'");
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line;
    line.line(row.typed).line("T");
    session::Session local = session;
    services::DoorServices services(line, clock, pool::testing::test_settings());
    visit_state::Visit v{services, local};
    run_main_menu(v);
    EXPECT_EQ(line.keys_left(), 2u);  // "T" never read
    EXPECT_FALSE(services.session_over());
    EXPECT_FALSE(services.logoff_requested());
  }
}

// The Z uses up the script, so the second prompt finds nobody there. The menu must notice the end
// of the session and return without asking a third time.
TEST_F(MainMenuTest, HangUpEndsTheMenu) {
  caller.line("Z");
  run();
  EXPECT_TRUE(door().session_over());
  EXPECT_EQ(prompts(), 2);
}

// D from a caller without sysop rights opens nothing and gives no message, but it does write the
// caller's record. It is tried in both modes, since the caller should see no more than a redraw in
// either.
TEST_F(MainMenuTest, MaintenanceWithoutSysopRightsSavesTheRecordSilently) {
  struct Case {
    const char* ansi_mode;
    bool graphics;
  } cases[] = {{"Y", true}, {"N", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("ansi ") + row.ansi_mode);
    pool::testing::TempDir fresh;
    pool::testing::ScriptedConnection line;
    line.line("D").line("Q");
    session::Session local = session;
    local.ansi_mode = std::string_view(row.ansi_mode) == "Y";
    services::DoorSettings settings = pool::testing::test_settings();
    settings.caller.graphics = row.graphics;
    services::DoorServices services(line, clock, settings);
    visit_state::Visit v{services, local};
    v.caller.record.name = "TEST CALLER";
    // The file is written before the cash and points change, so it differs from the record in
    // memory when the menu starts. A match at the end proves that a save took place.
    pool::testing::write_file("pool.vpm", players::encode_record(v.caller.record));
    v.caller.record.cash = 777;
    v.caller.record.season_points = 12;
    run_main_menu(v);
    EXPECT_EQ(pool::testing::read_file("pool.vpm"), players::encode_record(v.caller.record));
    const std::string& sent = line.output();
    const std::size_t first = sent.find(kPrompt);
    ASSERT_NE(first, std::string::npos);
    const std::size_t from = first + kPrompt.size();
    const std::size_t second = sent.find(kPrompt, from);
    ASSERT_NE(second, std::string::npos) << sent;
    // Nothing but the echo, the line ends and the same menu may come out, so a message or a pause
    // added to the save would fail here.
    EXPECT_EQ(sent.substr(from, second - from), "D\r\n\r\n" + sent.substr(0, first));
  }
}

}  // namespace
}  // namespace pool::door::testing
