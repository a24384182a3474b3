// One caller's visit on a large board, through the built door as a board
// starts it: pooldoor with a DOOR32.SYS of a local-type line, the caller's
// keys on its standard input, its screen read from its standard output. A
// returning caller (the last player of the roster, so every scan by name
// goes over the whole file) and a new caller each enter, see the menu and
// quit; the CPU time (user + system) the door used is taken from the
// kernel's accounting of the child. Prints the median, the lowest and the
// highest of the runs.
//
// The board is laid out by the benchmark, not by the door, so its first
// visit checks the files whole and makes pool.idx and pool.stm; that visit
// is measured apart (as after a weekly run or a sysop's edit), and the
// runs are the visits after it.
//
//   visit_benchmark POOLDOOR_PATH [players] [runs]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "benchmarks/bench_board.h"
#include "players/player_record.h"
#include "session/configuration.h"

extern char** environ;

namespace {

using namespace pool;
using namespace pool::benchmarks;

// A door directory of a manual-mode week 1, picking open, with players
// records and roster lines and the week's teams.
void lay_out_board(int players) {
  session::Configuration config = benchmarks::bench_configuration(false);
  config.welcome_screen = "welcome.ans";
  config.closing_screen = "closing.ans";
  write_file("pool.cnf", session::format_configuration(config));
  write_file("options.def", crlf({"110", "Y"}));

  std::mt19937 random(7);
  const char* letters = "HVT";
  std::string pool;
  std::vector<std::string> roster;
  std::vector<std::string> week1{std::to_string(kGames), "99123113", "Sunday at 1:00 PM"};
  for (int k = 0; k < 2 * kGames; ++k) {
    players::PlayerRecord team = players::blank_record();
    team.name = "TEAM " + std::to_string(k);
    team.picks[0] = "A";
    pool += players::encode_record(team);
    week1.push_back(team.name);
  }
  for (int i = 0; i < players; ++i) {
    players::PlayerRecord record = players::blank_record();
    record.name = "PLAYER " + std::to_string(i);
    for (int k = 0; k < kGames; ++k) {
      record.picks[static_cast<std::size_t>(k)] = std::string(1, letters[random() % 3]);
      record.wagers[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(random() % 40);
    }
    record.played = "Y";
    pool += players::encode_record(record);
    roster.push_back(record.name);
  }
  write_file("pool.vpm", pool);
  write_file("users.vpm", crlf(roster));
  write_file("WEEK1", crlf(week1));
  write_file("weekly.vpm", crlf({"", "Winner's by the Week", "", "Name Week Wins", "----"}));
  for (const char* empty : {"high.vpm", "cash.vpm", "lastweek.vpm"}) write_file(empty, "");
}

// One visit of name on node 1; the door's CPU seconds, or a negative figure
// when the visit did not end by itself with code 0.
double visit_cpu(const std::string& door, const std::string& name) {
  std::filesystem::create_directories("node1");
  write_file("node1/DOOR32.SYS",
             crlf({"0", "0", "38400", "Bench BBS 1.0", "1", name, name, "20", "600", "1", "1"}));
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  std::vector<std::string> args{door, "pool.cnf", "node1"};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string delays = "POOLDOOR_DELAYS=off";
  char* envp[] = {delays.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, door.c_str(), &actions, nullptr, argv.data(), envp) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  // Enter at the welcome screen and the new caller's pauses, then Q; a
  // returning caller's menu takes the spare Enters as empty commands.
  const std::string keys = "\r\r\r\rQ\r";
  if (::write(in[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    std::perror("write");
  }
  char buffer[65536];
  while (::read(out[0], buffer, sizeof buffer) > 0) {
  }
  ::close(in[1]);
  ::close(out[0]);
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
  double median = 0, low = 0, high = 0;
};

Figures figures_of(std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  return {runs[runs.size() / 2], runs.front(), runs.back()};
}

void print(const char* what, const Figures& f) {
  std::printf("%-28s %8.1f ms CPU (median; lowest %.1f, highest %.1f)\n", what, f.median * 1000,
              f.low * 1000, f.high * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: visit_benchmark POOLDOOR_PATH [players] [runs]\n";
    return 2;
  }
  const std::string door = std::filesystem::absolute(argv[1]).string();
  const int players = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pooldoor-visit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  lay_out_board(players);

  std::vector<double> returning, fresh, empty_board;
  const double first = visit_cpu(door, "PLAYER " + std::to_string(players - 1));
  if (first < 0) {
    std::cerr << "a visit did not end with code 0\n";
    return 1;
  }
  for (int run = 0; run < runs; ++run) {
    const double spent = visit_cpu(door, "PLAYER " + std::to_string(players - 1));
    const double spent_new = visit_cpu(door, "NEW CALLER " + std::to_string(run));
    if (spent < 0 || spent_new < 0) {
      std::cerr << "a visit did not end with code 0\n";
      return 1;
    }
    returning.push_back(spent);
    fresh.push_back(spent_new);
  }
  std::printf("players: %d, runs: %d\n", players, runs);
  print("first visit (whole check):", figures_of({first}));
  print("returning caller's visit:", figures_of(returning));
  print("new caller's visit:", figures_of(fresh));

  // The same visits on a board of one player: what a visit costs without
  // the player file (start-up, screens, configuration).
  const std::filesystem::path small = dir / "small";
  std::filesystem::create_directories(small);
  std::filesystem::current_path(small);
  lay_out_board(1);
  visit_cpu(door, "PLAYER 0");  // its first visit makes the index
  std::vector<double> fresh_small;
  for (int run = 0; run < runs; ++run) {
    empty_board.push_back(visit_cpu(door, "PLAYER 0"));
    fresh_small.push_back(visit_cpu(door, "NEW CALLER " + std::to_string(run)));
  }
  print("returning, 1 player:", figures_of(empty_board));
  print("new caller, 1 player:", figures_of(fresh_small));
  // What the board's size costs a visit: the medians over those of one
  // player.
  std::printf("returning caller: %.2f times a 1-player board's\n",
              figures_of(returning).median / figures_of(empty_board).median);
  std::printf("new caller:       %.2f times a 1-player board's\n",
              figures_of(fresh).median / figures_of(fresh_small).median);

  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
