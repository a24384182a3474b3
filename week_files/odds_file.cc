#include "week_files/odds_file.h"

#include "files/text_reader.h"

namespace pool::week_files {
namespace {

bool read_wins(files::TextReader& reader, std::int16_t* wins, std::string* error) {
  std::int32_t value = 0;
  if (!files::read_number_or_error(reader, "team's wins", &value, error, true)) return false;
  *wins = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace

std::string format_odds_file(const std::vector<std::int16_t>& team_wins) {
  std::string out;
  for (std::int16_t wins : team_wins) files::append_line(out, std::to_string(wins));
  return out;
}

bool parse_odds_file(std::string_view bytes, std::vector<GameOdds>* odds, std::string* error) {
  files::TextReader reader(bytes);
  std::vector<GameOdds> games;
  while (!reader.at_end()) {
    GameOdds game;
    if (!read_wins(reader, &game.visitor_wins, error)) return false;
    if (!read_wins(reader, &game.home_wins, error)) return false;
    games.push_back(game);
  }
  *odds = std::move(games);
  return true;
}

}  // namespace pool::week_files
