#include "week_files/odds_file.h"

#include "files/text_reader.h"

namespace pool::week_files {
namespace {

files::Status read_wins(files::TextReader& reader, std::int16_t* wins) {
  const files::Result<std::int32_t> value =
      files::read_number_or_error(reader, "team's wins", true);
  if (!value.ok()) return value.status();
  *wins = static_cast<std::int16_t>(*value);
  return {};
}

}  // namespace

std::string format_odds_file(const std::vector<std::int16_t>& team_wins) {
  std::string out;
  for (std::int16_t wins : team_wins) files::append_line(out, std::to_string(wins));
  return out;
}

files::Status parse_odds_file(std::string_view bytes, std::vector<GameOdds>* odds) {
  files::TextReader reader(bytes);
  std::vector<GameOdds> games;
  while (!reader.at_end()) {
    GameOdds game;
    if (files::Status status = read_wins(reader, &game.visitor_wins); !status.ok()) {
      return status;
    }
    if (files::Status status = read_wins(reader, &game.home_wins); !status.ok()) {
      return status;
    }
    games.push_back(game);
  }
  *odds = std::move(games);
  return {};
}

}  // namespace pool::week_files
