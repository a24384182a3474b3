#pragma once
// What the benchmarks' boards share: writing a file whole, CR LF lines, and
// the configuration of a manual-mode week 1 of 14 games.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "session/configuration.h"

namespace pool::benchmarks {

constexpr int kGames = 14;

// Writes bytes as the whole of the file name; any failure ends the program.
inline void write_file(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::perror(name.c_str());
    std::exit(1);
  }
  std::fclose(file);
}

inline std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Week 1 of a manual season on the "Bench Board", picking locked or open.
inline session::Configuration bench_configuration(bool locked) {
  session::Configuration config;
  config.door_driver = "BIOS";
  config.bbs_name = "Bench Board";
  config.early_picking = "Y";
  config.scores_bulletin = "scores.bul";
  config.cash_bulletin = "cash.bul";
  config.winners_bulletin = "winners.bul";
  config.news_bulletin = "NONE";
  config.reset_picks = "HOME";
  config.lock_state = locked ? "LOCKED" : "UNLOCKED";
  config.sysop_name = "Sam Sysop";
  config.remote_sysop = "NONAME";
  config.bonus_points = 3;
  config.min_games = 5;
  config.current_week = 1;
  config.games_this_week = kGames;
  config.season_start = "1";
  config.pool_type = "Pro Football";
  config.lock_time = locked ? "27010113" : "99123113";
  config.visit_stamp = "27010110";
  config.lock_text = "Sunday at 1:00 PM";
  return config;
}

}  // namespace pool::benchmarks
