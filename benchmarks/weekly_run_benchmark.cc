// The weekly processing run on a large board, side by side with its floor
// (weekly_run_floor: a program of its own, sharing no code with the door,
// that closes the same week plainly). For each size a roster of N players
// and a 14-game week is laid out in a fresh temporary directory: most
// players with picks and wagers, some without picks, some with next week's
// picks entered early, some with names too long for the bulletins' column,
// season points tied by the hundred, and one name on the roster without a
// record, for the free record among them. The door's run (the engine the
// sysop's R and the Auto-Magic cycle call, with a progress that shows
// nothing, its backups as POOLDOOR_UNDO_RUNS says, 4 unless set) and the
// floor each run in a process of their own on a board of their own, and the
// kernel's accounting of that process gives its CPU time (user + system)
// and peak resident memory. After every run the files both wrote are
// compared byte for byte; the first difference ends the benchmark with its
// file and offset (exit 1). runs.log and the undo backup, which carry the
// date, are the door's alone. Prints the medians of the runs, the ratios,
// and the growth from one size to ten times it. Nothing about speed is
// asserted.
//
//   weekly_run_benchmark [--runs N] [players ...]    (10000 100000 1000000, 3 runs)
//   weekly_run_benchmark --lay-out N ; weekly_run_benchmark --door
//                        (the board alone, then the door's run alone, here;
//                        the floor's alone: weekly_run_floor 41 24)
//   weekly_run_benchmark --compare DOOR_DIR FLOOR_DIR
//                        (the comparison alone: exit 1 and the first
//                        difference, or exit 0)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "benchmarks/bench_board.h"
#include "files/clock.h"
#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/environment_settings.h"
#include "files/file_system.h"
#include "maintenance/weekly_processing.h"
#include "players/player_record.h"
#include "session/configuration.h"
#include "session/session.h"
#include "visit_state/player_file.h"
#include "visit_state/pool_state.h"
#include "week_files/season_ledger.h"

namespace {

using namespace pool;
using namespace pool::benchmarks;

constexpr const char* kNewcomer = "NEWCOMER";

// Week 1 of a board of that many players in the current directory.
void lay_out(int players) {
  session::Configuration config = benchmarks::bench_configuration(true);
  write_file("pool.cnf", session::format_configuration(config));

  std::mt19937 random(7);
  const char* letters = "HVT";
  std::string pool;
  std::vector<std::string> roster;
  // The season's ledger of the earlier weeks: a line for every 14 games
  // played, but none for every eleventh player (weeks from before the
  // ledger), whose percentage then counts this week alone.
  std::string ledger = week_files::format_ledger_header();
  for (int i = 0; i < players; ++i) {
    players::PlayerRecord record = players::blank_record();
    record.name = i % 29 == 7 ? "PLAYER " + std::to_string(i) + " OF THE LONG ROSTER"
                              : "PLAYER " + std::to_string(i);
    record.name.resize(std::min<std::size_t>(record.name.size(), 25));
    // Points and money from earlier weeks, so the rankings have ties and
    // the percentages show.
    record.season_points = static_cast<std::int16_t>(random() % 50);
    record.games_played = static_cast<std::int16_t>(random() % 3 * kGames);
    record.cash = static_cast<std::int32_t>(500 + random() % 1000);
    for (int week = 0; i % 11 != 4 && week < record.games_played / kGames; ++week) {
      week_files::LedgerLine line;
      line.week = static_cast<std::int16_t>(week + 1);
      line.name = record.name;
      line.picked = kGames;
      line.correct = static_cast<std::int16_t>(random() % (kGames + 1));
      line.points = line.correct;
      line.cash = record.cash;
      line.rank = 1 + i;
      ledger += week_files::format_ledger_line(line);
    }
    if (i % 17 == 5) {
      record.picks.fill(" ");  // no picks this week
    } else {
      for (int k = 0; k < kGames; ++k) {
        record.picks[static_cast<std::size_t>(k)] = std::string(1, letters[random() % 3]);
        record.wagers[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(random() % 40);
      }
      record.total_guess = static_cast<std::int16_t>(random() % 60);
      record.home_guess = static_cast<std::int16_t>(random() % 40);
      record.played = "Y";
    }
    if (i % 13 == 3) {  // next week's picks entered early
      for (int k = 0; k < kGames; ++k) {
        record.next_picks[static_cast<std::size_t>(k)] = std::string(1, letters[random() % 3]);
        record.next_wagers[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(random() % 20);
      }
      record.next_total_guess = static_cast<std::int16_t>(random() % 60);
      record.next_home_guess = static_cast<std::int16_t>(random() % 40);
    }
    pool += players::encode_record(record);
    roster.push_back(record.name);
    if (i == 2) {  // a free record, which the newcomer below is given
      players::PlayerRecord free_record = players::blank_record();
      free_record.name = "*";
      pool += players::encode_record(free_record);
    }
  }
  // A name on the roster without a record: the run enrols it in the free
  // record.
  roster.emplace_back(kNewcomer);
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
  write_file("ledger.csv", ledger);
  write_file("teams.vpm", crlf(teams_vpm));
  write_file("WEEK2", crlf(week2));
  write_file("results.tmp", crlf(results));
  write_file("weekly.vpm", crlf({"", "Winner's by the Week", "", "Name Week Wins", "----"}));
  for (const char* empty : {"high.vpm", "cash.vpm", "lastweek.vpm"}) write_file(empty, "");
}

// The door's run in the current directory, as the sysop's R starts it
// after the results are entered: the engine on the pool's state alone (the
// files, the session, the caller's record), with no door services and a
// progress that shows nothing.
int run_the_door() {
  files::SystemClock clock;
  std::ostringstream console;
  files::ConsoleFileReports reports(console, files::posix_file_system(), clock, "pooldoor");
  files::DoorFiles files(files::posix_file_system(), clock, reports,
                         files::FileSettings{5, false, files::undo_runs_setting()});
  session::Session session;
  session::read_configuration(files, "pool.cnf", session.config);
  session.own_name = "PLAYER 0";
  session.sysop_rights = true;
  visit_state::PoolState state(files, session, "pool.cnf");
  // The sysop's record is current, as the visit loaded it.
  std::optional<visit_state::FoundPlayer> sysop =
      visit_state::find_player(files, session.own_name, 0);
  if (!sysop) {
    std::cerr << "pool.vpm: no record of " << session.own_name << "\n";
    return 1;
  }
  state.caller = visit_state::handle_of(files, std::move(*sysop));

  maintenance::WeekRunValues values;
  values.last_game_total = 41;
  values.last_game_home_score = 24;
  maintenance::SilentRunProgress nothing_shown;
  int code = 0;
  try {
    maintenance::run_weekly_processing(state, nothing_shown, values);
  } catch (const files::DoorExit& exit) {
    code = exit.code;  // a fatal error, reported on the console
  }
  // The door's reports but the one the board asks for (its newcomer's
  // enrolment), so the table reads whole.
  std::istringstream reports_made(console.str());
  for (std::string line; std::getline(reports_made, line);) {
    if (line.find(kNewcomer + std::string(", who has no record")) == std::string::npos) {
      std::cerr << line << "\n";
    }
  }
  if (code != 0) return code;
  return session.config.current_week == 2 ? 0 : 1;
}

struct Figures {
  double cpu = 0;    // seconds, user + system
  double wall = 0;   // seconds
  long peak_kb = 0;  // resident set, KB
};

// Runs argv in dir as a process of its own; its CPU time and peak memory.
Figures measure(const std::vector<std::string>& argv, const std::string& dir) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  Figures figures;
  figures.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << argv[0] << " failed (status " << status << ")\n";
    std::exit(1);
  }
  figures.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  figures.peak_kb = usage.ru_maxrss;
  return figures;
}

// A fresh directory with the board laid out (by a process of its own, so
// none of its memory is in the measured ones).
std::string fresh_board(int players, const std::string& whose) {
  std::string dir =
      (std::filesystem::temp_directory_path() / ("pooldoor-bench-" + std::to_string(::getpid()) +
                                                 "-" + std::to_string(players) + "-" + whose))
          .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(126);
    lay_out(players);
    _exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
  return dir;
}

// The files the run writes, but for runs.log and the undo backup.
const std::vector<std::string> kRunFiles{
    "pool.vpm",   "pool.cnf",  "scores.bul",   "cash.bul",    "winners.bul", "weekly.vpm",
    "high.vpm",   "cash.vpm",  "lastweek.vpm", "winners.vpm", "results.vpm", "last.vpm",
    "points.vpm", "teams.vpm", "viewold.vpm",  "ledger.csv"};

std::string contents(const std::filesystem::path& path, bool* present) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  *present = file != nullptr;
  std::string bytes;
  if (!file) return bytes;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, got);
  }
  std::fclose(file);
  return bytes;
}

// The first of the run's files that the floor left otherwise than the
// door, with the offset of its first differing byte; empty when all agree.
std::string first_difference(const std::string& door_dir, const std::string& floor_dir) {
  for (const std::string& name : kRunFiles) {
    bool door_has = false, floor_has = false;
    const std::string door = contents(std::filesystem::path(door_dir) / name, &door_has);
    const std::string floor = contents(std::filesystem::path(floor_dir) / name, &floor_has);
    if (door_has != floor_has) {
      return name + ": only the " + (door_has ? "door" : "floor") + " has it";
    }
    const auto [at, unused] = std::mismatch(door.begin(), door.end(), floor.begin(), floor.end());
    if (at != door.end() || door.size() != floor.size()) {
      return name + ": differs at byte " + std::to_string(at - door.begin()) + " (door " +
             std::to_string(door.size()) + " bytes, floor " + std::to_string(floor.size()) +
             " bytes)";
    }
  }
  return "";
}

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The two halves alone, in the current directory (for a profiler).
  if (argc > 1 && std::string(argv[1]) == "--door") return run_the_door();
  if (argc == 4 && std::string(argv[1]) == "--compare") {
    const std::string difference = first_difference(argv[2], argv[3]);
    if (difference.empty()) return 0;
    std::cerr << "the floor's " << difference << "\n";
    return 1;
  }
  if (argc > 2 && std::string(argv[1]) == "--lay-out") {
    lay_out(std::atoi(argv[2]));
    return 0;
  }
  int runs = 3;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string floor_program =
      (std::filesystem::path(self).parent_path() / "weekly_run_floor").string();

  std::cout << "weekly run: medians of " << runs << " runs (CPU = user + system seconds of the "
            << "process; peak = its resident set)\n\n"
            << std::setw(8) << "players" << std::setw(12) << "door CPU" << std::setw(12)
            << "floor CPU" << std::setw(8) << "ratio" << std::setw(12) << "door wall"
            << std::setw(12) << "floor wall" << std::setw(12) << "door peak" << std::setw(12)
            << "floor peak" << std::setw(8) << "ratio"
            << "\n";
  std::vector<double> door_cpu_by_size;
  for (const int players : sizes) {
    std::vector<double> door_cpu, floor_cpu, door_wall, floor_wall;
    std::vector<long> door_peak, floor_peak;
    for (int run = 0; run < runs; ++run) {
      const std::string door_dir = fresh_board(players, "door");
      const Figures door = measure({self, "--door"}, door_dir);
      const std::string floor_dir = fresh_board(players, "floor");
      const Figures floor = measure({floor_program, "41", "24"}, floor_dir);
      const std::string difference = first_difference(door_dir, floor_dir);
      std::filesystem::remove_all(door_dir);
      std::filesystem::remove_all(floor_dir);
      if (!difference.empty()) {
        std::cout << std::flush;
        std::cerr << players << " players, run " << run + 1 << ": the floor's " << difference
                  << "\n";
        return 1;
      }
      door_cpu.push_back(door.cpu);
      floor_cpu.push_back(floor.cpu);
      door_wall.push_back(door.wall);
      floor_wall.push_back(floor.wall);
      door_peak.push_back(door.peak_kb);
      floor_peak.push_back(floor.peak_kb);
    }
    const double dc = median(door_cpu), fc = median(floor_cpu);
    const long dp = median(door_peak), fp = median(floor_peak);
    door_cpu_by_size.push_back(dc);
    std::cout << std::fixed << std::setw(8) << players << std::setprecision(3) << std::setw(11)
              << dc << "s" << std::setw(11) << fc << "s" << std::setprecision(1) << std::setw(7)
              << dc / std::max(fc, 1e-6) << "x" << std::setprecision(3) << std::setw(11)
              << median(door_wall) << "s" << std::setw(11) << median(floor_wall) << "s"
              << std::setprecision(1) << std::setw(9) << static_cast<double>(dp) / 1024.0 << " MB"
              << std::setw(9) << static_cast<double>(fp) / 1024.0 << " MB" << std::setw(7)
              << static_cast<double>(dp) / static_cast<double>(fp) << "x\n";
  }
  std::cout << "door and floor wrote the same " << kRunFiles.size()
            << " files at every size (runs.log and the undo backup are the door's alone)\n";
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
    if (sizes[i + 1] == 10 * sizes[i]) {
      std::cout << "door CPU t(" << sizes[i + 1] << ")/t(" << sizes[i]
                << "): " << std::setprecision(2) << door_cpu_by_size[i + 1] / door_cpu_by_size[i]
                << "\n";
    }
  }
  return 0;
}
