// teams.all, the league's teams: each line read is a team, at most 255
// characters, found in the list in any letter case; the list written one a
// line reads as the same list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/text_reader.h"
#include "fuzz/fuzz_check.h"
#include "week_files/league_teams.h"

namespace {

// a to z and A to Z swapped, nothing else.
std::string other_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  const std::vector<std::string> teams = parse_league_teams(bytes);
  std::size_t characters = 0;
  std::string written;
  for (const std::string& team : teams) {
    require(team.size() <= 255, "a team is at most 255 characters");
    characters += team.size();
    require(league_has_team(teams, team), "a team read is in the league");
    require(league_has_team(teams, other_case(team)), "a team is found in any letter case");
    pool::files::append_line(written, team);
  }
  require(characters + teams.size() <= size + 1, "no more teams than the file holds");
  require(parse_league_teams(written) == teams, "the list written reads as the same list");
  return 0;
}
