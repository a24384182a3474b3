#include "week_files/week_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "door/testing/door_fixture.h"

namespace pool::week_files {
namespace {

using door::testing::crlf_lines;

WeekFile ten_game_week() {
  WeekFile week;
  week.games = 10;
  week.lock_time = "91100613";
  week.lock_text = "Sunday at 1:00 PM";
  for (int game = 0; game < 10; ++game) {
    week.games_teams.push_back({"Visitor " + std::to_string(game), "Home " + std::to_string(game)});
  }
  return week;
}

TEST(WeekFile, TenGamesMakeThreePlusTwentyLinesAndReadBack) {
  const WeekFile week = ten_game_week();
  const std::string bytes = format_week_file(week);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3 + 20);
  EXPECT_TRUE(bytes.starts_with("10\r\n91100613\r\nSunday at 1:00 PM\r\nVisitor 0\r\nHome 0\r\n"));

  WeekFile read;
  std::string error;
  ASSERT_TRUE(parse_week_file(bytes, kNextWeekLoad, &read, &error)) << error;
  EXPECT_EQ(read, week);
}

// A 14-character name: the pick screens keep 13, the season reset 14, the
// next-week load up to 25. Longer names are cut to what the reader keeps.
TEST(WeekFile, TeamNamesAreCutToWhatEachReaderKeeps) {
  const std::string bytes =
      crlf_lines({"1", "91100613", "Sunday", "Massachusetts", "Northwestern U", "extra"});
  struct Row {
    const char* reader;
    WeekFileReading reading;
    std::vector<Matchup> games_teams;
  } const rows[] = {
      {"next week load", kNextWeekLoad, {{"Massachusetts", "Northwestern U"}}},
      {"season reset", kSeasonResetLoad, {{"Massachusetts", "Northwestern U"}, {"extra", ""}}},
      {"next week picks", kNextWeekPicks, {{"Massachusetts", "Northwestern "}, {"extra", ""}}},
  };
  for (const Row& row : rows) {
    WeekFile week;
    std::string error;
    ASSERT_TRUE(parse_week_file(bytes, row.reading, &week, &error)) << row.reader << error;
    EXPECT_EQ(week.games_teams, row.games_teams) << row.reader;
  }

  const std::string long_name(30, 'X');
  WeekFile week;
  std::string error;
  ASSERT_TRUE(
      parse_week_file(crlf_lines({"1", "", "", long_name, "Home"}), kNextWeekLoad, &week, &error));
  EXPECT_EQ(week.games_teams[0].visitor, std::string(25, 'X'));
}

TEST(WeekFile, NextWeekLoadReadsExactlyTwoLinesPerGame) {
  // Three games announced but only two names on file: the missing ones read
  // as empty names; lines after the announced games are not read.
  WeekFile week;
  std::string error;
  ASSERT_TRUE(parse_week_file(crlf_lines({"3", "91100613", "Sunday", "A", "B"}), kNextWeekLoad,
                              &week, &error));
  EXPECT_EQ(week.games_teams, (std::vector<Matchup>{{"A", "B"}, {"", ""}, {"", ""}}));

  ASSERT_TRUE(parse_week_file(crlf_lines({"1", "91100613", "Sunday", "A", "B", "C", "D"}),
                              kNextWeekLoad, &week, &error));
  EXPECT_EQ(week.games_teams, (std::vector<Matchup>{{"A", "B"}}));
}

TEST(WeekFile, HeaderGoesToTheConfigurationValues) {
  WeekFile week;
  std::string error;
  ASSERT_TRUE(parse_week_file(crlf_lines({"12", "9110061399", "Sunday, October 6 at 1 PM"}),
                              kSeasonResetLoad, &week, &error));
  EXPECT_EQ(week.games, 12);
  EXPECT_EQ(week.lock_time, "91100613");  // 8 characters kept
  EXPECT_EQ(week.lock_text, "Sunday, October 6 at 1 PM");
  EXPECT_TRUE(week.games_teams.empty());
}

TEST(WeekFile, BadGamesLineIsAnErrorUnlessTheHeaderIsSkipped) {
  const std::string bytes = crlf_lines({"ten", "91100613", "Sunday", "A", "B"});
  WeekFile week;
  std::string error;
  EXPECT_FALSE(parse_week_file(bytes, kNextWeekLoad, &week, &error));
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  EXPECT_FALSE(parse_week_file(bytes, kSeasonResetLoad, &week, &error));

  ASSERT_TRUE(parse_week_file(bytes, kNextWeekPicks, &week, &error));
  EXPECT_EQ(week.games_teams, (std::vector<Matchup>{{"A", "B"}}));
}

TEST(WeekFile, OddInputNeverFails) {
  struct Row {
    const char* name;
    std::string bytes;
    std::int16_t games;
    std::size_t team_games;
  } const rows[] = {
      {"empty file", "", 0, 0},
      {"negative games", crlf_lines({"-4", "", "", "A", "B"}), -4, 0},
      {"games beyond 16 bits keep the low bits", crlf_lines({"65537"}), 1, 1},
      {"LF line ends", "1\n91100613\nSunday\nA\nB\n", 1, 1},
      {"Ctrl-Z ends the text", crlf_lines({"1", "", "", "A", "B"}) + "\x1aZ\r\nZ\r\n", 1, 1},
  };
  for (const Row& row : rows) {
    WeekFile week;
    std::string error;
    ASSERT_TRUE(parse_week_file(row.bytes, kNextWeekLoad, &week, &error)) << row.name;
    EXPECT_EQ(week.games, row.games) << row.name;
    EXPECT_EQ(week.games_teams.size(), row.team_games) << row.name;
  }
}

}  // namespace
}  // namespace pool::week_files
