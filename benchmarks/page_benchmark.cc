// poolbull's web page and JSON on a large board beside its four bulletins.
// For each size a door directory of N players is laid out in a fresh
// temporary directory: the ranked scores and cash bulletins, pool.vpm and
// users.vpm, a week of 14 games with picking locked (so the page carries the
// grid of picks and the JSON every player's picks), a season ledger of
// WEEKS weeks, the hall of fame. Each run times, in this process, the four
// bulletins (run_poolbull: read the standings, write four files) and then
// the page and the JSON (write_web_outputs: read the rest of what they
// show, take the standings as the bulletins read them, write both), as
// poolbull --page --json runs them with NOPCB.CNF on file. Prints the
// medians of the runs and the ratio of the page and JSON to the bulletins.
// Nothing about speed is asserted.
//
//   page_benchmark [--runs N] [--weeks W] [players ...]   (100000, 3 runs, 4 weeks)

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "benchmarks/bench_board.h"
#include "bulletins/bulletin_files.h"
#include "bulletins/poolbull.h"
#include "files/clock.h"
#include "files/door_files.h"
#include "files/file_system.h"
#include "players/player_record.h"
#include "session/configuration.h"
#include "web/page_files.h"
#include "week_files/season_ledger.h"

namespace {

namespace fs = std::filesystem;
using pool::benchmarks::crlf;
using pool::benchmarks::kGames;
using pool::benchmarks::write_file;

std::string right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string name_of(int i) { return "PLAYER " + std::to_string(i); }

// Player i has 3 * weeks games and (n - i) % 40 season points, best first.
void lay_out(int players, int weeks) {
  auto config = pool::benchmarks::bench_configuration(/*locked=*/true);
  config.current_week = static_cast<std::int16_t>(weeks + 1);
  write_file("pool.cnf", pool::session::format_configuration(config));
  write_file("NOPCB.CNF", crlf({"scores.asc", "scores.ans", "cash.asc", "cash.ans"}));

  std::string scores =
      crlf({"", "         @X0E         Current Player Standing's   Week 4", "",
            "         @X09               Games      Winning     Last     Total ",
            "         @X09      Name     Played    Percentage   Week     Points ",
            "@X0D       --------------------------------------------------------"});
  std::string cash =
      crlf({"", "         @X0E          Top Cash Money Winner's    Week 4", "",
            "         @X09              Games    Winning    Last Week    Total ",
            "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money",
            "@X0D       --------------------------------------------------------"});
  std::string roster;
  std::string pool_vpm;
  for (int i = 0; i < players; ++i) {
    const std::string name = name_of(i);
    const int points = (players - i) * 40 / players;
    scores += "@X0A " + right(name, 19) + " @X0B " + right(std::to_string(kGames * weeks), 7) +
              "@X0F" + right("35.71", 12) + "%   @X0A" + right(std::to_string(points % 14), 5) +
              "  @X0C" + right(std::to_string(points), 8) + "\r\n";
    cash += "@X0A " + right(name, 19) + " @X0B " + right(std::to_string(kGames * weeks), 5) +
            "@X0F" + right("35.71", 10) + "% @X0A " + right("190", 6) + "@X0C" + right("100", 6) +
            " @X0D  $" + right(std::to_string(1000 + points), 5) + "\r\n";
    roster += name + "\r\n";
    pool::players::PlayerRecord record = pool::players::blank_record();
    record.name = name;
    for (int k = 0; k < kGames; ++k) record.picks[k] = (i + k) % 3 == 0 ? "V" : "H";
    record.total_guess = static_cast<std::int16_t>(30 + i % 20);
    record.home_guess = static_cast<std::int16_t>(10 + i % 10);
    pool_vpm += pool::players::encode_record(record);
  }
  write_file("scores.bul", scores);
  write_file("cash.bul", cash);
  write_file("users.vpm", roster);
  write_file("pool.vpm", pool_vpm);

  std::vector<std::string> teams;
  for (int k = 0; k < kGames; ++k) {
    teams.insert(teams.end(), {"VISITOR " + std::to_string(k), "(1-2-0)",
                               "HOME " + std::to_string(k), "(2-1-0)"});
  }
  write_file("teams.vpm", crlf(teams));
  write_file("lastweek.vpm", crlf({name_of(0), "12"}));
  write_file("last.vpm", crlf({"@X0AHOME 0 @X0E defeated @X0C VISITOR 0 @X0E at home....", ""}));
  write_file("points.vpm", crlf({"@X0ETotal score in the last game was@X0C 41 @X0EPoints."}));
  std::vector<std::string> hall;
  for (int k = 0; k < 10; ++k) hall.insert(hall.end(), {name_of(k), std::to_string(100 - k)});
  write_file("hofpts.vpm", crlf(hall));
  write_file("hofcash.vpm", crlf(hall));

  std::string ledger = pool::week_files::format_ledger_header();
  for (int week = 1; week <= weeks; ++week) {
    for (int i = 0; i < players; ++i) {
      pool::week_files::LedgerLine line;
      line.week = static_cast<std::int16_t>(week);
      line.name = name_of(i);
      line.picked = kGames;
      line.correct = static_cast<std::int16_t>((i + week) % kGames);
      line.points = line.correct;
      line.cash = 1000;
      line.rank = i + 1;
      ledger += pool::week_files::format_ledger_line(line);
    }
  }
  write_file("ledger.csv", ledger);
}

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
  double wall = 0;
  double cpu = 0;
};

template <typename Work>
Timing timed(Work work) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = cpu_seconds();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          cpu_seconds() - cpu};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  int weeks = 4;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--runs" || arg == "--weeks") && i + 1 < argc) {
      (arg == "--runs" ? runs : weeks) = std::max(1, std::atoi(argv[++i]));
    } else {
      sizes.push_back(std::max(1, std::atoi(arg.c_str())));
    }
  }
  if (sizes.empty()) sizes = {100000};
  std::cout << "poolbull: medians of " << runs << " runs, a ledger of " << weeks
            << " weeks, picking locked (seconds, wall and CPU)\n"
            << std::setw(9) << "players" << std::setw(22) << "four bulletins" << std::setw(22)
            << "page and JSON" << std::setw(10) << "ratio" << std::setw(14) << "page bytes"
            << std::setw(14) << "JSON bytes"
            << "\n";
  const fs::path home = fs::current_path();
  for (const int players : sizes) {
    const fs::path dir = fs::temp_directory_path() / ("page-benchmark-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    lay_out(players, weeks);
    std::vector<double> bulletin_wall, bulletin_cpu, page_wall, page_cpu;
    for (int run = 0; run < runs; ++run) {
      pool::files::SystemClock clock;
      pool::files::FileSystem& system = pool::files::posix_file_system();
      std::ostringstream console_out;
      std::istringstream console_in;
      pool::files::ConsoleFileReports reports(console_out, system, clock, "poolbull");
      pool::files::DoorFiles door_files(system, clock, reports, {1, false});
      pool::bulletins::BulletinFiles files(door_files, false);
      pool::bulletins::BulletinConsole console{console_in, console_out, false};
      // As poolbull --page --json runs with NOPCB.CNF on file: one shared
      // hold, the standings read once.
      const pool::files::FileLock hold = door_files.lock(pool::files::LockKind::shared);
      int done = 1;
      pool::bulletins::Rankings rankings;
      const Timing bulletins =
          timed([&] { done = pool::bulletins::run_poolbull(console, files, &rankings); });
      bool written = false;
      const Timing page = timed([&] {
        written = pool::web::write_web_outputs(door_files, files, {"index.html", "standings.json"},
                                               console_out, &rankings);
      });
      if (done != 0 || !written) {
        std::cerr << "poolbull failed:\n" << console_out.str();
        return 1;
      }
      bulletin_wall.push_back(bulletins.wall);
      bulletin_cpu.push_back(bulletins.cpu);
      page_wall.push_back(page.wall);
      page_cpu.push_back(page.cpu);
    }
    const double bw = median(bulletin_wall), pw = median(page_wall);
    std::cout << std::fixed << std::setprecision(3) << std::setw(9) << players << std::setw(11)
              << bw << " /" << std::setw(8) << median(bulletin_cpu) << std::setw(12) << pw << " /"
              << std::setw(8) << median(page_cpu) << std::setw(9) << std::setprecision(2) << pw / bw
              << "x" << std::setw(14) << fs::file_size("index.html") << std::setw(14)
              << fs::file_size("standings.json") << "\n";
    fs::current_path(home);
    fs::remove_all(dir);
  }
  return 0;
}
