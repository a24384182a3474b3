#include "picking/sheet_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/door_fixture.h"

namespace pool::picking {
namespace {

using pool::testing::crlf_lines;
using pool::testing::write_file;

using SheetGamesTest = pool::testing::DoorTest;

struct Game {
  std::string letter, visitor, visitor_record, home, home_record;
  bool operator==(const Game&) const = default;
};

std::vector<Game> plain(const std::vector<SheetGame>& games) {
  std::vector<Game> out;
  out.reserve(games.size());
  for (const SheetGame& game : games) {
    out.push_back({game.letter, game.visitor, game.visitor_record, game.home, game.home_record});
  }
  return out;
}

// The sheet's games from teams.vpm: names cut to 13 characters and records
// to 9, game A even from an empty file, at most 14 games.
TEST_F(SheetGamesTest, TeamsAreReadForTheSheetsColumns) {
  std::string fifteen_games;
  for (int game = 0; game < 15; ++game) {
    fifteen_games += crlf_lines({"V", "(0-0-0)", "H", "(0-0-0)"});
  }
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Game> games;
  } rows[] = {
      {"two games",
       crlf_lines({"Bears", "(1-0-0)", "Lions", "(0-1-0)", "Jets", "(2-0-1)", "Giants", "(0-2-1)"}),
       {{"A", "Bears", "(1-0-0)", "Lions", "(0-1-0)"},
        {"B", "Jets", "(2-0-1)", "Giants", "(0-2-1)"}}},
      {"long names and records cut",
       crlf_lines({"Fourteen Chars", "(100-200-30)", "Thirteen Char", "(1-1-1)"}),
       {{"A", "Fourteen Char", "(100-200-", "Thirteen Char", "(1-1-1)"}}},
      {"empty file", "", {{"A", "", "", "", ""}}},
      {"a short last game",
       crlf_lines({"Bears", "(1-0-0)", "Lions", "(0-1-0)", "Jets"}),
       {{"A", "Bears", "(1-0-0)", "Lions", "(0-1-0)"}, {"B", "Jets", "", "", ""}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    write_file("teams.vpm", row.bytes);
    EXPECT_EQ(plain(read_sheet_games(door())), row.games);
  }
  write_file("teams.vpm", fifteen_games);
  const std::vector<SheetGame> games = read_sheet_games(door());
  ASSERT_EQ(games.size(), 14u);
  EXPECT_EQ(games.back().letter, "N");
}

}  // namespace
}  // namespace pool::picking
