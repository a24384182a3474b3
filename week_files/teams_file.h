#pragma once
// teams.vpm: this week's games with each team's won-lost-tied record, four
// lines a game (visitor, visitor's record, home, home team's record), games
// in schedule order, no trailing line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pool::week_files {

struct GameTeams {
  std::string visitor;
  std::string visitor_record;  // "(3-1-0)"
  std::string home;
  std::string home_record;

  bool operator==(const GameTeams&) const = default;
};

using TeamsOfWeek = std::vector<GameTeams>;

// "(" wins "-" losses "-" ties ")", numbers in decimal: (3-1-0).
std::string format_team_record(std::int16_t wins, std::int16_t losses, std::int16_t ties);
inline constexpr const char* kNewTeamRecord = "(0-0-0)";  // every team at the season reset

// Pure, never fails. Names and records are taken whole (up to 255
// characters). This form reads groups of four lines up to the end of the
// text; a short last group gets empty lines.
TeamsOfWeek parse_teams_file(std::string_view bytes);
// Exactly games groups (none when games is 0 or less); groups past the end
// of the text are empty.
TeamsOfWeek parse_teams_file(std::string_view bytes, int games);

std::string format_teams_file(const TeamsOfWeek& teams);

// What is wrong with teams.vpm's bytes for a week of games games (1 to 14),
// or nothing: it must hold exactly 4 x games lines (a Ctrl-Z may end the
// text), a name on every name line and a record "(w-l-t)" on every record
// line. The text names teams.vpm and the line.
std::optional<std::string> teams_file_damage(std::string_view bytes, int games);

}  // namespace pool::week_files
