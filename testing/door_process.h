#pragma once
// The built door as a board and a caller drive it, for the process tests:
// started on a pseudo-terminal, on pipes or detached from any line, its
// screens read up to a text with a deadline, keys typed, the pauses on the
// way to the main menu answered, Q typed and its end awaited. Every wait
// has a deadline (limit); a door still running when its DoorProcess goes is
// killed.

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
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

inline constexpr std::string_view kPressEnter = "Press (Enter) to continue:";
inline constexpr std::string_view kMenuPrompt = "What's your play?";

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
  // Q at the main menu: closing_text must follow and the door end with 0.
  ::testing::AssertionResult quit(std::string_view closing_text);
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

}  // namespace pool::testing
