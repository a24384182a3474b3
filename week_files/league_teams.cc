#include "week_files/league_teams.h"

#include "files/letter_case.h"
#include "files/text_reader.h"

namespace pool::week_files {

std::vector<std::string> parse_league_teams(std::string_view bytes) {
  files::TextReader reader(bytes);
  std::vector<std::string> teams;
  while (!reader.at_end()) teams.push_back(reader.read_line());
  return teams;
}

bool league_has_team(const std::vector<std::string>& teams, std::string_view name) {
  std::string wanted(name);
  files::upcase(wanted);
  for (std::string team : teams) {
    files::upcase(team);
    if (team == wanted) return true;
  }
  return false;
}

}  // namespace pool::week_files
