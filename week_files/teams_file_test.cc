#include "week_files/teams_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/door_fixture.h"
#include "week_files/league_teams.h"

namespace pool::week_files {
namespace {

using pool::testing::crlf_lines;

TEST(TeamsFile, RecordText) {
  struct Row {
    std::int16_t wins, losses, ties;
    const char* text;
  } const rows[] = {
      {3, 1, 0, "(3-1-0)"},
      {0, 0, 0, "(0-0-0)"},
      {12, 10, 2, "(12-10-2)"},
      {-1, 0, 0, "(-1-0-0)"},  // a sysop's edit below zero is shown as it stands
  };
  for (const Row& row : rows) {
    EXPECT_EQ(format_team_record(row.wins, row.losses, row.ties), row.text) << row.text;
  }
  EXPECT_EQ(format_team_record(0, 0, 0), kNewTeamRecord);
}

TEST(TeamsFile, TenGamesMakeFortyLinesAndReadBack) {
  TeamsOfWeek teams;
  for (int game = 0; game < 10; ++game) {
    teams.push_back({"Visitor " + std::to_string(game), format_team_record(3, 1, 0),
                     "Home " + std::to_string(game), format_team_record(0, 4, 0)});
  }
  const std::string bytes = format_teams_file(teams);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 40);
  EXPECT_TRUE(bytes.starts_with("Visitor 0\r\n(3-1-0)\r\nHome 0\r\n(0-4-0)\r\nVisitor 1\r\n"));
  EXPECT_TRUE(bytes.ends_with("Home 9\r\n(0-4-0)\r\n"));  // no trailing line
  EXPECT_EQ(parse_teams_file(bytes), teams);
  EXPECT_EQ(parse_teams_file(bytes, 10), teams);
}

TEST(TeamsFile, ReadingAGivenNumberOfGames) {
  const std::string bytes = crlf_lines({"Army", "(1-0-0)", "Navy", "(0-1-0)", "Tulane"});
  // Up to the end: the short last group gets empty lines.
  EXPECT_EQ(parse_teams_file(bytes),
            (TeamsOfWeek{{"Army", "(1-0-0)", "Navy", "(0-1-0)"}, {"Tulane", "", "", ""}}));
  EXPECT_EQ(parse_teams_file(bytes, 1), (TeamsOfWeek{{"Army", "(1-0-0)", "Navy", "(0-1-0)"}}));
  EXPECT_EQ(parse_teams_file(bytes, 3).size(), 3u);
  EXPECT_TRUE(parse_teams_file(bytes, 0).empty());
  EXPECT_TRUE(parse_teams_file("").empty());
}

TEST(TeamsFile, DamageForTheWeeksGameCount) {
  TeamsOfWeek thirteen;
  for (int game = 0; game < 13; ++game) {
    thirteen.push_back(
        {"V" + std::to_string(game), "(1-2-0)", "H" + std::to_string(game), "(10-0-2)"});
  }
  const std::string whole = format_teams_file(thirteen);
  const std::string half = whole.substr(0, whole.size() / 2);
  const struct {
    const char* name;
    std::string bytes;
    int games;
    const char* damage;  // "" when sound
  } cases[] = {
      {"13 games", whole, 13, ""},
      {"13 games and a Ctrl-Z", whole + "\x1a", 13, ""},
      {"1 game", crlf_lines({"Army", "(0-0-0)", "Navy", "(0-0-0)"}), 1, ""},
      {"emptied", "", 13,
       "teams.vpm: 0 lines, but the 13 games of this week (line 18 of the configuration) take 52"},
      {"cut in half", half, 13, "teams.vpm: 27 lines, but the 13 games"},
      {"cut at a game's end",
       format_teams_file(TeamsOfWeek(thirteen.begin(), thirteen.begin() + 7)), 13,
       "teams.vpm: 28 lines, but the 13 games"},
      {"a game too many", whole, 12, "teams.vpm: more than 48 lines, but the 12 games"},
      {"an empty name", crlf_lines({"Army", "(0-0-0)", "", "(0-0-0)"}), 1,
       "teams.vpm: line 3 is empty; a team's name belongs there"},
      {"a record that is no record", crlf_lines({"Army", "(0-0-0)", "Navy", "40"}), 1,
       "teams.vpm: line 4 holds \"40\"; a team's record such as (3-1-0) belongs there"},
      {"a record of two numbers", crlf_lines({"Army", "(0-0)", "Navy", "(0-0-0)"}), 1,
       "teams.vpm: line 2 holds \"(0-0)\""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<std::string> damage = teams_file_damage(row.bytes, row.games);
    if (row.damage[0] == '\0') {
      EXPECT_FALSE(damage) << *damage;
    } else {
      ASSERT_TRUE(damage);
      EXPECT_NE(damage->find(row.damage), std::string::npos) << *damage;
    }
  }
}

TEST(LeagueTeams, NamesCompareUpperCased) {
  const auto teams = parse_league_teams(crlf_lines({"Notre Dame", "Miami (Fla)", "USC"}));
  EXPECT_EQ(teams.size(), 3u);
  EXPECT_TRUE(league_has_team(teams, "NOTRE DAME"));
  EXPECT_TRUE(league_has_team(teams, "miami (FLA)"));
  EXPECT_FALSE(league_has_team(teams, "NOTRE"));
  EXPECT_FALSE(league_has_team(teams, ""));
}

}  // namespace
}  // namespace pool::week_files
