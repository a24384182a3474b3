#pragma once
// The names of the week data files in the door's directory. The door creates
// every file under the lower-case name given here; reading goes through the
// door services, which find a file of another letter case as well (a board
// that came from DOS may hold "WEEK3", "Results.tmp" or "TEAMS.VPM").

#include <cstdint>
#include <string>
#include <string_view>

#include "session/configuration.h"

namespace pool::week_files {

inline constexpr const char* kTeamsFile = "teams.vpm";           // this week's games and records
inline constexpr const char* kLeagueTeamsFile = "teams.all";     // every team of the league
inline constexpr const char* kResultsEntryFile = "results.tmp";  // results before the run
inline constexpr const char* kResultsFile = "results.vpm";       // the scored week's results
inline constexpr const char* kResultSentencesFile = "last.vpm";
inline constexpr const char* kLastGamePointsFile = "points.vpm";
inline constexpr const char* kOddsFile = "odds.vpm";  // Auto-Magic work file
inline constexpr const char* kWeeklyWinnersFile = "weekly.vpm";
inline constexpr const char* kWeeklyWinnersNewFile = "weekly.new";
inline constexpr const char* kWinnersFile = "winners.vpm";  // last scored player's line
inline constexpr const char* kWinnerSortFile1 = "winsort.vp1";
inline constexpr const char* kWinnerSortFile2 = "winsort.vp2";
inline constexpr const char* kLastWeekWinnerFile = "lastweek.vpm";
inline constexpr const char* kSeasonLeaderFile = "high.vpm";
inline constexpr const char* kCashLeaderFile = "cash.vpm";
inline constexpr const char* kLeaderFirstFile = "champ.vpm";  // work file of the run

// "WEEK" followed by week in decimal, no extension: week_file_name(12) is
// "WEEK12". The file is found in any letter case when read.
std::string week_file_name(int week);
// "WEEK" followed by a week given as text, as the season reset names the
// starting week by the text of configuration line 20: "3" gives "WEEK3".
std::string week_file_name(std::string_view week_text);

struct NextWeek {
  std::int16_t number = 0;  // current week (configuration line 17) + 1
  std::string file_name;    // week_file_name(number)
};

// The week after the configuration's current week, and its week file.
// A current week of 32767 wraps to -32768 as a 16-bit week number does.
NextWeek next_week_file_name(const session::Configuration& config);

}  // namespace pool::week_files
