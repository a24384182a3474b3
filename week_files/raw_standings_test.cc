#include "week_files/raw_standings.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"

namespace pool::week_files {
namespace {

using pool::testing::crlf_lines;

// Correct picks over games picked: the bonus is no pick, so the figure
// never passes 100.00.
TEST(RawStandings, WinningPercentage) {
  struct Row {
    std::int32_t correct, picked;
    std::int16_t min_games;
    const char* text;
  } const rows[] = {
      {7, 10, 10, "70.00"},  // exactly the minimum counts
      {2, 3, 0, "66.67"},    // rounded up
      {1, 3, 0, "33.33"},    // rounded down
      {5, 16, 1, "31.25"},
      {10, 10, 5, "100.00"},
      {12, 10, 5, "100.00"},  // never above every pick right
      {0, 14, 1, "0.00"},
      {9, 9, 10, "0.00"},  // below the minimum
      {3, 0, 0, "0.00"},   // no games picked, even with no minimum
      {3, 0, -5, "0.00"},
      {-1, 3, 0, "0.00"},
      {40000, 40000, 32767, "100.00"},  // a season's sums pass 16 bits
  };
  for (const Row& row : rows) {
    EXPECT_EQ(winning_percentage(row.correct, row.picked, row.min_games), row.text)
        << row.correct << "/" << row.picked << " min " << row.min_games;
  }
}

StandingsPlayer player(std::string name) {
  StandingsPlayer p;
  p.name = std::move(name);
  p.games_played = 20;
  p.season_points = 18;  // 15 picks right and the bonus of 3
  p.picks_made = 20;
  p.picks_correct = 15;
  p.week_points = 8;
  p.week_won = 120;
  p.week_lost = 35;
  p.cash = 1185;
  return p;
}

TEST(RawStandings, DisplayLinesFieldByField) {
  const StandingsPlayer p = player("JOHN Q PUBLIC");
  EXPECT_EQ(format_scores_display_line(p, 10),
            "@X0A       JOHN Q PUBLIC @X0B      20@X0F       75.00%   @X0A    8  @X0C ");
  EXPECT_EQ(format_cash_display_line(p, 10),
            "@X0A       JOHN Q PUBLIC @X0B    20@X0F     75.00% @X0A    120@X0C    35");
  EXPECT_EQ(format_scores_display_line(player(std::string(19, 'N')), 10).size(), 73u);
  EXPECT_EQ(format_cash_display_line(player(std::string(19, 'N')), 10).size(), 72u);
}

// A name over 19 characters is cut to its column: the line keeps every
// column and its length, so the ranking's 72 characters hold every figure.
TEST(RawStandings, LongNamesAreCutToTheirColumn) {
  for (const std::size_t length : {19u, 20u, 22u, 24u, 25u}) {
    const std::string name = std::string("ABCDEFGHIJKLMNOPQRSTUVWXY").substr(0, length);
    SCOPED_TRACE(name);
    const StandingsPlayer p = player(name);
    const std::string shown = name.substr(0, 19);
    EXPECT_EQ(format_scores_display_line(p, 10),
              "@X0A " + shown + " @X0B      20@X0F       75.00%   @X0A    8  @X0C ");
    EXPECT_EQ(format_cash_display_line(p, 10),
              "@X0A " + shown + " @X0B    20@X0F     75.00% @X0A    120@X0C    35");
  }
  // Wide figures are written whole.
  StandingsPlayer rich = player("RICH");
  rich.week_won = 1234567;
  EXPECT_NE(format_cash_display_line(rich, 10).find("@X0A 1234567@X0C"), std::string::npos);
}

TEST(RawStandings, RawFormIsFiveHeaderLinesThenTwoLinesAPlayer) {
  const StandingsPlayer p = player("JOHN Q PUBLIC");
  StandingsPlayer broke = player("BROKE");
  broke.cash = -40;
  const std::string scores =
      format_raw_standings_header() + format_scores_entry(p, 10) + format_scores_entry(broke, 10);
  EXPECT_EQ(scores, crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 ", format_scores_display_line(p, 10),
                                "18", format_scores_display_line(broke, 10), "18"}));
  EXPECT_EQ(format_cash_entry(broke, 10), crlf_lines({format_cash_display_line(broke, 10), "-40"}));

  std::vector<RawStandingsEntry> entries;
  files::Status error;
  const std::string cash =
      format_raw_standings_header() + format_cash_entry(p, 10) + format_cash_entry(broke, 10);
  ASSERT_TRUE((error = parse_raw_standings(cash, &entries)).ok()) << error.message();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (RawStandingsEntry{1185, format_cash_display_line(p, 10)}));
  EXPECT_EQ(entries[1].key, -40);

  // The ranking keeps 72 characters of a display line.
  ASSERT_TRUE((error = parse_raw_standings(scores, &entries)).ok()) << error.message();
  EXPECT_EQ(entries[0].text, format_scores_display_line(p, 10).substr(0, 72));
}

TEST(RawStandings, ReadingOddFiles) {
  std::vector<RawStandingsEntry> entries;
  files::Status error;
  // No players: one empty entry, as the ranking always reads one.
  ASSERT_TRUE((error = parse_raw_standings(format_raw_standings_header(), &entries)).ok());
  EXPECT_EQ(entries, (std::vector<RawStandingsEntry>{{0, ""}}));

  EXPECT_FALSE((error = parse_raw_standings(
                    crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 ", "line", "lots"}), &entries))
                   .ok());
  EXPECT_NE(error.message().find("line 7"), std::string::npos) << error.message();
  EXPECT_FALSE((error = parse_raw_standings(
                    crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 ", "line", "99999999999"}), &entries))
                   .ok());
}

TEST(RawStandings, EmptyForms) {
  EXPECT_EQ(format_empty_scores_bulletin(),
            crlf_lines({"", "         @X0C      Sorry, no scores yet!", "", "", ""}));
  EXPECT_EQ(format_empty_cash_bulletin(),
            crlf_lines({"", "         @X0C      Sorry, no money won yet!", "", "", ""}));
}

}  // namespace
}  // namespace pool::week_files
