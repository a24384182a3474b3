#include "week_files/week_file_store.h"

#include "files/text_file.h"
#include "week_files/last_game_points.h"
#include "week_files/league_teams.h"
#include "week_files/week_file_names.h"
#include "week_files/weekly_winners.h"
#include "week_files/winners_line.h"

namespace pool::week_files {
namespace {

[[noreturn]] void fatal_in(files::DoorFiles& files, std::string_view name,
                           const std::string& error) {
  files.fatal(std::string(name) + ": " + error);
}

}  // namespace

void write_whole_file(files::DoorFiles& files, std::string_view name, std::string_view bytes) {
  files::write_whole_text_file(files, name, bytes);
}

void write_whole_file_moved(files::DoorFiles& files, std::string_view name, std::string&& bytes) {
  files::write_whole_text_file_moved(files, name, std::move(bytes));
}

WeekFile read_week_file(files::DoorFiles& files, std::string_view name,
                        const WeekFileReading& reading) {
  const std::string bytes = files::read_whole_file(files, name);
  WeekFile week;
  if (const files::Status status = parse_week_file(bytes, reading, &week); !status.ok()) {
    fatal_in(files, name, status.message());
  }
  return week;
}

TeamsOfWeek read_teams_of_week(files::DoorFiles& files) {
  return parse_teams_file(files::read_whole_file(files, kTeamsFile));
}

TeamsOfWeek read_teams_of_week(files::DoorFiles& files, int games) {
  return parse_teams_file(files::read_whole_file(files, kTeamsFile), games);
}

void write_teams_of_week(files::DoorFiles& files, const TeamsOfWeek& teams) {
  write_whole_file(files, kTeamsFile, format_teams_file(teams));
}

std::vector<std::string> read_league_teams(files::DoorFiles& files) {
  return parse_league_teams(files::read_whole_file(files, kLeagueTeamsFile));
}

WeekResults read_results(files::DoorFiles& files, std::string_view name, int games) {
  return parse_results(files::read_whole_file(files, name), games);
}

void promote_results_entry(files::DoorFiles& files) {
  if (files.exists(kResultsFile)) files.remove(kResultsFile);
  files.rename(kResultsEntryFile, kResultsFile);
}

void write_results_entry(files::DoorFiles& files, const std::vector<std::string>& results,
                         std::int16_t total) {
  write_whole_file(files, kResultsEntryFile, format_results(results, total));
}

void write_result_sentences(files::DoorFiles& files, const std::vector<GameResult>& games) {
  write_whole_file(files, kResultSentencesFile, format_result_sentences(games));
}

std::vector<std::string> read_result_sentences(files::DoorFiles& files, int count) {
  return parse_result_sentences(files::read_whole_file(files, kResultSentencesFile), count);
}

void write_last_game_points(files::DoorFiles& files, std::int16_t current_week,
                            std::string_view total_line) {
  write_whole_file(files, kLastGamePointsFile,
                   format_last_game_points_file(current_week, total_line));
}

std::string read_last_game_points(files::DoorFiles& files) {
  return parse_last_game_points(files::read_whole_file(files, kLastGamePointsFile));
}

void write_odds(files::DoorFiles& files, const std::vector<std::int16_t>& team_wins) {
  write_whole_file(files, kOddsFile, format_odds_file(team_wins));
}

std::vector<GameOdds> read_odds(files::DoorFiles& files) {
  std::vector<GameOdds> odds;
  if (const files::Status status = parse_odds_file(files::read_whole_file(files, kOddsFile), &odds);
      !status.ok()) {
    fatal_in(files, kOddsFile, status.message());
  }
  return odds;
}

void write_weekly_header(files::DoorFiles& files) {
  write_whole_file(files, kWeeklyWinnersFile, format_weekly_header());
}

void add_weekly_winner(files::DoorFiles& files, std::string_view winner_line,
                       std::string_view bulletin_path) {
  const std::string list =
      append_weekly_winner(files::read_whole_file(files, kWeeklyWinnersFile), winner_line);
  write_whole_file(files, kWeeklyWinnersNewFile, list);
  files.remove(kWeeklyWinnersFile);
  write_whole_file(files, bulletin_path, copy_weekly_lines(list));
  files.rename(kWeeklyWinnersNewFile, kWeeklyWinnersFile);
}

void write_winners_line(files::DoorFiles& files, std::string_view name, std::int16_t week_points,
                        std::int16_t season_points) {
  write_whole_file(files, kWinnersFile, format_winners_file(name, week_points, season_points));
}

void write_winner_candidates(files::DoorFiles& files, std::string_view name,
                             const std::vector<WinnerCandidate>& candidates) {
  write_whole_file(files, name, format_winner_candidates(candidates));
}

std::vector<WinnerCandidate> read_winner_candidates(files::DoorFiles& files,
                                                    std::string_view name) {
  std::vector<WinnerCandidate> candidates;
  if (const files::Status status =
          parse_winner_candidates(files::read_whole_file(files, name), &candidates);
      !status.ok()) {
    fatal_in(files, name, status.message());
  }
  return candidates;
}

LeaderEntry read_leader(files::DoorFiles& files, std::string_view name) {
  return parse_leader_file(files::read_whole_file(files, name));
}

void write_leader(files::DoorFiles& files, std::string_view name, std::string_view leader_name,
                  std::int32_t value) {
  write_whole_file(files, name, format_leader_file(leader_name, value));
}

void write_raw_scores_bulletin(files::DoorFiles& files, std::string_view path,
                               const std::vector<StandingsPlayer>& players,
                               std::int16_t min_games) {
  write_whole_file(files, path, format_raw_scores_bulletin(players, min_games));
}

void write_raw_cash_bulletin(files::DoorFiles& files, std::string_view path,
                             const std::vector<StandingsPlayer>& players, std::int16_t min_games) {
  write_whole_file(files, path, format_raw_cash_bulletin(players, min_games));
}

std::vector<RawStandingsEntry> read_raw_standings(files::DoorFiles& files, std::string_view path) {
  std::vector<RawStandingsEntry> entries;
  if (const files::Status status =
          parse_raw_standings(files::read_whole_file(files, path), &entries);
      !status.ok()) {
    fatal_in(files, path, status.message());
  }
  return entries;
}

void write_empty_bulletins(files::DoorFiles& files, std::string_view scores_path,
                           std::string_view cash_path) {
  write_whole_file(files, scores_path, format_empty_scores_bulletin());
  write_whole_file(files, cash_path, format_empty_cash_bulletin());
}

}  // namespace pool::week_files
