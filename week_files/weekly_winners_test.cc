#include "week_files/weekly_winners.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"

namespace pool::week_files {
namespace {

using pool::testing::crlf_lines;

TEST(WeeklyWinners, HeaderIsExactlyFiveLines) {
  EXPECT_EQ(format_weekly_header(),
            crlf_lines({"", "  @X0E                           Winner's by the Week", "",
                        "  @X09                        Name           Week      Wins",
                        "@X0D                  -------------------------------------------"}));
}

TEST(WeeklyWinners, WinnerLines) {
  struct Row {
    const char* name;
    std::int16_t week;
    std::int16_t score;
    std::string line;
  } const rows[] = {
      {"NO ONE", 3, 0,
       "@X0A" + std::string(28, ' ') + "NO ONE" + "@X0B" + std::string(9, ' ') + "3" + "@X0C" +
           std::string(9, ' ') + "0"},
      {"JOHN Q PUBLIC", 12, 11,
       "@X0A" + std::string(21, ' ') + "JOHN Q PUBLIC" + "@X0B" + std::string(8, ' ') + "12" +
           "@X0C" + std::string(8, ' ') + "11"},
      // A name longer than its field is written whole.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567", 1, 9,
       "@X0AABCDEFGHIJKLMNOPQRSTUVWXYZ01234567@X0B         1@X0C         9"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(format_weekly_winner_line(row.name, row.week, row.score), row.line) << row.name;
  }
}

TEST(WeeklyWinners, NewListKeepsOldLinesCutToOneHundredCharacters) {
  const std::string old_list = format_weekly_header() + std::string(120, 'x') + "\r\n";
  const std::string line = format_weekly_winner_line("NO ONE", 2, 0);
  const std::string list = append_weekly_winner(old_list, line);
  EXPECT_EQ(list, format_weekly_header() + std::string(100, 'x') + "\r\n" + line + "\r\n");
  EXPECT_EQ(parse_weekly_lines(list).size(), 7u);
  EXPECT_EQ(copy_weekly_lines(list), list);

  // The first week after the season reset.
  EXPECT_EQ(append_weekly_winner(format_weekly_header(), line),
            format_weekly_header() + line + "\r\n");
}

}  // namespace
}  // namespace pool::week_files
