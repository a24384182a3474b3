#include "week_files/week_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/door_fixture.h"

namespace pool::week_files {
namespace {

using pool::testing::crlf_lines;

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
  files::Status error;
  ASSERT_TRUE((error = parse_week_file(bytes, kNextWeekLoad, &read)).ok()) << error.message();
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
      {"next week picks", kNextWeekPicks, {{"Massachusetts", "Northwestern "}}},
  };
  for (const Row& row : rows) {
    WeekFile week;
    files::Status error;
    ASSERT_TRUE((error = parse_week_file(bytes, row.reading, &week)).ok())
        << row.reader << error.message();
    EXPECT_EQ(week.games_teams, row.games_teams) << row.reader;
  }

  const std::string long_name(30, 'X');
  WeekFile week;
  files::Status error;
  ASSERT_TRUE(
      (error = parse_week_file(crlf_lines({"1", "", "", long_name, "Home"}), kNextWeekLoad, &week))
          .ok());
  EXPECT_EQ(week.games_teams[0].visitor, std::string(25, 'X'));
}

TEST(WeekFile, NextWeekLoadReadsExactlyTwoLinesPerGame) {
  // Lines after the announced games are not read.
  WeekFile week;
  files::Status error;
  ASSERT_TRUE((error = parse_week_file(crlf_lines({"1", "91100613", "Sunday", "A", "B", "C", "D"}),
                                       kNextWeekLoad, &week))
                  .ok());
  EXPECT_EQ(week.games_teams, (std::vector<Matchup>{{"A", "B"}}));
}

// More than 14 games, or fewer team lines than the games need, would load a
// week of empty teams (or 32,767 games): an error naming the line instead.
TEST(WeekFile, TooManyGamesOrTooFewTeamLinesIsAnErrorNamingTheLine) {
  std::vector<std::string> fourteen = {"14", "91100613", "Sunday"};
  for (int i = 0; i < 28; ++i) fourteen.push_back("Team " + std::to_string(i));
  std::string fourteen_bytes;
  for (const std::string& line : fourteen) fourteen_bytes += line + "\r\n";
  const struct {
    const char* name;
    std::string bytes;
    const char* error;  // "" when the file is good
  } cases[] = {
      {"14 games, 28 team lines", fourteen_bytes, ""},
      {"15 games", "15" + fourteen_bytes.substr(2), "line 1: 15 games; a week has at most 14"},
      {"32767 games", crlf_lines({"32767", "91100613", "Sunday", "A", "B"}),
       "line 1: 32767 games; a week has at most 14"},
      {"3 games, 2 team lines", crlf_lines({"3", "91100613", "Sunday", "A", "B"}),
       "line 6: missing; 3 games need team lines 4 to 9"},
      {"1 game, no home team", crlf_lines({"1", "91100613", "Sunday", "A"}),
       "line 5: missing; 1 game needs team lines 4 to 5"},
      {"2 games, header only", crlf_lines({"2", "91100613", "Sunday"}),
       "line 4: missing; 2 games need team lines 4 to 7"},
      // A week of no games would be scored with every pick lost.
      {"empty file", "", "line 1: 0 games; a week has 1 or more"},
      {"0 games", crlf_lines({"0", "91100613", "Sunday"}), "line 1: 0 games; a week has 1 or more"},
      {"negative games", crlf_lines({"-4", "", "", "A", "B"}),
       "line 1: -4 games; a week has 1 or more"},
      {"games beyond 16 bits whose low bits are 0", crlf_lines({"65536", "", "", "A", "B"}),
       "line 1: 0 games; a week has 1 or more"},
  };
  for (const auto& row : cases) {
    for (const WeekFileReading& reading : {kNextWeekLoad, kSeasonResetLoad}) {
      SCOPED_TRACE(::testing::Message() << row.name << ", names of " << reading.team_name_chars);
      WeekFile week;
      week.lock_text = "left alone";
      files::Status error;
      const bool ok = (error = parse_week_file(row.bytes, reading, &week)).ok();
      EXPECT_EQ(ok, row.error[0] == '\0') << error.message();
      if (!ok) {
        EXPECT_EQ(error.message(), row.error);
        EXPECT_EQ(week.lock_text, "left alone");
      }
    }
  }
}

TEST(WeekFile, HeaderGoesToTheConfigurationValues) {
  WeekFile week;
  files::Status error;
  std::string bytes = crlf_lines({"12", "9110061399", "Sunday, October 6 at 1 PM"});
  for (int team = 0; team < 24; ++team) bytes += "Team " + std::to_string(team) + "\r\n";
  ASSERT_TRUE((error = parse_week_file(bytes, kSeasonResetLoad, &week)).ok()) << error.message();
  EXPECT_EQ(week.games, 12);
  EXPECT_EQ(week.lock_time, "91100613");  // 8 characters kept
  EXPECT_EQ(week.lock_text, "Sunday, October 6 at 1 PM");
  EXPECT_EQ(week.games_teams.size(), 12u);
}

TEST(WeekFile, BadGamesLineIsAnErrorUnlessTheHeaderIsSkipped) {
  const std::string bytes = crlf_lines({"ten", "91100613", "Sunday", "A", "B"});
  WeekFile week;
  files::Status error;
  EXPECT_FALSE((error = parse_week_file(bytes, kNextWeekLoad, &week)).ok());
  EXPECT_NE(error.message().find("line 1"), std::string::npos) << error.message();
  EXPECT_FALSE((error = parse_week_file(bytes, kSeasonResetLoad, &week)).ok());
  // Next week's picks count their games from line 1 too.
  EXPECT_FALSE((error = parse_week_file(bytes, kNextWeekPicks, &week)).ok());
  EXPECT_NE(error.message().find("line 1"), std::string::npos) << error.message();
}

// Next week's picks take at most 14 games of a count above 14, and still
// need the team lines of the games they take.
TEST(WeekFile, NextWeekPicksCapTheCountAtFourteen) {
  auto file_of = [](const char* count, int team_lines) {
    std::string bytes = std::string(count) + "\r\n91100613\r\nSunday\r\n";
    for (int i = 0; i < team_lines; ++i) bytes += "Team " + std::to_string(i) + "\r\n";
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
    int games;  // -1: an error
  } rows[] = {
      {"15 announced, 30 team lines", file_of("15", 30), 14},
      {"32767 announced, 28 team lines", file_of("32767", 28), 14},
      {"15 announced, 27 team lines", file_of("15", 27), -1},
      {"2 announced, 5 team lines", file_of("2", 5), 2},
      {"0 announced, 4 team lines", file_of("0", 4), 0},
  };
  for (const auto& row : rows) {
    WeekFile week;
    files::Status error;
    const bool ok = (error = parse_week_file(row.bytes, kNextWeekPicks, &week)).ok();
    EXPECT_EQ(ok, row.games >= 0) << row.name << ": " << error.message();
    if (ok) {
      EXPECT_EQ(week.games_teams.size(), static_cast<std::size_t>(row.games)) << row.name;
    }
  }
}

TEST(WeekFile, OddInputNeverFails) {
  struct Row {
    const char* name;
    std::string bytes;
    std::int16_t games;
    std::size_t team_games;
  } const rows[] = {
      {"games beyond 16 bits keep the low bits", crlf_lines({"65537", "", "", "A", "B"}), 1, 1},
      {"LF line ends", "1\n91100613\nSunday\nA\nB\n", 1, 1},
      {"Ctrl-Z ends the text", crlf_lines({"1", "", "", "A", "B"}) + "\x1aZ\r\nZ\r\n", 1, 1},
  };
  for (const Row& row : rows) {
    WeekFile week;
    files::Status error;
    ASSERT_TRUE((error = parse_week_file(row.bytes, kNextWeekLoad, &week)).ok()) << row.name;
    EXPECT_EQ(week.games, row.games) << row.name;
    EXPECT_EQ(week.games_teams.size(), row.team_games) << row.name;
  }
}

}  // namespace
}  // namespace pool::week_files
