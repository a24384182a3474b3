#include "week_files/teams_file.h"

#include "files/text_reader.h"

namespace pool::week_files {
namespace {

GameTeams read_game(files::TextReader& reader) {
  GameTeams game;
  game.visitor = reader.read_line();
  game.visitor_record = reader.read_line();
  game.home = reader.read_line();
  game.home_record = reader.read_line();
  return game;
}

}  // namespace

std::string format_team_record(std::int16_t wins, std::int16_t losses, std::int16_t ties) {
  return "(" + std::to_string(wins) + "-" + std::to_string(losses) + "-" + std::to_string(ties) +
         ")";
}

TeamsOfWeek parse_teams_file(std::string_view bytes) {
  files::TextReader reader(bytes);
  TeamsOfWeek teams;
  while (!reader.at_end()) teams.push_back(read_game(reader));
  return teams;
}

TeamsOfWeek parse_teams_file(std::string_view bytes, int games) {
  files::TextReader reader(bytes);
  TeamsOfWeek teams;
  for (int game = 0; game < games; ++game) teams.push_back(read_game(reader));
  return teams;
}

std::string format_teams_file(const TeamsOfWeek& teams) {
  std::string out;
  for (const GameTeams& game : teams) {
    files::append_line(out, game.visitor);
    files::append_line(out, game.visitor_record);
    files::append_line(out, game.home);
    files::append_line(out, game.home_record);
  }
  return out;
}

namespace {

// "(" digits "-" digits "-" digits ")", as format_team_record writes it.
bool is_team_record(std::string_view text) {
  if (text.size() < 7 || text.front() != '(' || text.back() != ')') return false;
  int numbers = 0;
  bool in_number = false;
  for (char c : text.substr(1, text.size() - 2)) {
    if (c >= '0' && c <= '9') {
      if (!in_number) ++numbers;
      in_number = true;
    } else if (c == '-' && in_number) {
      in_number = false;
    } else {
      return false;
    }
  }
  return numbers == 3 && in_number;
}

}  // namespace

std::optional<std::string> teams_file_damage(std::string_view bytes, int games) {
  const std::string where = std::string("teams.vpm: ");
  const int wanted = 4 * games;
  files::TextReader reader(bytes);
  int lines = 0;
  while (!reader.at_end()) {
    const std::string line = reader.read_line(std::string::npos);
    ++lines;
    if (lines > wanted) break;
    const bool name_line = lines % 2 == 1;
    if (name_line && line.find_first_not_of(' ') == std::string::npos) {
      return where + "line " + std::to_string(lines) + " is empty; a team's name belongs there";
    }
    if (!name_line && !is_team_record(line)) {
      return where + "line " + std::to_string(lines) + " holds \"" + line.substr(0, 20) +
             "\"; a team's record such as (3-1-0) belongs there";
    }
  }
  if (lines != wanted) {
    return where + (lines > wanted ? "more than " : "") +
           std::to_string(lines > wanted ? wanted : lines) + " lines, but the " +
           std::to_string(games) + (games == 1 ? " game" : " games") +
           " of this week (line 18 of the configuration) take " + std::to_string(wanted);
  }
  return std::nullopt;
}

}  // namespace pool::week_files
