/*
 * Drives the door services with scripted keys and a fake clock, and checks what reaches the
 * caller's line, the sysop's console and the log files. A test usually queues keys and idle spells
 * first, runs one service, then compares the bytes sent, the screen drawn from them and the keys
 * left unread. Table tests build a new door for each row, so line counts, warnings and the start
 * of the visit do not carry over. The door holds its output back until a wait, so the buffering
 * tests at the end use a line of their own that records writes and reads in order.
 */
#include "services/door_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/door_fixture.h"

namespace pool::services {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::directory_entries;
using pool::testing::DoorTest;
using pool::testing::exit_code_of;
using pool::testing::FakeClock;
using pool::testing::read_file;
using pool::testing::ScreenModel;
using pool::testing::ScriptedConnection;
using pool::testing::test_settings;
using pool::testing::write_file;

const std::string kEsc = "\x1b";

bool contains(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

// One door of its own, for the rows of a table.
struct Visit {
  // Settings are taken by value because on_console changes them before the door gets them, so a
  // row can pass its own settings without thinking of the console.
  explicit Visit(DoorSettings settings = test_settings())
      : door(caller, clock, on_console(std::move(settings))) {
    // The door keeps output in its buffer until a wait or a check. Handing its flush to the
    // scripted line lets a test look at output right after a display call. The callback holds
    // this, so a Visit must stay where it was built.
    caller.set_sender([this] { door.flush(); });
  }

  // The screen after everything sent so far.
  ScreenModel& screen() {
    // Only output that came since the last call is fed in; screen_ keeps the rows, colours and
    // cursor from before. A test can therefore ask for the screen between steps without anything
    // being drawn twice.
    screen_.feed(caller.take_new_output());
    return screen_;
  }

  // The order of these members matters. The caller is built on the clock, and the door on the
  // caller, the clock and the console, so the door comes last of the four. It is also destroyed
  // before them, while its destructor can still send what is buffered.
  FakeClock clock;
  ScriptedConnection caller{&clock};
  std::ostringstream console;
  DoorServices door;

 private:
  // Runs while door is being initialised and hands it a pointer to console, so reports land in
  // this Visit's own stream instead of the terminal or the console log.
  DoorSettings on_console(DoorSettings settings) {
    settings.console = &console;
    return settings;
  }
  ScreenModel screen_;
};

// Shows two lines and asks for a pause: true when the door paused.
bool pauses_after_two_lines(Visit& visit) {
  // Two lines are the least that bring on a pause, since one line is no page. An answered
  // input_line starts the count again, so lines shown earlier cannot stand in for these.
  visit.door.display_line("one");
  visit.door.display_line("two");
  // Only output after this point is searched, so a prompt shown earlier in the visit is not taken
  // for this pause.
  const std::size_t before = visit.caller.output().size();
  visit.door.pause_if_needed();
  return contains(visit.caller.output().substr(before), "Press (Enter)");
}

// --- input_line ------------------------------------------------------------

struct InputLineCase {
  const char* name;
  // Everything the caller types in the row, Enters included; one string may hold several lines.
  std::string keys;
  std::vector<std::string> lines;  // what each input_line returns
  // False when the row's NS ending should have turned paging off; seen from whether two further
  // lines bring a pause.
  bool paging_after = true;
  std::size_t beeps = 0;
};

// Each row is typed in one go and read back line by line. In the CR LF row the second read must
// give "B": were the LF taken as an Enter of its own, it would give an empty line. ESC before
// Enter must not swallow the Enter, although ESC also begins the key sequences that are skipped.
TEST_F(DoorTest, InputLineEditsUpcasesAndEndsAtEnter) {
  const std::string x255(255, 'x');
  const std::string up255(255, 'X');
  // Some keys are split into two literals because a hex escape takes every hex digit after it:
  // "\x7f" followed directly by c would be read as one number. The CR NUL row gives its length, 5,
  // since the string would otherwise end at the NUL.
  const std::vector<InputLineCase> cases = {
      {"trailing ' ns' turns paging off", "r ns\r", {"R"}, false},
      {"trailing ';NS' turns paging off", "p;NS\r", {"P"}, false},
      {"NS not at the end keeps paging", "ns x\r", {"NS X"}, true},
      {"NS without blank or semicolon is text", "pns\r", {"PNS"}, true},
      {"a to z only are upper-cased", "az{}`~\x82\xe9\xa4!\r", {"AZ{}`~\x82\xe9\xa4!"}},
      {"backspace erases", "abx\bc\r", {"ABC"}},
      {"DEL erases",
       "abx\x7f\x7f"
       "c\r",
       {"AC"}},
      {"backspace on an empty line does nothing",
       "\b\b\x7f"
       "a\r",
       {"A"}},
      {"CR LF is one Enter", "a\r\nb\r", {"A", "B"}},
      {"CR NUL is one Enter", std::string("a\r\0b\r", 5), {"A", "B"}},
      {"lone CR", "a\rb\r", {"A", "B"}},
      {"lone LF", "a\nb\n", {"A", "B"}},
      {"LF LF is two Enters", "a\n\nb\r", {"A", "", "B"}},
      {"CR CR is two Enters", "a\r\rb\r", {"A", "", "B"}},
      {"CR LF LF is two Enters", "a\r\n\nb\r", {"A", "", "B"}},
      {"arrow keys ignored",
       "a\x1b[Ab\x1b[Dc\x1bOB"
       "d\r",
       {"ABCD"}},
      {"key sequence with parameters ignored", "a\x1b[1;5Cb\x1b[3~c\r", {"ABC"}},
      {"ESC then Enter still ends the line", "a\x1b\rb\r", {"A", "B"}},
      {"255 characters fit", x255 + "\r", {up255}},
      {"beyond 255 beeps and is dropped", x255 + "yz\r", {up255}, true, 2},
  };
  for (const InputLineCase& row : cases) {
    SCOPED_TRACE(row.name);
    Visit visit;
    visit.caller.keys(row.keys);
    for (const std::string& expected : row.lines) {
      EXPECT_EQ(visit.door.input_line(), expected);
    }
    EXPECT_FALSE(visit.door.session_over());
    // Nothing may stay behind: a leftover half of CR LF or the tail of an arrow key would turn up
    // in the next answer.
    EXPECT_EQ(visit.caller.keys_left(), 0u);
    EXPECT_EQ(count_of(visit.caller.output(), "\a"), row.beeps);
    // Comes last because it sends more output and may bring up a prompt, which would upset the
    // counts above.
    EXPECT_EQ(pauses_after_two_lines(visit), row.paging_after);
  }
}

// Traced through the keys: the backspace finds an empty line and must leave the prompt's blank
// alone, A and B are typed, DEL takes the B, C follows, the arrow key is skipped and D ends it,
// giving "ACD" after "Cmd? ". The Enter then moves the cursor to row 2, column 1.
TEST_F(DoorTest, InputLineEchoesWhatIsTypedAndEndsWithANewline) {
  door().display("Cmd? ");
  caller.keys(
      "\bAB\x7f"
      "C\x1b[DD\r");
  const std::string typed = door().input_line();
  EXPECT_EQ(typed, "ACD");
  EXPECT_EQ(screen().row_text(1), "Cmd? ACD") << screen().dump();
  EXPECT_EQ(screen().cursor_row(), 2);
  EXPECT_EQ(screen().cursor_column(), 1);
}

// A line of at most n characters: a key beyond beeps and is neither kept
// nor shown; erasing makes room again.
TEST_F(DoorTest, InputLineOfAGivenLengthBeepsBeyondIt) {
  // The upper-casing is in the line returned, not in the echo, so line and shown differ in case.
  // Eleven digits into three places leave 11 - 3 = 8 beeps. In "abcd\bd" the first d beeps, the
  // backspace takes the c, and the second d fits.
  const struct {
    const char* name;
    std::string keys;
    std::size_t max_length;
    std::string line;
    std::string shown;  // the row after the prompt
    std::size_t beeps;
  } cases[] = {
      {"fits", "abc\r", 3, "ABC", "abc", 0},
      {"eleven digits in three", "99999999999\r", 3, "999", "999", 8},
      {"erased, then typed again", "abcd\bd\r", 3, "ABD", "abd", 1},
      {"twelve of twenty", std::string(20, 'z') + "\r", 12, std::string(12, 'Z'),
       std::string(12, 'z'), 8},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Visit visit;
    visit.caller.keys(row.keys);
    EXPECT_EQ(visit.door.input_line(row.max_length), row.line);
    EXPECT_EQ(count_of(visit.caller.output(), "\a"), row.beeps);
    ScreenModel shown;
    shown.feed(visit.caller.output());
    EXPECT_EQ(shown.row_text(1), row.shown);
  }
}

// What was typed before the hang-up is thrown away, so half an answer is not acted on. An empty
// line can also be a plain Enter; code that must tell the two apart asks session_over.
TEST_F(DoorTest, InputLineHangUpMidLineGivesAnEmptyLine) {
  caller.keys("abc").hang_up();
  const std::string typed = door().input_line();
  EXPECT_EQ(typed, "");
  EXPECT_TRUE(door().session_over());
}

// --- next_word ---------------------------------------------------------------

TEST_F(DoorTest, NextWordTakesTheFirstWord) {
  // The value comes from the digits the word starts with: "12AB" gives 12 and "P" gives 0, so 0
  // alone does not say whether a number was typed. The delimiter is taken off with the word, which
  // is why "250 X" leaves "X" without the blank.
  const struct {
    const char* name;
    std::string line;
    std::string word;
    std::int16_t value;
    std::string rest;
  } cases[] = {
      {"blanks, P, semicolon, T", "  P;T", "P", 0, "T"},
      {"empty line", "", "", 0, ""},
      {"blanks only", "   ", "", 0, ""},
      {"digits then letters", "12AB", "12AB", 12, ""},
      {"number word", "250 X", "250", 250, "X"},
      {"comma ends a word", "A,B", "A", 0, "B"},
      {"tab ends a word", "A\tB", "A", 0, "B"},
      {"other control character ends a word",
       "AB\x01"
       "CD",
       "AB", 0, "CD"},
      {"blank ends a word, the rest stays whole", "WORD REST OF IT", "WORD", 0, "REST OF IT"},
      {"code page 437 letters belong to the word", "\x82T X", "\x82T", 0, "X"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A copy, because next_word shortens the line it is given.
    std::string line = row.line;
    const NextWord next = next_word(line);
    EXPECT_EQ(next.command_word, row.word);
    EXPECT_EQ(next.command_value, row.value);
    EXPECT_EQ(line, row.rest);
  }
}

// After "T" the comma is gone but the blank behind it is still there; the next call skips it as a
// leading blank, so ", " does not produce an empty word between T and 12. The fourth call finds
// nothing left and gives an empty word, which is how a loop over a line knows to stop.
TEST_F(DoorTest, NextWordWalksThroughALine) {
  std::string line = "P;T, 12 ";
  std::vector<std::string> words;
  words.reserve(4);
  for (int i = 0; i < 4; ++i) words.push_back(next_word(line).command_word);
  EXPECT_EQ(words, (std::vector<std::string>{"P", "T", "12", ""}));
}

// --- press_enter and pause_if_needed ----------------------------------------

TEST_F(DoorTest, PressEnterLeavesAnEmptyLineWhereThePromptWas) {
  for (bool graphics : {true, false}) {
    SCOPED_TRACE(graphics ? "graphics" : "no graphics");
    DoorSettings settings = test_settings();
    settings.caller.graphics = graphics;
    Visit visit(settings);
    visit.door.display_line("Standings");
    visit.door.display("so far");
    // Eight keys, of which press_enter must take four: a, b, c and the Enter. The letters of
    // "next" stay for the following answer.
    visit.caller.keys("abc\rnext");
    // Taken before the call, while the cursor still stands behind "so far" on row 2; the prompt
    // then belongs on row 3.
    const int prompt_row = visit.screen().cursor_row() + 1;  // press_enter starts with newline

    visit.door.press_enter();

    const std::string& sent = visit.caller.output();
    EXPECT_TRUE(contains(sent, "Press (Enter) to continue:"));
    ScreenModel& screen = visit.screen();
    EXPECT_EQ(screen.row_text(prompt_row - 1), "so far") << screen.dump();
    EXPECT_EQ(screen.row_text(prompt_row), "") << screen.dump();
    EXPECT_EQ(screen.cursor_row(), prompt_row);
    EXPECT_EQ(screen.cursor_column(), 1);
    EXPECT_EQ(visit.caller.keys_left(), 4u) << "reads up to Enter only";
    if (graphics) {
      // A graphics caller's prompt is erased by CR and ESC[K. Without graphics the row has to come
      // out empty with no escape sequence at all, so there the test relies on the screen check
      // above and on the final CR.
      EXPECT_TRUE(contains(sent, kEsc + "[1;33mPress (Enter) to continue: "));
      EXPECT_TRUE(sent.ends_with("\r" + kEsc + "[K"));
    } else {
      EXPECT_FALSE(contains(sent, kEsc)) << "no escape sequence for a caller without graphics";
      EXPECT_TRUE(sent.ends_with("\r")) << "back at column 1 by CR";
    }
    // What was typed before the Enter is gone: the next answer is only the
    // keys after it.
    visit.caller.keys("\r");
    EXPECT_EQ(visit.door.input_line(), "NEXT");
  }
}

// The first call does not pause and must not reset the count either: "one" still counts when "two"
// arrives, and together they make the pause. The pause itself does reset it, so the third call
// sends nothing and needs no key.
TEST_F(DoorTest, PauseIfNeededOnlyAfterMoreThanOneLine) {
  door().display_line("one");
  door().pause_if_needed();
  EXPECT_FALSE(contains(caller.output(), "Press (Enter)")) << "one line is no page";
  caller.keys("\r");
  door().display_line("two");
  door().pause_if_needed();
  EXPECT_EQ(count_of(caller.output(), "Press (Enter)"), 1u);
  door().pause_if_needed();
  EXPECT_EQ(count_of(caller.output(), "Press (Enter)"), 1u) << "the count starts again";
}

// --- edit_field --------------------------------------------------------------

struct EditFieldCase {
  const char* name;
  // Part of the result unless it is erased, but not drawn by edit_field, so shown holds only what
  // the keys put on the screen.
  std::string start;  // the field's content before
  std::size_t max;
  bool echo;
  bool auto_enter;
  std::string keys;
  std::string result;
  std::string shown;  // row 1 of the screen afterwards
  std::size_t beeps = 0;
  // Keys still waiting once the field has ended, which shows that it stopped at Enter or when full
  // and read no further.
  std::size_t keys_left = 0;
};

// With "12" to start from, the key 3 gives "123" but shows only "3". ESC clears the starting
// content along with the typed part, so "12" and "34" both go and "xy" remains. With echo off,
// "ab\bcd" leaves three dots for "acd", and the blanks that Tab fills in show as dots too. A
// buffer already full under auto_enter returns at once, leaving both keys unread.
TEST_F(DoorTest, EditFieldEditsIntoTheBuffer) {
  const std::vector<EditFieldCase> cases = {
      {"typed text is kept as typed", "", 10, true, false, "aB c\r", "aB c", "aB c"},
      {"starts from the buffer's content", "12", 10, true, false, "3\r", "123", "3"},
      {"backspace erases the content too", "12", 10, true, false,
       "\b\b\b"
       "9\r",
       "9", "9"},
      {"DEL erases", "", 10, true, false,
       "ab\x7f"
       "c\r",
       "ac", "ac"},
      {"ESC erases the field, typing goes on", "12", 10, true, false, "34\x1bxy\r", "xy", "xy"},
      {"ESC then Enter gives an empty field", "", 10, true, false, "ab\x1b\rz", "", "", 0, 1},
      {"Tab pads with blanks to the maximum", "", 5, true, false, "ab\t\r", "ab   ", "ab"},
      {"a key beyond the maximum beeps", "", 3, true, false, "abcd\r", "abc", "abc", 1},
      {"echo 0 shows dots", "", 10, false, false, "ab\bcd\r", "acd", "..."},
      {"echo 0 Tab shows dots", "", 4, false, false, "a\t\r", "a   ", "...."},
      {"auto-Enter ends when full", "", 3, true, true, "abcd", "abc", "abc", 0, 1},
      {"auto-Enter on a full buffer reads nothing", "xyz", 3, true, true, "a\r", "xyz", "", 0, 2},
      {"Enter early with auto-Enter", "", 3, true, true, "a\rb", "a", "a", 0, 1},
  };
  for (const EditFieldCase& row : cases) {
    SCOPED_TRACE(row.name);
    Visit visit;
    visit.caller.keys(row.keys);
    EXPECT_EQ(visit.door.edit_field(row.max, row.echo, row.auto_enter, row.start), row.result);
    EXPECT_FALSE(visit.door.session_over());
    EXPECT_EQ(visit.caller.keys_left(), row.keys_left);
    EXPECT_EQ(count_of(visit.caller.output(), "\a"), row.beeps);
    EXPECT_FALSE(contains(visit.caller.output(), "\n")) << "no newline after a field";
    ScreenModel& screen = visit.screen();
    EXPECT_EQ(screen.row_text(1), row.shown) << screen.dump();
    EXPECT_EQ(screen.cursor_row(), 1);
  }
}

// --- display -----------------------------------------------------------------

TEST_F(DoorTest, DisplaySendsColourOnlyToAGraphicsCaller) {
  // "@X1E" sets both colours, 1 the blue background (44) and E the bright yellow text (1;33),
  // after a reset. "$RED$" changes only the text colour, so the blue background stays under "now".
  // A caller without graphics gets neither the sequences nor the codes themselves.
  const struct {
    bool graphics;
    std::string sent;
  } cases[] = {
      {true, kEsc + "[0;1;33;44mPick " + kEsc + "[1;31mnow\r\n"},
      {false, "Pick now\r\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.graphics ? "graphics" : "no graphics");
    DoorSettings settings = test_settings();
    settings.caller.graphics = row.graphics;
    Visit visit(settings);
    visit.door.display_line("@X1EPick $RED$now");
    EXPECT_EQ(visit.caller.output(), row.sent);
  }
}

// Of 243 characters the last three are dropped without notice. Lines of a display file do not have
// this limit.
TEST_F(DoorTest, DisplayCutsAt240Characters) {
  door().display(std::string(240, 'a') + "bcd");
  EXPECT_EQ(caller.output(), std::string(240, 'a'));
}

TEST_F(DoorTest, ShowTimeStatusUsesTheClock) {
  door();  // the visit starts now
  // Five and a half minutes: the half is dropped from the time used, so 5 are used and 60 - 5 = 55
  // are left.
  clock.advance_ms(5 * 60000 + 30000);
  door().show_time_status();
  EXPECT_EQ(screen().row_text(1), "(5 used, 55 left)");
  // The checked columns follow the text "(5 used, 55 left)": the bracket is column 1, the 5 is
  // column 2, the 55 starts at column 10 and the closing bracket is column 17. A figure of another
  // width would move them.
  EXPECT_EQ(screen().cell(1, 1).foreground, 14) << "yellow";
  EXPECT_EQ(screen().cell(1, 2).foreground, 10) << "green";
  EXPECT_EQ(screen().cell(1, 10).foreground, 12) << "red";
  EXPECT_EQ(screen().cell(1, 17).foreground, 14) << "yellow";
  EXPECT_EQ(screen().cursor_column(), 19) << "a blank after it";
}

// ESC[2J by itself leaves the cursor where it was, so ESC[H must follow to bring it home.
// cursor_to takes the column first but the sequence has the row first: (7, 12) becomes ESC[12;7f.
TEST_F(DoorTest, ClearScreenAndCursorTo) {
  door().clear_screen();
  EXPECT_EQ(caller.take_new_output(), kEsc + "[2J" + kEsc + "[H");
  door().cursor_to(7, 12);
  EXPECT_EQ(caller.take_new_output(), kEsc + "[12;7f");
  EXPECT_EQ(screen().cursor_row(), 12);
  EXPECT_EQ(screen().cursor_column(), 7);
}

// Unlike colour codes, these two are not held back by the graphics setting. Code that has to stay
// plain for such a caller must not call them.
TEST_F(DoorTest, ScreenSequencesGoEvenToACallerWithoutGraphics) {
  DoorSettings settings = test_settings();
  settings.caller.graphics = false;
  make_door(settings);
  door().clear_screen();
  door().cursor_to(1, 2);
  EXPECT_EQ(caller.output(), kEsc + "[2J" + kEsc + "[H" + kEsc + "[2;1f");
}

// --- display_file ------------------------------------------------------------

TEST_F(DoorTest, DisplayFileChoosesTheFile) {
  const struct {
    const char* name;
    bool graphics;
    std::vector<std::pair<std::string, std::string>> files;
    std::string asked;
    std::string shown;  // row 1
  } cases[] = {
      {"G file preferred for graphics",
       true,
       {{"news", "plain"}, {"newsG", "graphic"}},
       "news",
       "graphic"},
      {"G file not for others", false, {{"news", "plain"}, {"newsG", "graphic"}}, "news", "plain"},
      {"graphics caller without a G file", true, {{"news", "plain"}}, "news", "plain"},
      {"found in another letter case", false, {{"NEWS", "plain"}}, "news", "plain"},
      {"G file in another letter case",
       true,
       {{"HELP", "plain"}, {"HELPG", "graphic"}},
       "help",
       "graphic"},
      {"missing file shows nothing", true, {{"other", "text"}}, "news", ""},
      {"an empty name is no file, not G", true, {{"G", "graphic"}}, "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::create_directory(row.name);
    // Each row works in a directory of its own, so files written for earlier rows cannot be found
    // by mistake.
    std::filesystem::current_path(row.name);
    for (const auto& [name, text] : row.files) write_file(name, text + "\r\n");
    DoorSettings settings = test_settings();
    settings.caller.graphics = row.graphics;
    Visit visit(settings);
    visit.door.display_file(row.asked);
    EXPECT_EQ(visit.screen().row_text(1), row.shown);
    // An empty first row could also come from a blank line or a stray sequence, so for a file that
    // is not shown the output itself has to be empty.
    if (row.shown.empty()) {
      EXPECT_EQ(visit.caller.output(), "");
    }
    EXPECT_EQ(visit.console.str(), "") << "a missing display file is no error";
    // Back to the parent before the next row, whose directory name is relative. An ASSERT in this
    // loop would leave the test before this line, in the wrong directory.
    std::filesystem::current_path("..");
  }
}

TEST_F(DoorTest, DisplayFileExpandsColourAndStopsAtCtrlZ) {
  // The text is split after \x1a because the a of "after" is a hex digit and would join the
  // escape. Everything from the Ctrl-Z on, the character included, stays unshown.
  write_file("bull",
             "@X0Ayes\r\nno colour\r\n\x1a"
             "after\r\n");
  door().display_file("bull");
  EXPECT_EQ(screen().row_text(1), "yes");
  EXPECT_EQ(screen().cell(1, 1).foreground, 10);
  EXPECT_EQ(screen().row_text(2), "no colour");
  EXPECT_EQ(screen().row_text(3), "");
  EXPECT_FALSE(contains(caller.output(), "after"));
}

// Both lines are longer than the 240 characters that display takes. In the second one the colour
// code fills characters 239 to 242, so sending the line in pieces of 240 would tear it into "@X"
// and "0E" and show both as text.
TEST_F(DoorTest, DisplayFileShowsLongLinesWhole) {
  std::string digits;
  for (int i = 0; i < 300; ++i) digits.push_back(static_cast<char>('0' + i % 10));
  // A colour code across the 240th character must still be translated.
  const std::string coloured = std::string(238, 'x') + "@X0Eyellow" + std::string(20, 'z');
  write_file("long", crlf_lines({digits, coloured}));
  door().display_file("long");
  const std::string& sent = caller.output();
  EXPECT_TRUE(contains(sent, digits + "\r\n"));
  EXPECT_TRUE(contains(
      sent, std::string(238, 'x') + kEsc + "[0;1;33;40myellow" + std::string(20, 'z') + "\r\n"));
  EXPECT_FALSE(contains(sent, "@X"));
}

// A huge line is cut at the door's line limit (16 KiB) rather than read
// whole; the lines after it are still shown.
TEST_F(DoorTest, DisplayFileCutsAHugeLineAndGoesOn) {
  const std::string huge(8 * 1024 * 1024, 'x');
  write_file("huge", "first\r\n" + huge + "\r\nlast\r\n");
  DoorSettings settings = test_settings();
  // No paging, so no "More:" prompt can wait for a key or get between the lines compared below.
  settings.caller.page_length = 0;
  make_door(settings);
  door().display_file("huge");
  const std::string& sent = caller.output();
  // The three lines as shown come to 7 + 16386 + 6 = 16399 bytes; the bound leaves some room but
  // is far below the 8 MiB in the file.
  EXPECT_LT(sent.size(), 20000u);
  EXPECT_TRUE(contains(sent, "first\r\n" + std::string(16384, 'x') + "\r\nlast\r\n"));
}

// A device or a pipe behind a display file's name would never end (or never
// open): it shows nothing, and the sysop's console says why.
TEST_F(DoorTest, DisplayFileThatIsNotAFileShowsNothing) {
  std::filesystem::create_symlink("/dev/zero", "zero");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  for (const char* name : {"zero", "pipe"}) {
    SCOPED_TRACE(name);
    // Opening a pipe that has no writer normally blocks, so if the file type went unchecked this
    // call would hang rather than fail.
    door().display_file(name);
    EXPECT_EQ(caller.output(), "");
    EXPECT_TRUE(contains(console.str(), name)) << console.str();
  }
}

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

struct PagingCase {
  const char* name;
  // Lines shown before a "More:"; lengths of 5 and below turn paging off.
  int page_length;
  int lines;
  std::string keys;
  std::size_t prompts;
  int last_line;  // the last line shown
  bool graphics = true;
};

TEST_F(DoorTest, DisplayFilePagesWithMore) {
  const std::vector<PagingCase> cases = {
      {"Enter goes on", 10, 25, "\r\r", 2, 25},
      {"Y goes on", 10, 25, "y\r\r", 2, 25},
      {"N stops", 10, 25, "n\r", 1, 10},
      {"N stops, no graphics", 10, 25, "N\r", 1, 10, false},
      {"NS goes non-stop", 10, 25, "ns\r", 1, 25},
      {"backspace edits the answer", 10, 25, "x\bn\r", 1, 10},
      {"a page exactly is no prompt", 10, 10, "", 0, 10},
      {"one line beyond a page", 10, 11, "\r", 1, 11},
      {"page length 5 never pages", 5, 25, "", 0, 25},
      {"page length 0 never pages", 0, 25, "", 0, 25},
      {"page length 6 pages", 6, 8, "\r", 1, 8},
  };
  write_file("list", numbered_lines(25));
  write_file("ten", numbered_lines(10));
  write_file("eleven", numbered_lines(11));
  write_file("eight", numbered_lines(8));
  for (const PagingCase& row : cases) {
    SCOPED_TRACE(row.name);
    DoorSettings settings = test_settings();
    settings.caller.page_length = row.page_length;
    settings.caller.graphics = row.graphics;
    Visit visit(settings);
    visit.caller.keys(row.keys);
    // Any count other than 25, 10 or 11 falls through to the file of eight lines; a row with a new
    // count needs its own file and its own branch here.
    visit.door.display_file(row.lines == 25   ? "list"
                            : row.lines == 10 ? "ten"
                            : row.lines == 11 ? "eleven"
                                              : "eight");
    const std::string& sent = visit.caller.output();
    EXPECT_EQ(count_of(sent, "More:"), row.prompts);
    EXPECT_TRUE(contains(sent, "Line " + std::to_string(row.last_line) + "\r\n"));
    EXPECT_FALSE(contains(sent, "Line " + std::to_string(row.last_line + 1) + "\r\n"));
    EXPECT_EQ(visit.caller.keys_left(), 0u);
    EXPECT_FALSE(visit.door.session_over());
    if (!row.graphics) {
      EXPECT_FALSE(contains(sent, kEsc));
    }
    // An answered prompt is wiped and the cursor brought back to column 1, so the next line of the
    // file starts where "More:" stood.
    ScreenModel& screen = visit.screen();
    EXPECT_FALSE(contains(screen.dump(), "More")) << "the prompt is erased\n" << screen.dump();
    EXPECT_EQ(screen.cursor_column(), 1);
  }
}

TEST_F(DoorTest, DisplayFileCountsLinesShownBeforeIt) {
  DoorSettings settings = test_settings();
  settings.caller.page_length = 10;
  make_door(settings);
  write_file("list", numbered_lines(5));
  for (int i = 0; i < 8; ++i) door().display_line("menu");
  caller.keys("n\r");
  door().display_file("list");
  EXPECT_EQ(count_of(caller.output(), "More:"), 1u);
  EXPECT_TRUE(contains(caller.output(), "Line 2\r\n"));
  EXPECT_FALSE(contains(caller.output(), "Line 3"));
}

// The caller has read everything up to a prompt once it is answered: the
// lines before it do not count towards the next "More:".
TEST_F(DoorTest, AnAnswerStartsThePageAgain) {
  const std::function<void(DoorServices&)> answers[] = {
      [](DoorServices& d) { d.input_line(); },
      [](DoorServices& d) { d.edit_field(10, true, false); },
  };
  for (const auto& answer : answers) {
    DoorSettings settings = test_settings();
    settings.caller.page_length = 10;
    Visit visit(settings);
    // Nine lines fit a page of ten even if the newline that input_line sends is counted. With the
    // eight menu lines still counted it would be 17, and a prompt would appear.
    write_file("list", numbered_lines(9));
    for (int i = 0; i < 8; ++i) visit.door.display_line("menu");
    visit.caller.line("x");
    answer(visit.door);
    visit.door.display_file("list");
    EXPECT_EQ(count_of(visit.caller.output(), "More:"), 0u);
    EXPECT_TRUE(contains(visit.caller.output(), "Line 9\r\n"));
  }
}

// The NS typed at an ordinary prompt also holds for files shown later. With paging on, these 25
// lines would bring two prompts.
TEST_F(DoorTest, NonStopLineTurnsDisplayFilePagingOff) {
  DoorSettings settings = test_settings();
  settings.caller.page_length = 10;
  make_door(settings);
  write_file("list", numbered_lines(25));
  caller.line("r ns");
  door().input_line();
  door().display_file("list");
  EXPECT_EQ(count_of(caller.output(), "More:"), 0u);
  EXPECT_TRUE(contains(caller.output(), "Line 25\r\n"));
}

// --- time ------------------------------------------------------------------

TEST_F(DoorTest, TimeLimitWarnsThenEndsTheVisit) {
  DoorSettings settings = test_settings();
  settings.caller.minutes_left = 3;
  make_door(settings);
  // Ten minutes without a key. The limit of 3 minutes comes before the keyboard time-out of 5, so
  // only the limit may end the visit.
  caller.idle(600).line("late");
  const std::string typed = door().input_line();
  const std::string& sent = caller.output();
  const std::size_t two = sent.find("two minutes");
  const std::size_t one = sent.find("one minute");
  const std::size_t over = sent.find("Time Limit Exceeded!");
  ASSERT_NE(over, std::string::npos);
  // A warning that was not sent gives npos, the largest value, so these comparisons fail for a
  // missing warning as well as for a wrong order.
  EXPECT_LT(two, one);
  EXPECT_LT(one, over);
  EXPECT_EQ(count_of(sent, "Time Limit Exceeded!"), 1u);
  EXPECT_TRUE(door().session_over());
  EXPECT_EQ(typed, "");
  EXPECT_EQ(caller.keys_left(), 5u) << "the typed line came too late";
  // The limit is at 180000 ms; one second more is allowed for the wait to notice it.
  EXPECT_LE(clock.monotonic_ms(), 181000) << "ended at the limit, not after the wait";
  EXPECT_EQ(door().minutes_left(), 0);
  EXPECT_FALSE(contains(sent, "Keyboard Time Expired!"));
}

TEST_F(DoorTest, KeyboardTimeOutWarnsThenEndsTheVisit) {
  // 400 seconds without a key, past the 300 of the default time-out, while the 60 minutes of the
  // visit are far from used up.
  caller.idle(400).line("late");
  door().input_line();
  const std::string& sent = caller.output();
  const std::size_t warning = sent.find("still there");
  const std::size_t over = sent.find("Keyboard Time Expired!");
  ASSERT_NE(over, std::string::npos);
  EXPECT_LT(warning, over);
  EXPECT_TRUE(door().session_over());
  EXPECT_EQ(caller.keys_left(), 5u);
  EXPECT_GE(clock.monotonic_ms(), 300000) << "not before the idle minutes";
  EXPECT_LE(clock.monotonic_ms(), 301000);
  EXPECT_FALSE(contains(sent, "Time Limit"));
}

TEST_F(DoorTest, AKeyResetsTheKeyboardTimeOut) {
  // The three waits come to 810 seconds, well beyond 300, but each alone is shorter, so the visit
  // goes on only if every key starts the idle time again. The warning has to be armed again as
  // well, since it must appear in all three waits.
  caller.idle(270).keys("a").idle(270).keys("b").idle(270).keys("\r");
  const std::string typed = door().input_line();
  EXPECT_EQ(typed, "AB");
  EXPECT_FALSE(door().session_over());
  EXPECT_FALSE(contains(caller.output(), "Keyboard Time Expired!"));
  EXPECT_EQ(count_of(caller.output(), "still there"), 3u) << "each wait warned again";
}

TEST_F(DoorTest, IdleMinutesSettingIsTheTimeOut) {
  DoorSettings settings = test_settings();
  settings.idle_minutes = 10;
  make_door(settings);
  // Seven minutes lie between the default of 5 and the 10 set here: with the default the visit
  // would have ended before "ok" arrived.
  caller.idle(420).line("ok");
  const std::string typed = door().input_line();
  EXPECT_EQ(typed, "OK");
  EXPECT_FALSE(door().session_over());
}

// Without the full-screen layout a warning is a new line at the cursor; with
// it the warning goes on the bottom row and the typed answer goes on where
// it stood, unless the answer itself is on the bottom row.
TEST_F(DoorTest, WarningsStandAtTheCursorOrOnTheBottomRow) {
  // The waits are chosen to bring exactly one warning. After 70 seconds of a 3-minute visit 110
  // are left, under two minutes but over one; 250 seconds without a key are past the keyboard
  // warning but short of the 300 that end the visit.
  const struct {
    const char* name;
    int minutes_left;
    int idle_seconds;
    const char* warning;
  } warnings[] = {
      {"time limit", 3, 70, "Warning: less than two minutes left!"},
      {"keyboard", 60, 250, "Are you still there?  Press a key, or the door will end shortly."},
  };
  // With the prompt on row 25, the warning has no free row and the screen scrolls up by two: the
  // prompt ends on row 23, the warning on 24, and the next key lands on 25.
  const struct {
    const char* name;
    bool full_screen;
    int prompt_row;
    int warning_row;  // 25 alone: the answer was not moved
    int answer_row;   // where the prompt and the first key end up
  } layouts[] = {
      {"line mode", false, 5, 6, 5},
      {"full screen", true, 5, 25, 5},
      {"full screen, prompt on the bottom row", true, 25, 24, 23},
  };
  for (const auto& row : warnings) {
    for (const auto& layout : layouts) {
      SCOPED_TRACE(std::string(row.name) + ", " + layout.name);
      DoorSettings settings = test_settings();
      settings.caller.minutes_left = row.minutes_left;
      Visit visit(settings);
      visit.door.set_full_screen(layout.full_screen);
      visit.door.clear_screen();
      visit.door.cursor_to(10, layout.prompt_row);
      visit.door.display("Answer >");
      // The idle spell falls between the two keys, so the warning arrives in the middle of an
      // answer, and where the b lands shows whether the cursor was put back.
      visit.caller.keys("a").idle(row.idle_seconds).keys("b");
      // Ends on the second key, without Enter.
      ASSERT_EQ(visit.door.edit_field(2, true, true), "ab");
      const ScreenModel& m = visit.screen();
      const std::string prompt = std::string(9, ' ') + "Answer >";
      EXPECT_EQ(m.row_text(layout.warning_row), row.warning) << m.dump();
      if (layout.warning_row == 25) {
        EXPECT_EQ(m.row_text(layout.answer_row), prompt + "ab");
        EXPECT_EQ(m.row_text(layout.answer_row + 1), "");
        EXPECT_EQ(m.cursor_row(), layout.answer_row);
        // "Answer >" fills columns 10 to 17, a and b go to 18 and 19, which leaves the cursor at
        // 20.
        EXPECT_EQ(m.cursor_column(), 20);
      } else {
        EXPECT_EQ(m.row_text(layout.answer_row), prompt + "a");
        // The warning broke the line, so the rest of the answer goes on at the start of the row
        // below it; the key typed before stays behind the prompt.
        EXPECT_EQ(m.row_text(layout.warning_row + 1), "b");
      }
    }
  }
}

TEST_F(DoorTest, MinutesLeftAndUsed) {
  // Started minutes are not counted as used: 59 minutes and 59 seconds are 59 used and 1 left.
  // Past the limit the minutes used go on growing, while the minutes left stop at 0 instead of
  // going negative.
  const struct {
    std::int64_t elapsed_ms;
    int used;
    int left;
  } cases[] = {
      {0, 0, 60},
      {5 * 60000, 5, 55},
      {59 * 60000 + 59000, 59, 1},
      {61 * 60000, 61, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.elapsed_ms);
    Visit visit;
    visit.clock.advance_ms(row.elapsed_ms);
    EXPECT_EQ(visit.door.minutes_used(), row.used);
    EXPECT_EQ(visit.door.minutes_left(), row.left);
  }
}

TEST_F(DoorTest, DateAndTimeFromTheClock) {
  // Every part is padded to two digits and the year keeps its last two, so 2000 gives "00" and
  // 1999 gives "99". Dates written this way do not sort across the turn of the century.
  const struct {
    int year, month, day, hour, minute;
    std::string date, time;
  } cases[] = {
      {2026, 12, 22, 12, 0, "261222", "12:00"},
      {2009, 1, 5, 7, 3, "090105", "07:03"},
      {2000, 2, 29, 23, 59, "000229", "23:59"},
      {1999, 10, 31, 0, 0, "991031", "00:00"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.date);
    // The door is built by hand here because the clock inside a Visit starts at a fixed time that
    // the row could not choose.
    FakeClock at(row.year, row.month, row.day, row.hour, row.minute);
    ScriptedConnection line(&at);
    DoorServices door(line, at, test_settings());
    EXPECT_EQ(door.date_yymmdd(), row.date);
    EXPECT_EQ(door.time_hhmm(), row.time);
  }
}

TEST_F(DoorTest, DelaysWaitOnTheClockUnlessTurnedOff) {
  for (bool delays : {true, false}) {
    SCOPED_TRACE(delays);
    DoorSettings settings = test_settings();
    settings.delays = delays;
    Visit visit(settings);
    visit.door.delay_ms(1500);
    // The fake clock adds up the time slept, so the test takes no real time; with delays off the
    // door must not sleep at all.
    EXPECT_EQ(visit.clock.slept_ms(), delays ? 1500 : 0);
  }
}

// --- a visit that is over ------------------------------------------------------

TEST_F(DoorTest, InputReturnsAtOnceOnceTheVisitIsOver) {
  write_file("list", numbered_lines(25));
  const struct {
    const char* name;
    std::function<void(DoorServices&)> input;
  } cases[] = {
      {"input_line", [](DoorServices& d) { d.input_line(); }},
      {"press_enter", [](DoorServices& d) { d.press_enter(); }},
      {"edit_field", [](DoorServices& d) { d.edit_field(10, true, false); }},
      {"pause_if_needed",
       [](DoorServices& d) {
         d.display_line("a");
         d.display_line("b");
         d.pause_if_needed();
       }},
      {"More: prompt of display_file", [](DoorServices& d) { d.display_file("list"); }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    DoorSettings settings = test_settings();
    settings.caller.page_length = 10;
    Visit visit(settings);
    visit.door.request_logoff();
    visit.caller.keys("typed\r\r\r");
    row.input(visit.door);
    // "typed" and three Enters make eight keys, all still there.
    EXPECT_EQ(visit.caller.keys_left(), 8u);
    EXPECT_TRUE(visit.door.session_over());
    EXPECT_FALSE(contains(visit.caller.output(), "More:"));
  }
}

// --- UTF-8 callers -------------------------------------------------------------

TEST_F(DoorTest, Utf8CallerGetsAndTypesUnicode) {
  DoorSettings settings = test_settings();
  settings.utf8 = true;
  make_door(settings);
  // 0xC4 is the horizontal line of code page 437 and goes out as the three bytes of U+2500, once
  // for each character.
  door().display("\xc4\xc4 ");
  EXPECT_EQ(caller.take_new_output(), "\xe2\x94\x80\xe2\x94\x80 ");
  // Each accented letter arrives as two bytes and must become the single byte 0x82, so it counts
  // as one character of the answer. Only the t is upper-cased, since just a to z are.
  caller.keys("\xc3\xa9t\xc3\xa9\r");  // "été"
  const std::string typed = door().input_line();
  EXPECT_EQ(typed, "\x82T\x82");
  EXPECT_EQ(caller.take_new_output(), "\xc3\xa9t\xc3\xa9\r\n") << "the echo is UTF-8 too";
}

// 0x82 lies in the range 128 to 159 that becomes "?" when eight_bit_controls is set; with that
// setting off, as here, it passes unchanged.
TEST_F(DoorTest, Cp437CallerGetsBytesAsTheyStand) {
  door().display("\xc4 \x82");
  EXPECT_EQ(caller.output(), "\xc4 \x82");
}

// --- fatal errors ---------------------------------------------------------------

TEST_F(DoorTest, FatalErrorLogsTellsTheCallerAndExits99) {
  DoorSettings settings = test_settings("JOHN Q CALLER");
  settings.caller.node = 7;
  make_door(settings);
  door().program_title = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // An earlier report is put in place first, so overwriting the log instead of adding to it would
  // be noticed.
  write_file("$door.err", "earlier report\r\n");
  caller.line("unused");

  // fatal_error does not return, so it runs inside exit_code_of, which gives back the code it
  // ended with and lets the checks below follow.
  EXPECT_EQ(exit_code_of([&] { door().fatal_error("Unable to open file POOL.VPM"); }), 99);

  const std::string log = read_file("$door.err");
  ASSERT_TRUE(log.starts_with("earlier report\r\n")) << log;
  // The earlier report is 14 characters and CR LF, 16 bytes; what follows is the new one, which
  // must be a single line.
  const std::string report = log.substr(16);
  EXPECT_EQ(count_of(report, "\r\n"), 1u) << report;
  EXPECT_TRUE(report.ends_with("\r\n"));
  for (const char* part : {"12-22-26", "12:00", "Node 7", "JOHN Q CALLER", "ABCDEFGHIJKLMNOPQRST",
                           "Unable to open file POOL.VPM"}) {
    EXPECT_TRUE(contains(report, part)) << part << " in " << report;
  }
  EXPECT_FALSE(contains(report, "ABCDEFGHIJKLMNOPQRSTU")) << "title cut to 20";

  const std::string shown = screen().dump();
  EXPECT_TRUE(contains(shown, "Unable to open file POOL.VPM")) << shown;
  EXPECT_TRUE(contains(shown, "Fatal Error!  Returning to system...")) << shown;
  EXPECT_TRUE(contains(console.str(), "Unable to open file POOL.VPM"));
  // "unused" and its Enter are 7 keys: with a remote caller the fatal path does not wait for one.
  EXPECT_EQ(caller.keys_left(), 7u);
  EXPECT_EQ(clock.monotonic_ms(), 0) << "no wait with delays off";
}

// A local visit with delays on keeps the error on the screen until Enter or for 15 seconds,
// whichever comes first. Enter after 2 seconds is read and ends the wait there; Enter after 60
// comes too late and stays unread. The upper bounds allow one second on top.
TEST_F(DoorTest, FatalErrorInALocalVisit) {
  const struct {
    const char* name;
    bool delays;
    int idle_seconds;  // before the sysop presses Enter
    std::size_t keys_left;
    std::int64_t min_ms, max_ms;  // where the fake clock stands afterwards
  } cases[] = {
      {"delays off: no wait", false, 2, 1, 0, 0},
      {"delays on: waits for Enter", true, 2, 0, 2000, 3000},
      {"delays on: up to 15 seconds", true, 60, 1, 15000, 16000},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    DoorSettings settings = test_settings();
    settings.local = true;
    settings.delays = row.delays;
    Visit visit(settings);
    visit.caller.idle(row.idle_seconds).keys("\r");
    EXPECT_EQ(exit_code_of([&] { visit.door.fatal_error("Bad thing"); }), 99);
    const std::string shown = visit.screen().dump();
    EXPECT_TRUE(contains(shown, "Bad thing"));
    EXPECT_FALSE(contains(shown, "Fatal Error!")) << "only a remote caller is told that";
    EXPECT_GE(visit.clock.monotonic_ms(), row.min_ms);
    EXPECT_LE(visit.clock.monotonic_ms(), row.max_ms);
    EXPECT_EQ(visit.caller.keys_left(), row.keys_left);
    std::filesystem::remove("$door.err");
  }
}

// The input_line makes the door notice the hang-up, so the fatal error starts in a visit that is
// already over. The report must still be written and the exit code must still be 99.
TEST_F(DoorTest, FatalErrorAfterAHangUpStillLogsAndExits) {
  caller.hang_up();
  door().input_line();
  EXPECT_EQ(exit_code_of([&] { door().fatal_error("Lost it"); }), 99);
  EXPECT_TRUE(contains(read_file("$door.err"), "Lost it"));
}

// --- return_to_board ---------------------------------------------------------------

TEST_F(DoorTest, ReturnToBoard) {
  // The message goes only to a remote caller who returns to the board in the usual way. The exit
  // code is 0 in all three rows, so it does not tell a log-off from a normal return;
  // logoff_requested does.
  const struct {
    const char* name;
    bool local;
    bool logoff;
    bool message;
  } cases[] = {
      {"remote caller", false, false, true},
      {"local visit", true, false, false},
      {"after request_logoff", false, true, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    DoorSettings settings = test_settings();
    settings.local = row.local;
    Visit visit(settings);
    if (row.logoff) visit.door.request_logoff();
    EXPECT_EQ(exit_code_of([&] { visit.door.return_to_board(); }), 0);
    EXPECT_EQ(contains(visit.caller.output(), "Returning to system.  Please wait..."), row.message);
    EXPECT_EQ(visit.door.logoff_requested(), row.logoff);
  }
}

// In a remote session the console is the console log: one line per report
// with date, time and node, and nothing reaches the caller's line (which
// boards often share with standard error).
// A line that logs every write and every read in order; its keys run out
// into a hang-up, and after drop() every write fails.
class EventLine final : public Connection {
 public:
  explicit EventLine(std::string keys) : keys_(std::move(keys)) {}
  bool write(std::string_view bytes) override {
    // A failed write leaves no event, so the list holds only what really went out.
    if (dropped_) return false;
    events.push_back("write " + std::string(bytes));
    return true;
  }
  ReadResult read_byte(int) override {
    // The hang-up at the end of the keys keeps a test from waiting forever for a key it did not
    // script.
    if (dropped_ || keys_.empty()) return {ReadStatus::hangup, 0};
    events.push_back("read");
    // Converted to unsigned so that bytes above 127 arrive as 128 to 255 where char is signed.
    const unsigned char key = static_cast<unsigned char>(keys_.front());
    keys_.erase(0, 1);
    return {ReadStatus::byte, key};
  }
  void close() override { events.push_back("close"); }
  void drop() { dropped_ = true; }
  std::vector<std::string> events;

 private:
  std::string keys_;
  bool dropped_ = false;
};

// What the door shows goes out in one write at the next key wait, pause,
// hang-up check or close, and no later.
TEST(DoorOutputTest, OutputIsSentWholeAtTheNextWait) {
  const struct {
    const char* name;
    std::function<void(DoorServices&)> step;
    std::vector<std::string> events;
  } cases[] = {
      {"a key wait",
       [](DoorServices& door) {
         door.display("one ");
         door.display_line("two");
         door.cursor_to(1, 5);
         door.input_line();
       },
       // The echo of each key goes out before the next is read.
       {"write one two\r\n\x1b[5;1f", "read", "write A", "read"}},
      {"a pause, with the waits turned off",
       [](DoorServices& door) {
         // The pause sends what was shown before it even though the wait itself is turned off;
         // "after" stays in the buffer because nothing follows that would send it.
         door.display_line("wait");
         door.delay_ms(500);
         door.display("after");
       },
       {"write wait\r\n"}},
      {"a hang-up check",
       [](DoorServices& door) {
         door.display_line("shown");
         EXPECT_FALSE(door.session_over());
         door.beep();
       },
       {"write shown\r\n"}},
      {"the close",
       [](DoorServices& door) {
         door.display_line("last");
         door.close_connection();
       },
       {"write last\r\n", "close"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    EventLine line("A\r");
    DoorSettings settings = test_settings();
    settings.caller.graphics = false;
    settings.delays = false;
    DoorServices door(line, clock, settings);
    row.step(door);
    // Compared while the door still exists. Its destructor would send the rest, such as the
    // newline after the Enter, the "after" and the beep, and add one more event.
    EXPECT_EQ(line.events, row.events);
  }
}

TEST(DoorOutputTest, BufferedOutputIsNotHeldBackOrLost) {
  FakeClock clock;
  EventLine line("");
  DoorSettings settings = test_settings();
  settings.caller.graphics = false;
  {
    // The inner block ends the door's life before the last checks, so they see what its destructor
    // sends.
    DoorServices door(line, clock, settings);
    // A long listing goes out as it grows, a few kilobytes at a time.
    for (int i = 0; i < 1000; ++i) door.display_line("a line of a long listing");
    // The 1000 lines of 26 bytes make 26000 bytes. Between 2 and 10 writes means neither one write
    // at the very end nor one for each line.
    EXPECT_GE(line.events.size(), 2u);
    EXPECT_LE(line.events.size(), 10u);
    door.display("tail");
  }
  // What was left when the door went is sent then.
  ASSERT_FALSE(line.events.empty());
  EXPECT_TRUE(line.events.back().ends_with("tail"));
  std::size_t bytes = 0;
  for (const std::string& event : line.events) bytes += event.size() - std::string("write ").size();
  // The sum of all writes without their "write " prefix must be 26000 plus the 4 of "tail", so
  // nothing is lost or sent twice.
  EXPECT_EQ(bytes, 1000 * std::string("a line of a long listing\r\n").size() + 4);
}

// A console that logs what it is given among the line's events.
class EventConsole final : public std::streambuf {
 public:
  explicit EventConsole(std::vector<std::string>& events) : events_(events) {}

 protected:
  // A piece of text handed to the stream as a whole becomes one event, which lets a test compare
  // it as one string.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    events_.push_back("console " + std::string(text, static_cast<std::size_t>(count)));
    return count;
  }
  // The buffer has no put area, so a character written singly comes here and makes an event of its
  // own.
  int overflow(int c) override {
    if (c != EOF) xsputn(reinterpret_cast<const char*>(&c), 1);
    return c;
  }

 private:
  std::vector<std::string>& events_;
};

// In a LOCAL session the console and the caller's screen are one terminal:
// what the caller was shown before a console line is sent before it.
TEST(DoorOutputTest, AConsoleLineComesAfterWhatWasShownBeforeIt) {
  FakeClock clock;
  EventLine line("");
  // Shares the event list with the line, so writes to the caller and to the console can be
  // compared in one order.
  EventConsole console_buffer(line.events);
  std::ostream console(&console_buffer);
  DoorSettings settings = test_settings();
  settings.caller.graphics = false;
  settings.local = true;
  settings.console = &console;
  DoorServices door(line, clock, settings);
  door.display_line("shown first");
  door.local_console("then the report");
  door.display("and after it");
  door.local_clear_eol();
  // The third event is the end of the console line; it is counted but its text is left open. The
  // erase sequence must also wait until "and after it" has gone out, or it would clear the row at
  // the wrong place.
  ASSERT_EQ(line.events.size(), 5u);
  EXPECT_EQ(line.events[0], "write shown first\r\n");
  EXPECT_EQ(line.events[1], "console then the report");
  EXPECT_EQ(line.events[3], "write and after it");
  EXPECT_EQ(line.events[4], "console \x1b[K");
}

TEST(DoorOutputTest, ALineThatDroppedIsSeenAtTheHangUpCheck) {
  FakeClock clock;
  EventLine line("");
  DoorServices door(line, clock, test_settings());
  door.display_line("first");
  line.drop();
  // The line has dropped but the door cannot know yet: both texts are only buffered. session_over
  // tries to send them, the write fails, and that failure ends the visit without any read.
  door.display_line("to nobody");
  EXPECT_TRUE(door.session_over());
  EXPECT_EQ(line.events, std::vector<std::string>{});
}

TEST(ConsoleLogTest, RemoteConsoleReportsGoToTheConsoleLog) {
  pool::testing::TempDir dir;
  FakeClock clock(2026, 12, 22, 9, 5);
  ScriptedConnection caller{&clock};
  DoorSettings settings = test_settings();
  settings.caller.node = 3;
  // With no stream given, a remote visit writes to the log file. The TempDir comes first in the
  // test so that it outlives the door that writes there.
  settings.console = nullptr;
  DoorServices door(caller, clock, settings);
  caller.set_sender([&door] { door.flush(); });

  door.local_console("Checking the week");
  // The file name holds a CR and an LF. Each becomes a blank in the log, giving "week  2", so a
  // report stays on one line.
  door.files().report_error("FILE NOT FOUND", "week\r\n2", "open");
  // Clearing the rest of a row makes sense on a terminal only; in a remote visit it must add
  // nothing to the log.
  door.local_clear_eol();
  EXPECT_EQ(read_file("$console.log"),
            crlf_lines({"12-22-26 09:05  Node 3  Checking the week",
                        "12-22-26 09:05  Node 3   DOS error [FILE NOT FOUND] on file [week  2] "
                        "during [open]"}));
  EXPECT_EQ(caller.output(), "");
}

}  // namespace
}  // namespace pool::services
