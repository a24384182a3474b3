#pragma once
// Running a built program as a child process in tests: started with a chosen
// environment and descriptors, its output read up to a text with a deadline,
// its end awaited with a deadline (and the child killed when it passes), so
// a program that hangs fails its test instead of hanging the run.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/unique_fd.h"

namespace pool::testing {

// A pipe; both ends close-on-exec. Throws std::system_error on failure.
struct Pipe {
  files::UniqueFd read_end;
  files::UniqueFd write_end;
};
Pipe make_pipe();
// /dev/null for reading and writing, close-on-exec.
files::UniqueFd open_dev_null();

// A pseudo-terminal of rows x cols in the kernel's default (cooked,
// echoing) mode; both ends close-on-exec. Throws std::system_error.
struct Pty {
  files::UniqueFd master;
  files::UniqueFd slave;
};
Pty open_pty(unsigned short rows = 25, unsigned short cols = 80);

struct SpawnRequest {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::vector<std::string> env;   // "NAME=value": the child's whole environment
  // {child's descriptor, parent's descriptor}: the parent's descriptor is
  // duplicated onto the child's number (close-on-exec cleared). Descriptors
  // the parent opened close-on-exec are not inherited otherwise.
  std::vector<std::pair<int, int>> fds;
  // The child starts a new session and descriptor 0 (a terminal) becomes
  // its controlling terminal, as under a board's pseudo-terminal.
  bool controlling_terminal = false;
  // >= 0: the child runs as this user and group (no supplementary groups),
  // for a test run as root that needs the file modes to count.
  long uid = -1;
  long gid = -1;
};

struct ChildExit {
  bool exited = false;     // false: ended by a signal
  int code = -1;           // the exit code, or the signal's number
  double cpu_seconds = 0;  // user + system time the child used
};

class OutputReader;

class ChildProcess {
 public:
  // Forks and executes. Throws std::system_error when fork fails; a program
  // that cannot be executed exits with 127.
  explicit ChildProcess(const SpawnRequest& request);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Kills (SIGKILL) and reaps a child that is still running.
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  void send_signal(int signal_number);

  // Waits at most timeout for the child's end, reading *drain meanwhile so a
  // child blocked on its last output can finish. Nothing when the time ran
  // out: the child has then been killed.
  std::optional<ChildExit> wait(std::chrono::milliseconds timeout, OutputReader* drain = nullptr);
  // The child's end when it has ended (it is then reaped), without waiting;
  // nothing while it runs.
  std::optional<ChildExit> ended();

 private:
  std::optional<ChildExit> reap(int options);

  pid_t pid_ = -1;
  bool reaped_ = false;
};

// What one read_some found.
enum class ReadState { data, nothing, eof };

// Bytes from a descriptor (pipe, socket, pseudo-terminal master), gathered
// as they come. A mark records how far the searches have got: each search
// looks at the bytes after it and moves it past what it found.
class OutputReader {
 public:
  explicit OutputReader(int fd) : fd_(fd) {}

  // Reads until text appears after the mark, then moves the mark past it.
  // False when the time runs out or the end of the output comes first.
  bool read_until(std::string_view text, std::chrono::milliseconds timeout);
  // Like read_until for whichever of texts appears first; its index, or
  // nothing.
  std::optional<std::size_t> read_until_any(std::initializer_list<std::string_view> texts,
                                            std::chrono::milliseconds timeout);
  // Reads until the end of the output (EOF, or EIO on a pseudo-terminal
  // whose other side is gone). False when the time runs out first.
  bool read_until_eof(std::chrono::milliseconds timeout);
  // One poll of at most timeout_ms, and one read when data is there.
  ReadState read_some(int timeout_ms);
  // Reads whatever is already there, without waiting for more: data when
  // something came, eof at the end of the output, else nothing.
  ReadState read_available();

  const std::string& bytes() const { return bytes_; }
  std::size_t mark() const { return mark_; }
  bool at_eof() const { return eof_; }

 private:
  int fd_;
  std::string bytes_;
  std::size_t mark_ = 0;
  bool eof_ = false;
};

// Bytes shown readably in a failure message: the last 1500 only, bytes
// outside printable ASCII (but for LF) as \xNN.
std::string printable(std::string_view bytes);

// Success when the child ended by itself (not by a signal, not killed at
// the time limit) with code.
::testing::AssertionResult exited_with(const std::optional<ChildExit>& end, int code);

// Types enter on keys_fd at every pause until prompt appears, at most
// most_pauses times.
::testing::AssertionResult enter_at_pauses(OutputReader& screen, int keys_fd,
                                           std::string_view pause, std::string_view prompt,
                                           std::string_view enter, int most_pauses,
                                           std::chrono::milliseconds timeout);

}  // namespace pool::testing
