#pragma once
// teams.all: every team name of the league, one a line, as the sysop's
// schedule tool writes it.

#include <string>
#include <string_view>
#include <vector>

namespace pool::week_files {

// Pure: every line up to the end of the text, each taken whole (255).
std::vector<std::string> parse_league_teams(std::string_view bytes);

// true when a line of the list equals name, both upper-cased (a to z only).
bool league_has_team(const std::vector<std::string>& teams, std::string_view name);

}  // namespace pool::week_files
