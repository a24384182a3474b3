// The floor of the weekly run: the work no run of the week can avoid, done
// plainly on the same door directory, so the benchmark measures the door's
// run against it on the same machine in the same run. pool.vpm and
// users.vpm are read once; every roster player is decoded, scored and
// encoded again in one pass; the standings are sorted in memory; every file
// the run writes is written once, each made durable (fsync), and the
// directory once at the end. No screen, no lock, no look-up by name but one
// hash table.
//
//   weekly_run_floor   (in the door directory: pool.cnf, pool.vpm,
//                       users.vpm, results.tmp, teams.vpm, WEEKn)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/unique_fd.h"
#include "maintenance/score_player_week.h"
#include "players/player_record.h"
#include "session/configuration.h"
#include "week_files/leader_file.h"
#include "week_files/raw_standings.h"
#include "week_files/results_file.h"
#include "week_files/weekly_winners.h"

namespace {

using namespace pool;

std::string read_all(const char* name) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  std::string bytes;
  if (fd < 0 || door::files::read_all(fd, &bytes) != 0) {
    std::perror(name);
    std::exit(1);
  }
  ::close(fd);
  return bytes;
}

// Written whole beside the old file, fsynced, renamed over it.
void write_durably(const std::string& name, std::string_view bytes) {
  const std::string temporary = name + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || door::files::write_all(fd, bytes) != 0 || ::fsync(fd) != 0 || ::close(fd) != 0 ||
      ::rename(temporary.c_str(), name.c_str()) != 0) {
    std::perror(name.c_str());
    std::exit(1);
  }
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

int main() {
  door::session::Configuration config;
  std::string error;
  if (!door::session::parse_configuration(read_all("pool.cnf"), &config, &error)) {
    std::fprintf(stderr, "pool.cnf: %s\n", error.c_str());
    return 1;
  }
  std::string pool = read_all("pool.vpm");
  const std::string users = read_all("users.vpm");
  const std::string results_text = read_all("results.tmp");
  const std::vector<std::string_view> result_lines = lines_of(results_text);
  week_files::WeekResults results;
  for (int k = 0; k < config.games_this_week && k < static_cast<int>(result_lines.size()); ++k) {
    results.results.emplace_back(result_lines[static_cast<std::size_t>(k)]);
  }
  const std::int32_t total = std::atoi(std::string(result_lines.back()).c_str());
  results.total = total;
  const std::string teams = read_all("teams.vpm");
  const std::string next_week =
      read_all(("WEEK" + std::to_string(config.current_week + 1)).c_str());

  // Every record's place by its stored name.
  const std::size_t records = pool.size() / players::kRecordSize;
  std::unordered_map<std::string, std::size_t> place;
  place.reserve(records);
  for (std::size_t n = 0; n < records; ++n) {
    const unsigned char length = static_cast<unsigned char>(pool[n * players::kRecordSize]);
    place.emplace(pool.substr(n * players::kRecordSize + 1, std::min<std::size_t>(length, 25)), n);
  }

  // One pass: decode, score, encode in place; the standings kept.
  const maintenance::ScoreRules rules{config.games_this_week, config.bonus_points,
                                      config.reset_picks == "HOME"};
  std::int16_t week_high = 0;
  std::vector<week_files::StandingsPlayer> standings;
  std::string pick_listing;
  const std::vector<std::string_view> roster = lines_of(users);
  standings.reserve(roster.size());
  for (std::string_view name : roster) {
    const auto found = place.find(std::string(name));
    if (found == place.end()) continue;
    const std::size_t at = found->second * players::kRecordSize;
    std::optional<players::PlayerRecord> record =
        players::decode_record(std::string_view(pool).substr(at, players::kRecordSize));
    if (!record) continue;
    for (std::size_t k = 0; k < static_cast<std::size_t>(config.games_this_week); ++k) {
      pick_listing += record->picks[k];
      pick_listing += ' ';
    }
    pick_listing += record->name + "\r\n";
    std::int16_t correct = 0;
    maintenance::score_week(*record, results, total, rules, week_high, &correct);
    ++record->weeks_scored;
    standings.push_back({record->name, record->games_played, record->season_points,
                         record->week_points, record->week_won, record->week_lost, record->cash});
    pool.replace(at, players::kRecordSize, players::encode_record(*record));
  }

  // The bulletins in roster order, then sorted for the leaders and the
  // winner.
  std::string scores = week_files::format_raw_standings_header();
  std::string cash = scores;
  for (const auto& player : standings) {
    scores += week_files::format_scores_entry(player, config.min_games);
    cash += week_files::format_cash_entry(player, config.min_games);
  }
  std::vector<const week_files::StandingsPlayer*> by_points, by_cash;
  for (const auto& player : standings) {
    by_points.push_back(&player);
    by_cash.push_back(&player);
  }
  std::stable_sort(by_points.begin(), by_points.end(),
                   [](auto* a, auto* b) { return a->season_points > b->season_points; });
  std::stable_sort(by_cash.begin(), by_cash.end(),
                   [](auto* a, auto* b) { return a->cash > b->cash; });
  std::string ranked_points, ranked_cash;
  for (const auto* player : by_points) {
    ranked_points += week_files::format_scores_display_line(*player, config.min_games) + "\r\n";
  }
  for (const auto* player : by_cash) {
    ranked_cash += week_files::format_cash_display_line(*player, config.min_games) + "\r\n";
  }
  const std::string winner = by_points.empty() ? "NO ONE" : by_points.front()->name;

  config.current_week = static_cast<std::int16_t>(config.current_week + 1);
  const std::string leader = week_files::format_leader_file(
      winner, by_points.empty() ? 0 : by_points.front()->season_points);
  write_durably("pool.vpm", pool);
  write_durably(config.scores_bulletin, ranked_points);
  write_durably(config.cash_bulletin, ranked_cash);
  write_durably("points.vpm", scores);
  write_durably("last.vpm", cash);
  write_durably(config.winners_bulletin,
                week_files::format_weekly_winner_line(winner, config.current_week, week_high));
  write_durably("weekly.vpm",
                week_files::format_weekly_winner_line(winner, config.current_week, week_high));
  write_durably("high.vpm", leader);
  write_durably("cash.vpm", leader);
  write_durably("lastweek.vpm", leader);
  write_durably("winners.vpm", leader);
  write_durably("results.vpm", results_text);
  write_durably("teams.vpm", teams + next_week);
  write_durably("pool.cnf", door::session::format_configuration(config));
  write_durably("viewold.vpm", pick_listing);
  const int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0 || ::fsync(directory) != 0) {
    std::perror(".");
    return 1;
  }
  ::close(directory);
  return 0;
}
