#include "week_files/week_file.h"

#include "files/text_reader.h"

namespace pool::week_files {

namespace {

constexpr int kMostGames = 14;
constexpr int kHeaderLines = 3;

std::string missing_team_line(int games, int lines_found) {
  const int first_missing = kHeaderLines + lines_found + 1;
  return "line " + std::to_string(first_missing) + ": missing; " + std::to_string(games) +
         (games == 1 ? " game needs" : " games need") + " team lines " +
         std::to_string(kHeaderLines + 1) + " to " + std::to_string(kHeaderLines + 2 * games);
}

}  // namespace

files::Status parse_week_file(std::string_view bytes, const WeekFileReading& reading,
                              WeekFile* week) {
  using files::Status;
  files::TextReader reader(bytes);
  WeekFile result;
  if (reading.header_read) {
    const files::Result<std::int32_t> games =
        files::read_number_or_error(reader, "number of games");
    if (!games.ok()) return games.status();
    result.games = static_cast<std::int16_t>(*games);
    if (result.games > kMostGames && reading.games_capped) result.games = kMostGames;
    // A week of no games (an empty file reads as one) would be scored with
    // every pick lost.
    if (result.games < 1 && reading.games_required) {
      return Status::error("line 1: " + std::to_string(result.games) +
                           " games; a week has 1 or more");
    }
    if (result.games > kMostGames) {
      return Status::error("line 1: " + std::to_string(result.games) +
                           " games; a week has at most " + std::to_string(kMostGames));
    }
    result.lock_time = reader.read_line(8);
    result.lock_text = reader.read_line();
  } else {
    for (int i = 0; i < kHeaderLines; ++i) reader.read_line();
  }

  const std::size_t chars = reading.team_name_chars;
  int team_lines = 0;
  if (reading.two_lines_per_game) {
    for (int game = 0; game < result.games; ++game) {
      Matchup teams;
      for (std::string* name : {&teams.visitor, &teams.home}) {
        if (reader.at_end()) return Status::error(missing_team_line(result.games, team_lines));
        *name = reader.read_line(chars);
        ++team_lines;
      }
      result.games_teams.push_back(std::move(teams));
    }
  } else {
    while (!reader.at_end()) {
      Matchup teams;
      teams.visitor = reader.read_line(chars);
      ++team_lines;
      if (!reader.at_end()) {
        teams.home = reader.read_line(chars);
        ++team_lines;
      }
      result.games_teams.push_back(std::move(teams));
    }
    if (team_lines < 2 * result.games) {
      return Status::error(missing_team_line(result.games, team_lines));
    }
  }
  *week = std::move(result);
  return {};
}

std::string format_week_file(const WeekFile& week) {
  std::string out;
  files::append_line(out, std::to_string(week.games));
  files::append_line(out, week.lock_time);
  files::append_line(out, week.lock_text);
  for (const Matchup& teams : week.games_teams) {
    files::append_line(out, teams.visitor);
    files::append_line(out, teams.home);
  }
  return out;
}

}  // namespace pool::week_files
