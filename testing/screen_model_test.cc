#include "testing/screen_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/door_fixture.h"
#include "testing/fake_clock.h"
#include "testing/scripted_connection.h"

namespace pool::testing {
namespace {

TEST(ScreenModelTest, TextLandsWhereTheCursorWasPut) {
  ScreenModel screen;
  screen.feed("\x1b[5;10fHello\x1b[25;80fZ");
  EXPECT_EQ(screen.text_at(5, 10, 5), "Hello") << screen.dump();
  EXPECT_EQ(screen.row_text(5), "         Hello");
  EXPECT_EQ(screen.cell(5, 9).text, "");
  EXPECT_EQ(screen.cell(25, 80).text, "Z");
  EXPECT_EQ(screen.row_text(1), "");
}

TEST(ScreenModelTest, ColoursReadBackAsPcColourNumbers) {
  struct Case {
    const char* bytes;
    int foreground;
    int background;
    bool blink;
  } cases[] = {
      {"\x1b[0;1;33;44mX", 14, 1, false},  // bright yellow on blue
      {"\x1b[0;1;31;5mX", 12, 0, true},    // blinking bright red
      {"\x1b[0;33mX", 6, 0, false},        // brown: bold is what brightens
      {"\x1b[0;36;41mX", 3, 4, false},     // cyan on red: ANSI order differs
      {"\x1b[0;1;37;42mX", 15, 2, false},
      {"\x1b[0;34;47mX", 1, 7, false},
      {"\x1b[0;1;30mX", 8, 0, false},          // dark grey
      {"\x1b[0;95mX", 13, 0, false},           // a bright colour by number
      {"\x1b[1;33;44m\x1b[0mX", 7, 0, false},  // reset gives the defaults
      {"X", 7, 0, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(row.bytes)));
    ScreenModel screen;
    screen.feed(row.bytes);
    const Cell cell = screen.cell(1, 1);
    EXPECT_EQ(cell.text, "X");
    EXPECT_EQ(cell.foreground, row.foreground);
    EXPECT_EQ(cell.background, row.background);
    EXPECT_EQ(cell.blink, row.blink);
  }
}

// A light-background terminal: what is left to the defaults (a reset, SGR
// 39 and 49, bold without a colour) is dark on white; named colours are
// the same on both.
TEST(ScreenModelTest, ALightTerminalShowsItsOwnDefaults) {
  struct Case {
    const char* bytes;
    int foreground;
    int background;
  } cases[] = {
      {"X", 0, 15},
      {"\x1b[0mX", 0, 15},
      {"\x1b[0;1mX", 8, 15},  // bold on the default foreground
      {"\x1b[0;1;33;44mX", 14, 1},
      {"\x1b[0;1;37;40mX", 15, 0},
      {"\x1b[0;37;40m\x1b[39;49mX", 0, 15},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(row.bytes)));
    ScreenModel screen(kLightTerminal);
    screen.feed(row.bytes);
    EXPECT_EQ(screen.cell(1, 1).foreground, row.foreground);
    EXPECT_EQ(screen.cell(1, 1).background, row.background);
  }
}

TEST(ScreenModelTest, LineFeedKeepsTheColumnAndCrLfStartsTheNextLine) {
  ScreenModel screen;
  screen.feed("AB\nC");
  EXPECT_EQ(screen.row_text(2), "  C") << screen.dump();
  screen.feed("\r\nDE");
  EXPECT_EQ(screen.row_text(3), "DE");
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 3);
}

TEST(ScreenModelTest, ClearScreenEmptiesEveryRowAndHomesTheCursor) {
  ScreenModel screen;
  screen.feed("\x1b[1;33mfirst\r\n\x1b[25;1flast\x1b[10;10f");
  // Split in two writes, as a door may send it.
  screen.feed("\x1b[");
  screen.feed("2J");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.row_text(row), "") << "row " << row;
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  screen.feed("new");
  EXPECT_EQ(screen.row_text(1), "new") << screen.dump();
}

TEST(ScreenModelTest, BoxCharactersReadBackAsUnicode) {
  ScreenModel screen;
  screen.feed("\xDA\xC4\xDB\xDF");
  EXPECT_EQ(screen.cell(1, 1).text, "\u250C");  // ┌
  EXPECT_EQ(screen.cell(1, 2).text, "\u2500");  // ─
  EXPECT_EQ(screen.cell(1, 3).text, "\u2588");  // █
  EXPECT_EQ(screen.cell(1, 4).text, "\u2580");  // ▀
  EXPECT_EQ(screen.row_text(1), "\u250C\u2500\u2588\u2580");
}

TEST(ScreenModelTest, CellsOffTheScreenAreEmpty) {
  ScreenModel screen;
  screen.feed("X");
  for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}, {-5, -5}}) {
    const Cell cell = screen.cell(row, column);
    EXPECT_EQ(cell.text, "") << row << "," << column;
    EXPECT_EQ(cell.foreground, 7);
  }
}

TEST(ScriptedConnectionTest, KeysComeInOrderThenTheLineDrops) {
  ScriptedConnection caller;
  caller.keys("ab").line("Q");
  EXPECT_EQ(caller.keys_left(), 4u);
  std::string typed;
  for (int i = 0; i < 4; ++i) {
    const services::ReadResult r = caller.read_byte(1000);
    ASSERT_EQ(r.status, services::ReadStatus::byte) << i;
    typed.push_back(static_cast<char>(r.byte));
  }
  EXPECT_EQ(typed, "abQ\r");
  EXPECT_EQ(caller.keys_left(), 0u);
  for (int timeout : {0, 1000, -1}) {
    EXPECT_EQ(caller.read_byte(timeout).status, services::ReadStatus::hangup) << timeout;
  }
}

TEST(ScriptedConnectionTest, IdleMovesTheClockByTheWaitAskedForUntilUsedUp) {
  FakeClock clock;
  ScriptedConnection caller(&clock);
  caller.idle(3).keys("x");
  const std::int64_t start = clock.monotonic_ms();

  EXPECT_EQ(caller.read_byte(0).status, services::ReadStatus::timeout);
  EXPECT_EQ(clock.monotonic_ms(), start);  // a poll does not wait

  EXPECT_EQ(caller.read_byte(2000).status, services::ReadStatus::timeout);
  EXPECT_EQ(clock.monotonic_ms(), start + 2000);
  EXPECT_EQ(caller.read_byte(2000).status, services::ReadStatus::timeout);
  EXPECT_EQ(clock.monotonic_ms(), start + 3000);  // only the second left

  const services::ReadResult r = caller.read_byte(2000);
  EXPECT_EQ(r.status, services::ReadStatus::byte);
  EXPECT_EQ(r.byte, 'x');
  EXPECT_EQ(clock.monotonic_ms(), start + 3000);
  EXPECT_EQ(clock.slept_ms(), 0);  // waiting for keys is not sleeping
}

TEST(ScriptedConnectionTest, HangUpStepDropsTheLineBeforeLaterKeys) {
  ScriptedConnection caller;
  caller.keys("a").hang_up().keys("b");
  EXPECT_TRUE(caller.write("before"));
  EXPECT_EQ(caller.read_byte(100).byte, 'a');
  EXPECT_EQ(caller.read_byte(100).status, services::ReadStatus::hangup);
  EXPECT_EQ(caller.read_byte(100).status, services::ReadStatus::hangup);
  EXPECT_FALSE(caller.write("after"));
  EXPECT_EQ(caller.output(), "before");
}

TEST(ScriptedConnectionTest, OutputIsCapturedWholeAndInNewParts) {
  ScriptedConnection caller;
  caller.write("one ");
  caller.write(std::string_view("t\0o", 3));
  EXPECT_EQ(caller.take_new_output(), std::string("one t\0o", 7));
  caller.write("three");
  EXPECT_EQ(caller.take_new_output(), "three");
  EXPECT_EQ(caller.take_new_output(), "");
  EXPECT_EQ(caller.output(), std::string("one t\0othree", 12));
  caller.close();
  EXPECT_TRUE(caller.closed());
}

TEST(FakeClockTest, StartsAtTheLocalDateAndTimeGiven) {
  FakeClock clock(2026, 12, 22, 13, 45);
  std::time_t now = clock.wall_now();
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(local.tm_year, 126);
  EXPECT_EQ(local.tm_mon, 11);
  EXPECT_EQ(local.tm_mday, 22);
  EXPECT_EQ(local.tm_hour, 13);
  EXPECT_EQ(local.tm_min, 45);
  clock.advance_ms(61500);
  EXPECT_EQ(clock.wall_now(), now + 61);
}

TEST(TempDirTest, IsTheCurrentDirectoryWhileItLivesAndGoneAfter) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::path inside;
  {
    TempDir dir;
    inside = dir.path();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(inside));
    write_file("a.txt", crlf_lines({"x", "", "yz"}));
    EXPECT_EQ(read_file(inside / "a.txt"), "x\r\n\r\nyz\r\n");
    EXPECT_EQ(read_file("missing.txt"), "");
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(std::filesystem::exists(inside));
}

using DoorFixtureTest = DoorTest;

TEST_F(DoorFixtureTest, ScreenShowsWhatWasSentOnce) {
  caller.write("one\r\n");
  EXPECT_EQ(screen().row_text(1), "one");
  caller.write("two");
  // What was fed before is not fed again.
  EXPECT_EQ(screen().row_text(2), "two") << screen().dump();
  EXPECT_EQ(screen().row_text(3), "");
  EXPECT_EQ(screen().cursor_column(), 4);
}

TEST_F(DoorFixtureTest, DoorIsBuiltOnTheTestSettingsAndConsole) {
  EXPECT_EQ(door().caller_name(), "TEST CALLER");
  EXPECT_EQ(door().settings().console, &console);
  EXPECT_FALSE(door().delays_on());
}

TEST_F(DoorFixtureTest, MadeDoorKeepsItsSettings) {
  services::DoorSettings settings = test_settings("SYSOP");
  settings.caller.security = 110;
  make_door(settings);
  EXPECT_EQ(door().caller_name(), "SYSOP");
  EXPECT_EQ(door().caller_security(), 110);
  EXPECT_EQ(door().settings().console, &console);
}

}  // namespace
}  // namespace pool::testing
