#pragma once
// Helpers of the picking tests (header only): a week of games in teams.vpm,
// expected screen rows built by column, the screen as it stood at a prompt.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/charset.h"
#include "testing/screen_checks.h"
#include "testing/screen_model.h"
#include "visit_state/testing/visit_fixture.h"

namespace pool::picking::testing {

struct TestGame {
  std::string visitor, visitor_record, home, home_record;
};

// Fourteen games of distinct teams; the first n are written to teams.vpm.
inline std::vector<TestGame> test_games(int n) {
  static const char* kTeams[] = {"Bayou Gators",  "Iron Bison",    "Border Foxes",  "Steel Pilots",
                                 "Delta Herons",  "Orchard Bees",  "River Otters",  "Granite Moose",
                                 "Mesa Coyotes",  "Dune Vipers",   "Forge Hammers", "Summit Yaks",
                                 "Marsh Cranes",  "Harbor Gulls",  "Plains Stags",  "Canyon Hawks",
                                 "Reef Sharks",   "Quarry Goats",  "Prairie Owls",  "Cedar Elks",
                                 "Storm Petrels", "Lakeside Pike", "Glacier Lynx",  "Pine Badgers",
                                 "Bay Pelicans",  "Tundra Wolves", "Ridge Bobcats", "Valley Mules"};
  std::vector<TestGame> games;
  games.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    games.push_back({kTeams[2 * i], "(" + std::to_string(i) + "-1-0)", kTeams[2 * i + 1],
                     "(1-" + std::to_string(i) + "-2)"});
  }
  return games;
}

inline void write_teams(const std::vector<TestGame>& games) {
  std::string bytes;
  for (const TestGame& game : games) {
    bytes += game.visitor + "\r\n" + game.visitor_record + "\r\n" + game.home + "\r\n" +
             game.home_record + "\r\n";
  }
  pool::testing::write_file("teams.vpm", bytes);
}

// An expected screen row: texts placed at columns of a blank row (UTF-8).
class ExpectedRow {
 public:
  ExpectedRow& at(int column, std::string_view text) {
    std::u32string wide = widen(text);
    if (cells_.size() < static_cast<std::size_t>(column - 1) + wide.size()) {
      cells_.resize(static_cast<std::size_t>(column - 1) + wide.size(), U' ');
    }
    std::copy(wide.begin(), wide.end(), cells_.begin() + column - 1);
    return *this;
  }
  // As ScreenModel::row_text gives it: trailing blanks removed.
  std::string text() const {
    std::string out;
    for (char32_t c : cells_) services::append_utf8(out, c);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

 private:
  static std::u32string widen(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
      const unsigned char c = static_cast<unsigned char>(utf8[i]);
      int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : 2;
      char32_t value = extra == 0 ? c : extra == 1 ? (c & 0x1F) : (c & 0x0F);
      for (int k = 1; k <= extra; ++k) value = (value << 6) | (utf8[i + k] & 0x3F);
      out += value;
      i += static_cast<std::size_t>(extra + 1);
    }
    return out;
  }
  std::u32string cells_;
};

inline std::string repeat(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The screen at the n-th (from 1) occurrence of marker.
inline std::unique_ptr<pool::testing::ScreenModel> screen_at(const std::string& sent,
                                                             std::string_view marker, int n) {
  return pool::testing::screen_at_prompt(sent, marker, n);
}

// The text stands at (row, column) on the sheet's black, each non-blank
// character in foreground.
inline void expect_on_sheet(const pool::testing::ScreenModel& model, int row, int column,
                            std::string_view text, int foreground) {
  pool::testing::expect_span(model, row, column, text, foreground, 0);
}

}  // namespace pool::picking::testing
