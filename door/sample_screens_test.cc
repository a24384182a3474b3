// The sample installation's screens as a caller's 80x25 terminal shows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/door_fixture.h"

namespace pool::door::testing {
namespace {

// The title's block letters, two columns and half a row per pixel, from row
// 3, column 5 of the welcome screen: '#' is a pixel of a letter.
const std::vector<std::string> kTitle = {
    "##......##..##########..##......##..##............######....##......##",
    "##......##..##..........##......##..##..........##......##..##......##",
    "##......##..##............##..##....##..........##......##..##......##",
    "##......##..########........##......##..........##......##..##..##..##",
    "..##..##....##............##..##....##..........##......##..##..##..##",
    "..##..##....##..........##......##..##..........##......##..####..####",
    "....##......##########..##......##..##########....######....##......##",
    "......................................................................",
};
constexpr int kTitleRow = 3;
constexpr int kTitleColumn = 5;

// The halves of a cell that its character draws in the foreground colour.
bool draws_top(const pool::testing::Cell& cell) {
  return cell.text == "\u2588" || cell.text == "\u2580";
}
bool draws_bottom(const pool::testing::Cell& cell) {
  return cell.text == "\u2588" || cell.text == "\u2584";
}

// The title reads as the letters it is made of: every pixel of a letter is
// drawn in a bright colour (or, without colour, drawn at all), and nothing
// else is drawn there: no shadow, no dark strokes on the dark ground.
TEST(SampleScreens, WelcomeTitleReadsAsLetters) {
  const struct {
    const char* file;
    bool graphics;
    int ground;  // the background colour around the letters
  } cases[] = {
      {"welcome.ansG", true, 1},
      {"welcome.ans", true, 0},
      {"welcome.ans", false, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.file << (row.graphics ? ", colour" : ", no colour"));
    pool::testing::TempDir dir;
    pool::testing::write_file(
        "screen", pool::testing::read_file(std::string(POOL_SOURCE_DIR) + "/sample/" + row.file));
    pool::testing::FakeClock clock;
    pool::testing::ScriptedConnection caller(&clock);
    services::DoorSettings settings = pool::testing::test_settings();
    settings.caller.graphics = row.graphics;
    services::DoorServices door(caller, clock, settings);
    caller.set_sender([&door] { door.flush(); });
    door.clear_screen();
    door.display_file("screen");
    pool::testing::ScreenModel screen;
    screen.feed(caller.output());

    for (std::size_t y = 0; y < kTitle.size(); ++y) {
      const int line = kTitleRow + static_cast<int>(y / 2);
      for (std::size_t x = 0; x < kTitle[y].size(); ++x) {
        const int column = kTitleColumn + static_cast<int>(x);
        const pool::testing::Cell cell = screen.cell(line, column);
        const bool drawn = y % 2 == 0 ? draws_top(cell) : draws_bottom(cell);
        const bool letter = kTitle[y][x] == '#';
        ASSERT_EQ(drawn, letter) << "pixel row " << y << " column " << x << " (row " << line
                                 << ", column " << column << ")\n"
                                 << screen.dump();
        if (!row.graphics) continue;
        if (drawn) {
          EXPECT_GE(cell.foreground, 8)
              << "a dark letter pixel at row " << line << ", column " << column;
        } else {
          EXPECT_EQ(cell.background, row.ground) << "at row " << line << ", column " << column;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pool::door::testing
