// The weekly processing run on a large board: a roster of N players (10,000
// unless given), every one with picks and wagers, a 14-game week. Lays the
// files out in a fresh temporary directory, times the pick listing and the
// whole run, and prints the figures.
//
//   weekly_run_benchmark [players]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/weekly_processing.h"
#include "players/player_record.h"
#include "services/connection.h"
#include "services/door_services.h"
#include "session/configuration.h"
#include "session/session.h"
#include "standings/pick_listing.h"
#include "visit_state/player_file.h"

namespace {

using namespace pool;

// A caller who reads nothing and presses Enter whenever asked.
class SilentCaller final : public door::Connection {
 public:
  bool write(std::string_view bytes) override {
    sent_ += bytes.size();
    return true;
  }
  door::ReadResult read_byte(int) override { return {door::ReadStatus::byte, '\r'}; }
  void close() override {}
  std::size_t sent() const { return sent_; }

 private:
  std::size_t sent_ = 0;
};

void write_file(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::perror(name.c_str());
    std::exit(1);
  }
  std::fclose(file);
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int players = argc > 1 ? std::atoi(argv[1]) : 10000;
  constexpr int kGames = 14;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pooldoor-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);

  door::session::Session session;
  auto& config = session.config;
  config.door_driver = "BIOS";
  config.bbs_name = "Bench Board";
  config.early_picking = "Y";
  config.scores_bulletin = "scores.bul";
  config.cash_bulletin = "cash.bul";
  config.winners_bulletin = "winners.bul";
  config.news_bulletin = "NONE";
  config.reset_picks = "HOME";
  config.lock_state = "LOCKED";
  config.sysop_name = "Sam Sysop";
  config.remote_sysop = "NONAME";
  config.bonus_points = 3;
  config.min_games = 5;
  config.current_week = 1;
  config.games_this_week = kGames;
  config.season_start = "1";
  config.pool_type = "Pro Football";
  config.lock_time = "27010113";
  config.visit_stamp = "27010110";
  config.lock_text = "Sunday at 1:00 PM";
  write_file("pool.cnf", door::session::format_configuration(config));

  std::mt19937 random(7);
  const char* letters = "HVT";
  std::string pool;
  std::vector<std::string> roster;
  for (int i = 0; i < players; ++i) {
    players::PlayerRecord record = players::blank_record();
    record.name = "PLAYER " + std::to_string(i);
    for (int k = 0; k < kGames; ++k) {
      record.picks[static_cast<std::size_t>(k)] = std::string(1, letters[random() % 3]);
      record.wagers[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(random() % 40);
    }
    record.total_guess = static_cast<std::int16_t>(random() % 60);
    record.home_guess = static_cast<std::int16_t>(random() % 40);
    record.played = "Y";
    pool += players::encode_record(record);
    roster.push_back(record.name);
  }
  std::vector<std::string> teams_vpm, week2{"14", "27010813", "Sunday at 1:00 PM"}, results;
  for (int k = 0; k < 2 * kGames; ++k) {
    players::PlayerRecord team = players::blank_record();
    team.name = "TEAM " + std::to_string(k);
    team.picks[0] = "A";
    pool += players::encode_record(team);
    teams_vpm.push_back(team.name);
    teams_vpm.push_back("(0-0-0)");
    week2.push_back(team.name);
  }
  for (int k = 0; k < kGames; ++k) results.push_back(std::string(1, letters[random() % 3]));
  results.push_back("41");
  write_file("pool.vpm", pool);
  write_file("users.vpm", crlf(roster));
  write_file("teams.vpm", crlf(teams_vpm));
  write_file("WEEK2", crlf(week2));
  write_file("results.tmp", crlf(results));
  write_file("weekly.vpm", crlf({"", "Winner's by the Week", "", "Name Week Wins", "----"}));
  for (const char* empty : {"high.vpm", "cash.vpm", "lastweek.vpm"}) write_file(empty, "");

  SilentCaller line;
  door::SystemClock clock;
  door::DoorSettings settings;
  settings.caller.name = "PLAYER 0";
  settings.caller.security = 100;
  settings.caller.minutes_left = 600;
  settings.caller.page_length = 0;
  settings.config_file_name = "pool.cnf";
  settings.local = true;
  settings.delays = false;
  std::ostringstream console;
  settings.console = &console;
  door::DoorServices door(line, clock, settings);
  session.own_name = "PLAYER 0";
  Visit visit{door, session};

  auto start = std::chrono::steady_clock::now();
  standings::list_all_picks(visit);
  const double listing = seconds_since(start);

  maintenance::WeekRunValues values;
  values.last_game_total = 41;
  values.last_game_home_score = 24;
  start = std::chrono::steady_clock::now();
  maintenance::run_weekly_processing(visit, values);
  const double run = seconds_since(start);

  // For comparison: the scan from record 0 that every lookup of a walk made
  // before the index, timed on a sample of names spread over the roster.
  constexpr int kSample = 200;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSample; ++i) {
    players::find_or_enrol_player(visit,
                                  roster[static_cast<std::size_t>(i) * roster.size() / kSample]);
  }
  const double per_scan = seconds_since(start) / kSample;

  std::cout << "players:               " << players << "\n"
            << "records in pool.vpm:   " << players + 2 * kGames << "\n"
            << "pick listing:          " << listing << " s\n"
            << "weekly run:            " << run << " s (" << static_cast<int>(players / run)
            << " players/s)\n"
            << "one scan lookup:       " << per_scan * 1000 << " ms (a walk of scans: about "
            << per_scan * players << " s; the run makes five walks)\n"
            << "bytes to the caller:   " << line.sent() << "\n"
            << "week after the run:    " << session.config.current_week << "\n";
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
