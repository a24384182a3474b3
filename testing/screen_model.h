#pragma once
// An 80x25 terminal (Debian's libvterm) fed the bytes a door sent, code page
// 437 translated to UTF-8 first, so a test can say what stands where in
// which colour.

#include <memory>
#include <string>
#include <string_view>

namespace pool::testing {

// PC colour numbers 0..15 (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 grey, 8..15 their bright forms).
struct Cell {
  std::string text;  // the character in UTF-8 ("" for an empty cell)
  int foreground = 7;
  int background = 0;
  bool blink = false;
};

// The colours a terminal shows for SGR 39 and 49 (and after a reset): PC
// colour numbers. Most callers' terminals are grey on black; a terminal with
// a light background shows dark text on white.
struct TerminalColours {
  int foreground = 7;
  int background = 0;
};
inline constexpr TerminalColours kDarkTerminal{7, 0};
inline constexpr TerminalColours kLightTerminal{0, 15};

class ScreenModel {
 public:
  ScreenModel(int rows = 25, int columns = 80, TerminalColours defaults = kDarkTerminal);
  explicit ScreenModel(TerminalColours defaults) : ScreenModel(25, 80, defaults) {}
  ~ScreenModel();
  ScreenModel(const ScreenModel&) = delete;
  ScreenModel& operator=(const ScreenModel&) = delete;

  // Feeds code page 437 bytes (as the door sends them). As on callers' ANSI
  // terminals, ESC[2J also puts the cursor home; LF alone keeps the column.
  void feed(std::string_view cp437_bytes);

  // Rows and columns count from 1, as the door's cursor_to does.
  Cell cell(int row, int column) const;
  // The text of a row (UTF-8), trailing blanks removed.
  std::string row_text(int row) const;
  // length characters of a row from column.
  std::string text_at(int row, int column, int length) const;
  // The whole screen, one row a line, for failure messages.
  std::string dump() const;
  int cursor_row() const;
  int cursor_column() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pool::testing
