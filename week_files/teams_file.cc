#include "week_files/teams_file.h"

#include "files/text_reader.h"

namespace pool::week_files {
namespace {

GameTeams read_game(door::files::TextReader& reader) {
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
  door::files::TextReader reader(bytes);
  TeamsOfWeek teams;
  while (!reader.at_end()) teams.push_back(read_game(reader));
  return teams;
}

TeamsOfWeek parse_teams_file(std::string_view bytes, int games) {
  door::files::TextReader reader(bytes);
  TeamsOfWeek teams;
  for (int game = 0; game < games; ++game) teams.push_back(read_game(reader));
  return teams;
}

std::string format_teams_file(const TeamsOfWeek& teams) {
  std::string out;
  for (const GameTeams& game : teams) {
    door::files::append_line(out, game.visitor);
    door::files::append_line(out, game.visitor_record);
    door::files::append_line(out, game.home);
    door::files::append_line(out, game.home_record);
  }
  return out;
}

}  // namespace pool::week_files
