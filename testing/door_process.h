#pragma once
// The built programs as a board, a caller and a sysop's shell drive them,
// for the process tests. A DoorProcess is the door (or any program) started
// on a pseudo-terminal, on pipes or detached from any line, its screens read
// up to a text with a deadline, keys typed, the pauses on the way to the
// main menu answered, Q typed and its end awaited. run_to_end runs one to
// its end with every key typed ahead: the door LOCAL on pipes
// (run_local_door), poolsetup and poolbull from a shell (run_program). Every
// wait has a deadline; a program still running when its DoorProcess goes is
// killed. The programs are run by path (the tests' POOLDOOR_BINARY,
// POOLSETUP_BINARY, POOLBULL_BINARY).

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/unique_fd.h"
#include "testing/child_process.h"

namespace pool::testing {

// Any one wait of a process test: far beyond what a visit needs, short
// enough for CI.
inline constexpr std::chrono::milliseconds kProcessLimit{10000};
// A whole run with its keys typed ahead (a weekly run, a poolsetup command).
inline constexpr std::chrono::milliseconds kRunLimit{20000};

inline constexpr std::string_view kPressEnter = "Press (Enter) to continue:";
inline constexpr std::string_view kMenuPrompt = "What's your play?";

// The sysop's LOCAL visit that runs week 1's three games, typed ahead:
// Enter at the pauses to the main menu, D and R, the results H, V and T,
// the last game's 46 points with 23 for the home team, Y, Enter at the
// run's pauses, Q out of both menus.
inline constexpr std::string_view kWeeklyRunKeys =
    "\r\r\r\r\r\rD\rR\rH\rV\rT\r46\r23\rY\r\r\rQ\rQ\r\r";

// How the door's standard descriptors are laid out.
enum class DoorLine {
  terminal,  // a pseudo-terminal on 0, 1 and 2, the door's controlling terminal
  pipes,     // keys on a pipe to 0, screens from a pipe on 1
  detached,  // 0 is /dev/null, 1 goes to the log (the board's, or the console)
};

// Where standard error goes when the door is not on a terminal.
enum class DoorErrors {
  log,      // pipes: a pipe of its own, the log; detached: the log with 1
  screens,  // pipes: the same pipe as the screens
  nowhere,  // /dev/null
};

struct DoorLaunch {
  std::vector<std::string> argv;  // the program first
  std::vector<std::string> env;   // the whole environment
  DoorLine line = DoorLine::terminal;
  DoorErrors errors = DoorErrors::log;
  // {door's descriptor, test's descriptor} beyond 0, 1 and 2 (a socket).
  std::vector<std::pair<int, int>> extra = {};
  // >= 0: the door runs as this user and group (SpawnRequest's).
  long uid = -1;
  long gid = -1;
};

// A running door and the test's sides of its descriptors.
struct DoorProcess {
  explicit DoorProcess(const DoorLaunch& launch);
  DoorProcess(DoorProcess&&) = default;
  DoorProcess& operator=(DoorProcess&&) = default;

  std::unique_ptr<ChildProcess> child;
  files::UniqueFd line;        // where the caller reads: pty master, screens pipe, or a socket
  files::UniqueFd keys;        // where the caller types when that is not line
  files::UniqueFd log;         // standard error (pipes), or 1 (and 2) when detached
  files::UniqueFd terminal;    // the pty slave, kept open by the test
  files::UniqueFd board_copy;  // a board's own copy of the door's socket
  termios original{};          // the pty's settings before the door started
  std::unique_ptr<OutputReader> screen;
  std::unique_ptr<OutputReader> log_reader;
  std::chrono::milliseconds limit = kProcessLimit;

  // The caller's line is fd from now on (a socket the test holds).
  void talk_on(files::UniqueFd fd);
  int keys_fd() const { return keys.get() >= 0 ? keys.get() : line.get(); }
  void type(std::string_view bytes);
  // The caller hangs up: the test's end of the line goes.
  void hang_up();

  // Waits for text on the screen.
  ::testing::AssertionResult see(std::string_view text);
  // Waits for text, then types keys.
  ::testing::AssertionResult answer(std::string_view text, std::string_view keys_typed);
  // Like answer, going on through the display files' "More:" prompts.
  ::testing::AssertionResult answer_after_more(std::string_view text, std::string_view keys_typed);
  // enter at every pause up to the main menu's prompt, at most most_pauses.
  ::testing::AssertionResult reach_menu(std::string_view enter = "\r", int most_pauses = 8);
  // enter at every pause until text appears, at most most_pauses.
  ::testing::AssertionResult see_after_pauses(std::string_view text, std::string_view enter = "\r",
                                              int most_pauses = 8);
  // Q at the main menu: closing_text must follow and the door end with 0.
  ::testing::AssertionResult quit(std::string_view closing_text);
  // At the weekly run's result entry: each game's result (H, V or T) after
  // its " at ", the last game's total points and the home team's, up to the
  // question whether these are correct.
  ::testing::AssertionResult enter_results(std::initializer_list<std::string_view> results,
                                           std::string_view total, std::string_view home);
  // The door's end within the limit, with code.
  ::testing::AssertionResult ends_with(int code);

  // Waits for the door's end, reading the caller's line (or else the log)
  // meanwhile, then what it left in a pipe or socket.
  std::optional<ChildExit> finish();
  std::string output() const { return screen ? screen->bytes() : std::string(); }
  // The log to its end.
  std::string board_log();
  // The last screens sent, escapes shown as "~", for a failure's message.
  std::string tail() const;
};

// A program run to its end and what it wrote.
struct ProgramRun {
  std::optional<ChildExit> end;  // nothing: killed at the limit
  std::string out;               // standard output (and standard error with DoorErrors::screens)
  std::string err;               // standard error (DoorErrors::log)
};

// Starts launch on pipes or detached (not on a terminal), on pipes types
// keys on its standard input and closes it, and waits at most limit for
// the end, reading the output meanwhile. Detached, out has standard output
// (and standard error unless DoorErrors::nowhere).
ProgramRun run_to_end(const DoorLaunch& launch, std::string_view keys,
                      std::chrono::milliseconds limit = kRunLimit);

// The door at program with args after its name, env its environment, keys
// typed ahead; standard output and error read together into out.
ProgramRun run_door_on_pipes(const std::string& program, const std::vector<std::string>& args,
                             std::string_view keys, std::vector<std::string> env);
// The door at program on pool.cnf in the current directory as the sysop
// runs it LOCAL: run_door_on_pipes with "pool.cnf . LOCAL".
ProgramRun run_local_door(const std::string& program, std::string_view keys,
                          std::vector<std::string> env);

// argv (the program first) as a sysop's shell runs it in the current
// directory: nothing on standard input (an empty pipe), output and error
// read apart, env
// with POOLDOOR_DELAYS=off and PATH=/usr/bin:/bin added.
ProgramRun run_program(std::vector<std::string> argv, std::vector<std::string> env = {});

}  // namespace pool::testing
