#include "week_files/week_file_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "testing/door_fixture.h"
#include "week_files/week_file_names.h"
#include "week_files/weekly_winners.h"

namespace pool::week_files {
namespace {

using files::DoorExit;
using pool::testing::crlf_lines;
using pool::testing::exit_code_of;
using pool::testing::read_file;
using pool::testing::write_file;

class WeekFileStoreTest : public pool::testing::DoorTest {
 protected:
  // The names of the files in the door's directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Boards that came from DOS keep the sysop's files in whatever letter case
// the tools of the day wrote them.
TEST_F(WeekFileStoreTest, FilesAreFoundInAnyLetterCase) {
  write_file("week3", crlf_lines({"1", "91100613", "Sunday", "Army", "Navy"}));
  const WeekFile week = read_week_file(door().files(), week_file_name(3), kNextWeekLoad);
  EXPECT_EQ(week.games_teams, (std::vector<Matchup>{{"Army", "Navy"}}));

  write_file("TEAMS.ALL", crlf_lines({"Army", "Navy"}));
  EXPECT_EQ(read_league_teams(door().files()).size(), 2u);
}

TEST_F(WeekFileStoreTest, EntryResultsReplaceTheScoredWeeksResults) {
  write_file("Results.tmp", format_results({"H", "V"}, 31));
  write_file("RESULTS.VPM", format_results({"T"}, 3));
  promote_results_entry(door().files());
  EXPECT_EQ(files(), (std::vector<std::string>{"results.vpm"}));
  const WeekResults results = read_results(door().files(), kResultsFile, 2);
  EXPECT_EQ(results.results, (std::vector<std::string>{"H", "V"}));
  EXPECT_EQ(results.total, 31);
}

TEST_F(WeekFileStoreTest, NewFilesGetLowerCaseNamesAndOldOnesAreReplacedInPlace) {
  write_teams_of_week(door().files(), {{"Army", "(0-0-0)", "Navy", "(0-0-0)"}});
  write_leader(door().files(), kSeasonLeaderFile, "AMY", 12);
  EXPECT_EQ(files(), (std::vector<std::string>{"high.vpm", "teams.vpm"}));

  std::filesystem::rename("teams.vpm", "TEAMS.VPM");
  write_teams_of_week(door().files(), {{"Rice", "(1-0-0)", "Duke", "(0-1-0)"}});
  EXPECT_EQ(files(), (std::vector<std::string>{"TEAMS.VPM", "high.vpm"}));
  EXPECT_EQ(read_teams_of_week(door().files()),
            (TeamsOfWeek{{"Rice", "(1-0-0)", "Duke", "(0-1-0)"}}));
  EXPECT_EQ(read_leader(door().files(), kSeasonLeaderFile), (LeaderEntry{"AMY", "12"}));
}

TEST_F(WeekFileStoreTest, MissingFileIsFatal) {
  EXPECT_EQ(exit_code_of([&] { read_teams_of_week(door().files(), 3); }), 99);
  EXPECT_NE(read_file("$door.err").find(kTeamsFile), std::string::npos);
}

TEST_F(WeekFileStoreTest, BadNumberIsFatalNamingFileAndLine) {
  struct Row {
    const char* name;
    std::string bytes;
    std::function<void()> read;
    const char* line;
  } const rows[] = {
      {"WEEK2", crlf_lines({"ten"}),
       [&] { read_week_file(door().files(), "WEEK2", kSeasonResetLoad); }, "line 1"},
      {"WEEK3", crlf_lines({"32767", "91100613", "Sunday", "A", "B"}),
       [&] { read_week_file(door().files(), "WEEK3", kNextWeekLoad); }, "line 1: 32767 games"},
      {"WEEK4", crlf_lines({"3", "91100613", "Sunday", "A", "B"}),
       [&] { read_week_file(door().files(), "WEEK4", kNextWeekLoad); }, "line 6: missing"},
      {kOddsFile, crlf_lines({"1", "2", "many"}), [&] { read_odds(door().files()); }, "line 3"},
      {kWinnerSortFile1, crlf_lines({"AMY", "x", "3"}),
       [&] { read_winner_candidates(door().files(), kWinnerSortFile1); }, "line 2"},
      {"scores.blt", crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 ", "AMY", "oops"}),
       [&] { read_raw_standings(door().files(), "scores.blt"); }, "line 7"},
  };
  for (const Row& row : rows) {
    std::filesystem::remove("$door.err");
    write_file(row.name, row.bytes);
    // Each fatal error gets a fresh door: the services report one per visit.
    make_door(pool::testing::test_settings());
    EXPECT_EQ(exit_code_of(row.read), 99) << row.name;
    const std::string log = read_file("$door.err");
    EXPECT_NE(log.find(row.name), std::string::npos) << row.name << ": " << log;
    EXPECT_NE(log.find(row.line), std::string::npos) << row.name << ": " << log;
  }
}

TEST_F(WeekFileStoreTest, WeeklyWinnerGoesToTheListAndTheBulletin) {
  write_weekly_header(door().files());
  const std::string line = format_weekly_winner_line("NO ONE", 1, 0);
  add_weekly_winner(door().files(), line, "weekly.blt");
  const std::string list = format_weekly_header() + line + "\r\n";
  EXPECT_EQ(read_file(kWeeklyWinnersFile), list);
  EXPECT_EQ(read_file("weekly.blt"), list);
  EXPECT_EQ(files(), (std::vector<std::string>{"weekly.blt", "weekly.vpm"}));

  std::filesystem::remove(kWeeklyWinnersFile);
  EXPECT_EQ(exit_code_of([&] { add_weekly_winner(door().files(), line, "weekly.blt"); }), 99);
}

TEST_F(WeekFileStoreTest, RawBulletinIsReadBackByTheRanking) {
  StandingsPlayer amy;
  amy.name = "AMY";
  amy.games_played = 10;
  amy.season_points = 7;
  amy.cash = 1250;
  write_raw_scores_bulletin(door().files(), "scores.blt", {amy}, 10);
  write_raw_cash_bulletin(door().files(), "cash.blt", {amy}, 10);
  EXPECT_EQ(
      read_raw_standings(door().files(), "scores.blt"),
      (std::vector<RawStandingsEntry>{{7, format_scores_display_line(amy, 10).substr(0, 72)}}));
  EXPECT_EQ(read_raw_standings(door().files(), "cash.blt"),
            (std::vector<RawStandingsEntry>{{1250, format_cash_display_line(amy, 10)}}));
}

}  // namespace
}  // namespace pool::week_files
