#include "week_files/week_file_store.h"

#include "door/services/text_file.h"
#include "week_files/last_game_points.h"
#include "week_files/league_teams.h"
#include "week_files/week_file_names.h"
#include "week_files/weekly_winners.h"
#include "week_files/winners_line.h"

namespace pool::week_files {
namespace {

[[noreturn]] void fatal_in(door::DoorServices& door, std::string_view name,
                           const std::string& error) {
  door.fatal_error(std::string(name) + ": " + error);
}

}  // namespace

void write_whole_file(door::DoorServices& door, std::string_view name, std::string_view bytes) {
  door::TextFile file(door);
  file.assign(name);
  file.create();
  file.write(bytes);
  file.close();
}

WeekFile read_week_file(door::DoorServices& door, std::string_view name,
                        const WeekFileReading& reading) {
  const std::string bytes = door::read_whole_file(door, name);
  WeekFile week;
  std::string error;
  if (!parse_week_file(bytes, reading, &week, &error)) fatal_in(door, name, error);
  return week;
}

TeamsOfWeek read_teams_of_week(door::DoorServices& door) {
  return parse_teams_file(door::read_whole_file(door, kTeamsFile));
}

TeamsOfWeek read_teams_of_week(door::DoorServices& door, int games) {
  return parse_teams_file(door::read_whole_file(door, kTeamsFile), games);
}

void write_teams_of_week(door::DoorServices& door, const TeamsOfWeek& teams) {
  write_whole_file(door, kTeamsFile, format_teams_file(teams));
}

std::vector<std::string> read_league_teams(door::DoorServices& door) {
  return parse_league_teams(door::read_whole_file(door, kLeagueTeamsFile));
}

WeekResults read_results(door::DoorServices& door, std::string_view name, int games) {
  return parse_results(door::read_whole_file(door, name), games);
}

void promote_results_entry(door::DoorServices& door) {
  if (door.file_exists(kResultsFile)) door.delete_file(kResultsFile);
  door.rename_file(kResultsEntryFile, kResultsFile);
}

void write_results_entry(door::DoorServices& door, const std::vector<std::string>& results,
                         std::int16_t total) {
  write_whole_file(door, kResultsEntryFile, format_results(results, total));
}

void write_result_sentences(door::DoorServices& door, const std::vector<GameResult>& games) {
  write_whole_file(door, kResultSentencesFile, format_result_sentences(games));
}

std::vector<std::string> read_result_sentences(door::DoorServices& door, int count) {
  return parse_result_sentences(door::read_whole_file(door, kResultSentencesFile), count);
}

void write_last_game_points(door::DoorServices& door, std::int16_t current_week,
                            std::string_view total_line) {
  write_whole_file(door, kLastGamePointsFile,
                   format_last_game_points_file(current_week, total_line));
}

std::string read_last_game_points(door::DoorServices& door) {
  return parse_last_game_points(door::read_whole_file(door, kLastGamePointsFile));
}

void write_odds(door::DoorServices& door, const std::vector<std::int16_t>& team_wins) {
  write_whole_file(door, kOddsFile, format_odds_file(team_wins));
}

std::vector<GameOdds> read_odds(door::DoorServices& door) {
  std::vector<GameOdds> odds;
  std::string error;
  if (!parse_odds_file(door::read_whole_file(door, kOddsFile), &odds, &error)) {
    fatal_in(door, kOddsFile, error);
  }
  return odds;
}

void write_weekly_header(door::DoorServices& door) {
  write_whole_file(door, kWeeklyWinnersFile, format_weekly_header());
}

void add_weekly_winner(door::DoorServices& door, std::string_view winner_line,
                       std::string_view bulletin_path) {
  const std::string list =
      append_weekly_winner(door::read_whole_file(door, kWeeklyWinnersFile), winner_line);
  write_whole_file(door, kWeeklyWinnersNewFile, list);
  door.delete_file(kWeeklyWinnersFile);
  write_whole_file(door, bulletin_path, copy_weekly_lines(list));
  door.rename_file(kWeeklyWinnersNewFile, kWeeklyWinnersFile);
}

void write_winners_line(door::DoorServices& door, std::string_view name, std::int16_t week_points,
                        std::int16_t season_points) {
  write_whole_file(door, kWinnersFile, format_winners_file(name, week_points, season_points));
}

void write_winner_candidates(door::DoorServices& door, std::string_view name,
                             const std::vector<WinnerCandidate>& candidates) {
  write_whole_file(door, name, format_winner_candidates(candidates));
}

std::vector<WinnerCandidate> read_winner_candidates(door::DoorServices& door,
                                                    std::string_view name) {
  std::vector<WinnerCandidate> candidates;
  std::string error;
  if (!parse_winner_candidates(door::read_whole_file(door, name), &candidates, &error)) {
    fatal_in(door, name, error);
  }
  return candidates;
}

LeaderEntry read_leader(door::DoorServices& door, std::string_view name) {
  return parse_leader_file(door::read_whole_file(door, name));
}

void write_leader(door::DoorServices& door, std::string_view name, std::string_view leader_name,
                  std::int32_t value) {
  write_whole_file(door, name, format_leader_file(leader_name, value));
}

void write_raw_scores_bulletin(door::DoorServices& door, std::string_view path,
                               const std::vector<StandingsPlayer>& players,
                               std::int16_t min_games) {
  std::string out = format_raw_standings_header();
  for (const StandingsPlayer& player : players) out += format_scores_entry(player, min_games);
  write_whole_file(door, path, out);
}

void write_raw_cash_bulletin(door::DoorServices& door, std::string_view path,
                             const std::vector<StandingsPlayer>& players, std::int16_t min_games) {
  std::string out = format_raw_standings_header();
  for (const StandingsPlayer& player : players) out += format_cash_entry(player, min_games);
  write_whole_file(door, path, out);
}

std::vector<RawStandingsEntry> read_raw_standings(door::DoorServices& door, std::string_view path) {
  std::vector<RawStandingsEntry> entries;
  std::string error;
  if (!parse_raw_standings(door::read_whole_file(door, path), &entries, &error)) {
    fatal_in(door, path, error);
  }
  return entries;
}

void write_empty_bulletins(door::DoorServices& door, std::string_view scores_path,
                           std::string_view cash_path) {
  write_whole_file(door, scores_path, format_empty_scores_bulletin());
  write_whole_file(door, cash_path, format_empty_cash_bulletin());
}

}  // namespace pool::week_files
