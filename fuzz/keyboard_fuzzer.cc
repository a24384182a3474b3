// The caller's keys on standard input, as a pipe and as a terminal in raw
// mode, through the door's line input: the lines typed never depend on how
// the bytes were cut into reads, and a terminal passes every byte as a pipe
// does (no line editing, no signal or flow-control keys, no CR to LF). Each
// is compared with the same bytes handed over one at a time in memory.

#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/clock.h"
#include "fuzz/fuzz_check.h"
#include "services/connection.h"
#include "services/door_services.h"
#include "services/fd_connection.h"

namespace {

using pool::services::Connection;
using pool::services::ReadResult;
using pool::services::ReadStatus;

class StillClock final : public pool::files::Clock {
 public:
  std::time_t wall_now() override { return 1798200000; }
  std::int64_t monotonic_ms() override { return 0; }
  void sleep_ms(std::int64_t) override {}
};

// The bytes one at a time, then a hang-up: no descriptor in between.
class InMemoryKeys final : public Connection {
 public:
  explicit InMemoryKeys(std::string bytes) : bytes_(std::move(bytes)) {}
  bool write(std::string_view) override { return true; }
  ReadResult read_byte(int) override {
    if (at_ >= bytes_.size()) return {ReadStatus::hangup, 0};
    return {ReadStatus::byte, static_cast<unsigned char>(bytes_[at_++])};
  }
  void close() override {}

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

// Standard input as the door reads it, fed from the other end of its line
// one piece at a time: the next piece is written when the door finds no
// byte waiting, and once every byte written has been read the caller hangs
// up. What the door writes goes nowhere (standard output is the harness's).
class FedStandardInput final : public Connection {
 public:
  FedStandardInput(int feed_fd, std::vector<std::string> pieces)
      : feed_fd_(feed_fd),
        pieces_(std::move(pieces)),
        line_(pool::services::make_stdio_connection(false)) {}
  bool write(std::string_view) override { return true; }
  ReadResult read_byte(int) override {
    for (int waits = 0; waits < 20;) {
      if (next_ == pieces_.size() && read_ == written_) break;
      const ReadResult got = line_->read_byte(next_ < pieces_.size() ? 0 : 10);
      if (got.status == ReadStatus::byte) {
        ++read_;
        return got;
      }
      if (got.status == ReadStatus::hangup) break;
      if (next_ < pieces_.size()) {
        const std::string& piece = pieces_[next_++];
        if (::write(feed_fd_, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) {
          std::abort();
        }
        written_ += piece.size();
      } else {
        ++waits;  // bytes on their way (a terminal passes them on a moment later)
      }
    }
    return {ReadStatus::hangup, 0};
  }
  void close() override { line_->close(); }

 private:
  int feed_fd_;
  std::vector<std::string> pieces_;
  std::size_t next_ = 0;
  std::size_t written_ = 0;
  std::size_t read_ = 0;
  std::unique_ptr<Connection> line_;
};

// Every line typed until the caller is gone.
std::vector<std::string> lines_typed(Connection& connection, bool utf8) {
  static StillClock clock;
  static std::ostringstream console;
  pool::services::DoorSettings settings;
  settings.caller.name = "Fuzz Caller";
  settings.utf8 = utf8;
  settings.delays = false;
  settings.console = &console;
  pool::services::DoorServices door(connection, clock, settings);
  std::vector<std::string> lines;
  while (!door.session_over()) lines.push_back(door.input_line());
  console.str("");
  return lines;
}

// Standard input as a pipe, and as a pseudo-terminal (raw mode on it is the
// door's own doing, and undone when its line closes).
struct Lines {
  int pipe_read = -1, pipe_write = -1;
  int terminal = -1, terminal_feed = -1;
};

const Lines& lines() {
  static const Lines made = [] {
    Lines l;
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    l.pipe_read = fds[0];
    l.pipe_write = fds[1];
    l.terminal_feed = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (l.terminal_feed < 0 || ::grantpt(l.terminal_feed) != 0 || ::unlockpt(l.terminal_feed) != 0)
      std::abort();
    l.terminal = ::open(::ptsname(l.terminal_feed), O_RDWR | O_NOCTTY);
    if (l.terminal < 0) std::abort();
    return l;
  }();
  return made;
}

std::vector<std::string> lines_on_stdin(int line_fd, int feed_fd,
                                        const std::vector<std::string>& pieces, bool utf8) {
  if (::dup2(line_fd, 0) != 0) std::abort();
  FedStandardInput connection(feed_fd, pieces);
  std::vector<std::string> typed = lines_typed(connection, utf8);
  connection.close();
  return typed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pool::fuzz::require;
  FuzzedDataProvider provider(data, size);
  const bool utf8 = provider.ConsumeBool();
  std::vector<std::size_t> cuts(provider.ConsumeIntegralInRange<int>(0, 8));
  for (std::size_t& n : cuts) n = provider.ConsumeIntegralInRange<std::size_t>(1, 32);
  // A screenful of typing: a terminal's input queue holds far more.
  const std::string keys = provider.ConsumeRandomLengthString(512);

  std::vector<std::string> pieces;
  std::size_t at = 0;
  for (std::size_t n : cuts) {
    if (at >= keys.size()) break;
    pieces.push_back(keys.substr(at, n));
    at += n;
  }
  if (at < keys.size()) pieces.push_back(keys.substr(at));

  InMemoryKeys in_memory(keys);
  const std::vector<std::string> expected = lines_typed(in_memory, utf8);
  const Lines& l = lines();
  require(lines_on_stdin(l.pipe_read, l.pipe_write, {keys}, utf8) == expected,
          "the lines on a pipe are the lines typed");
  require(lines_on_stdin(l.pipe_read, l.pipe_write, pieces, utf8) == expected,
          "the lines on a pipe do not depend on the reads");
  require(lines_on_stdin(l.terminal, l.terminal_feed, pieces, utf8) == expected,
          "the lines on a terminal are the lines typed");
  return 0;
}
