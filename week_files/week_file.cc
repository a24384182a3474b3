#include "week_files/week_file.h"

#include "door/files/text_reader.h"

namespace pool::week_files {

bool parse_week_file(std::string_view bytes, const WeekFileReading& reading, WeekFile* week,
                     std::string* error) {
  door::files::TextReader reader(bytes);
  WeekFile result;
  if (reading.header_read) {
    std::int32_t games = 0;
    if (!door::files::read_number_or_error(reader, "number of games", &games, error)) return false;
    result.games = static_cast<std::int16_t>(games);
    result.lock_time = reader.read_line(8);
    result.lock_text = reader.read_line();
  } else {
    for (int i = 0; i < 3; ++i) reader.read_line();
  }

  const std::size_t chars = reading.team_name_chars;
  if (reading.two_lines_per_game) {
    for (int game = 0; game < result.games; ++game) {
      Matchup teams;
      teams.visitor = reader.read_line(chars);
      teams.home = reader.read_line(chars);
      result.games_teams.push_back(std::move(teams));
    }
  } else {
    while (!reader.at_end()) {
      Matchup teams;
      teams.visitor = reader.read_line(chars);
      if (!reader.at_end()) teams.home = reader.read_line(chars);
      result.games_teams.push_back(std::move(teams));
    }
  }
  *week = std::move(result);
  return true;
}

std::string format_week_file(const WeekFile& week) {
  std::string out;
  door::files::append_line(out, std::to_string(week.games));
  door::files::append_line(out, week.lock_time);
  door::files::append_line(out, week.lock_text);
  for (const Matchup& teams : week.games_teams) {
    door::files::append_line(out, teams.visitor);
    door::files::append_line(out, teams.home);
  }
  return out;
}

}  // namespace pool::week_files
