#include "services/fd_connection.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>

#include "files/unique_fd.h"
#include "services/fd_io.h"
#include "services/raw_terminal.h"
#include "services/telnet_codec.h"

namespace pool::services {

namespace {

volatile std::sig_atomic_t hangup_flag = 0;

void on_hangup_signal(int) { hangup_flag = 1; }

constexpr int kStdin = 0;
constexpr int kStdout = 1;
// How long close() waits for the caller to take the last screen.
constexpr auto kSocketDrainLimit = std::chrono::seconds(3);
// The longest wait at close() for a relaying board to copy the last screen.
constexpr auto kRelayLimit = std::chrono::seconds(5);
// How long a remote session on a terminal stays after its last write. Boards
// that copy a pseudo-terminal stop the moment the door exits, and nothing on
// the door's side tells when they have read the last screen.
constexpr auto kTerminalSettle = std::chrono::milliseconds(250);
// The longest wait for the board to empty the pipe or socket on standard
// output before the door exits.
constexpr auto kBoardDrainLimit = std::chrono::seconds(1);

ReadResult hangup() { return {ReadStatus::hangup, 0}; }
ReadResult timed_out() { return {ReadStatus::timeout, 0}; }

// Bytes already read from the line but not yet handed out.
class Pending {
 public:
  bool empty() const { return next_ >= bytes_.size(); }
  ReadResult take() { return {ReadStatus::byte, static_cast<unsigned char>(bytes_[next_++])}; }
  // Empties the buffer and returns it for the next read to fill.
  std::string* refill() {
    bytes_.clear();
    next_ = 0;
    return &bytes_;
  }

 private:
  std::string bytes_;
  std::size_t next_ = 0;
};

// Standard input and output, as the board handed them over. They are not
// closed here: they are the board's as much as ours.
class StdioConnection : public Connection {
 public:
  explicit StdioConnection(bool remote) : remote_(remote), raw_(enter_raw_mode(kStdin)) {}
  ~StdioConnection() override { close(); }

  bool write(std::string_view bytes) override {
    if (closed_ || gone_) return false;
    if (!write_all(kStdout, false, bytes)) gone_ = true;
    last_write_ = std::chrono::steady_clock::now();
    return !gone_;
  }

  ReadResult read_byte(int timeout_ms) override {
    if (closed_ || gone_ || hangup_signalled()) return hangup();
    if (!pending_.empty()) return pending_.take();
    switch (read_available(kStdin, false, timeout_ms, pending_.refill())) {
      case FdStatus::data:
        return pending_.take();
      case FdStatus::timeout:
        return timed_out();
      case FdStatus::gone:
        break;
    }
    gone_ = true;
    return hangup();
  }

  void close() override {
    if (closed_) return;
    closed_ = true;
    // The board may stop copying once we exit: let the last screen out
    // first. A signal (the board's SIGTERM) ends a drain that hangs.
    if (!gone_ && ::isatty(kStdout)) ::tcdrain(kStdout);
    if (remote_ && !gone_) hold_last_screen();
    if (raw_) leave_raw_mode();
  }

 private:
  using Clock = std::chrono::steady_clock;

  // Stays until the board has taken the last screen: a pipe or socket until
  // it is empty, a terminal for a short while after the last write. Bounded,
  // and a hang-up ends it at once.
  void hold_last_screen() {
    struct stat info;
    if (::fstat(kStdout, &info) != 0) return;
    if (::isatty(kStdout)) {
      wait_for_board(last_write_ + kTerminalSettle, [] { return false; });
    } else if (S_ISFIFO(info.st_mode)) {
      wait_for_board(Clock::now() + kBoardDrainLimit, [] { return unread(FIONREAD) == 0; });
    } else if (S_ISSOCK(info.st_mode)) {
      wait_for_board(Clock::now() + kBoardDrainLimit, [] { return unread(SIOCOUTQ) == 0; });
    }
  }

  // Bytes written to standard output that the board has not read; 0 when
  // the question cannot be asked.
  static int unread(unsigned long request) {
    int count = 0;
    return ::ioctl(kStdout, request, &count) == 0 ? count : 0;
  }

  template <typename Done>
  static void wait_for_board(Clock::time_point until, Done done) {
    constexpr auto kStep = std::chrono::milliseconds(10);
    while (!done() && !hangup_signalled()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) return;
      // Asks for no events: poll reports only the board closing its end.
      pollfd watch{kStdout, 0, 0};
      if (::poll(&watch, 1, static_cast<int>(std::min(left, kStep).count())) > 0) return;
    }
  }

  const bool remote_;
  const bool raw_;
  bool closed_ = false;
  bool gone_ = false;
  Clock::time_point last_write_ = Clock::now() - kTerminalSettle;
  Pending pending_;
};

// A socket to the caller. On telnet, protocol bytes are decoded away on the
// way in, 255 is doubled on the way out, and option answers go back as they
// arise; on a raw socket every byte passes unchanged.
class SocketConnection : public Connection {
  using Clock = std::chrono::steady_clock;

 public:
  SocketConnection(int fd, SocketProtocol protocol, bool relayed)
      : fd_(fd), telnet_(protocol == SocketProtocol::telnet), relayed_(relayed) {
    if (telnet_) send(codec_.opening());
  }
  ~SocketConnection() override { close(); }

  bool write(std::string_view bytes) override {
    if (closed_ || gone_) return false;
    return send(telnet_ ? codec_.encode(bytes) : std::string(bytes));
  }

  ReadResult read_byte(int timeout_ms) override {
    if (closed_ || gone_ || hangup_signalled()) return hangup();
    if (!pending_.empty()) return pending_.take();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      std::string received;
      switch (read_available(fd_.get(), true, static_cast<int>(left.count()), &received)) {
        case FdStatus::data:
          break;
        case FdStatus::timeout:
          return timed_out();
        case FdStatus::gone:
          gone_ = true;
          return hangup();
      }
      if (!telnet_) {
        *pending_.refill() = std::move(received);
        return pending_.take();
      }
      std::string replies;
      *pending_.refill() = codec_.decode(received, &replies);
      if (!replies.empty() && !send(replies)) return hangup();
      if (!pending_.empty()) return pending_.take();
      // Only protocol bytes came: wait on for the rest of the time.
      if (Clock::now() >= deadline) return timed_out();
    }
  }

  // Returning to the board: our descriptor goes, the board's copy of the
  // socket (and the caller on it) stays.
  void close() override { finish(false); }

  // Logging the caller off: a telnet socket itself is shut down for
  // everyone. A raw socket is a board's relay (or the door's own connection
  // to the board): the board logs the caller off, not the door.
  void disconnect() override { finish(telnet_); }

 private:
  void finish(bool hang_up) {
    if (closed_) return;
    closed_ = true;
    if (!gone_) drain();
    if (!gone_ && relayed_) wait_for_relay();
    if (hang_up) ::shutdown(fd_.get(), SHUT_RDWR);
    fd_.reset();
  }

  bool send(const std::string& wire) {
    if (!write_all(fd_.get(), true, wire)) gone_ = true;
    if (relayed_) count_relayed(wire.size());
    return !gone_;
  }

  // The board's relay as a queue that empties at the lowest rate expected
  // of it: relay_done_ is when it has copied everything written so far.
  void count_relayed(std::size_t bytes) {
    const auto now = Clock::now();
    const auto copying = std::chrono::microseconds(static_cast<std::int64_t>(bytes) * 1'000'000 /
                                                   kBoardRelayBytesPerSecond);
    relay_done_ = std::max(relay_done_, now) + copying;
  }

  // Stays until the relay has copied the last screen (bounded), or the board
  // ends the connection; input that arrives meanwhile is dropped.
  void wait_for_relay() {
    const auto until = std::min(relay_done_, Clock::now() + kRelayLimit);
    while (!hangup_signalled()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) return;
      std::string ignored;
      if (read_available(fd_.get(), true, static_cast<int>(left.count()), &ignored) ==
          FdStatus::gone) {
        return;
      }
    }
  }

  // Waits (bounded) until the peer has taken everything we sent: closing a
  // socket that still holds unread input resets the connection, and a reset
  // throws away whatever output is still queued.
  void drain() {
    const auto give_up_at = Clock::now() + kSocketDrainLimit;
    while (!hangup_signalled() && Clock::now() < give_up_at) {
      int queued = 0;
      if (::ioctl(fd_.get(), SIOCOUTQ, &queued) != 0 || queued <= 0) return;
      ::poll(nullptr, 0, 10);
    }
  }

  files::UniqueFd fd_;
  const bool telnet_;
  const bool relayed_;
  TelnetCodec codec_;
  bool closed_ = false;
  bool gone_ = false;
  Clock::time_point relay_done_ = Clock::now();
  Pending pending_;
};

}  // namespace

void install_hangup_signals() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);

  // No SA_RESTART: a hang-up must interrupt a waiting poll() or write().
  struct sigaction hang = {};
  hang.sa_handler = on_hangup_signal;
  sigemptyset(&hang.sa_mask);
  hang.sa_flags = 0;
  ::sigaction(SIGHUP, &hang, nullptr);
  ::sigaction(SIGTERM, &hang, nullptr);
}

bool hangup_signalled() { return hangup_flag != 0; }

std::unique_ptr<Connection> make_stdio_connection(bool remote) {
  return std::make_unique<StdioConnection>(remote);
}

bool is_connected_stream_socket(int fd) {
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
  int type = 0;
  socklen_t length = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) {
    return false;
  }
  sockaddr_storage peer{};
  socklen_t peer_length = sizeof peer;
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) == 0;
}

std::unique_ptr<Connection> make_socket_connection(int fd, SocketProtocol protocol, bool relayed) {
  if (!is_connected_stream_socket(fd)) return nullptr;
  return std::make_unique<SocketConnection>(fd, protocol, relayed);
}

std::unique_ptr<Connection> make_telnet_connection(int fd) {
  return make_socket_connection(fd, SocketProtocol::telnet);
}

}  // namespace pool::services
