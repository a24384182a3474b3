#include "services/fd_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "services/fd_connection.h"

namespace pool::services {

namespace {

constexpr auto kWriteStallLimit = std::chrono::seconds(30);

// A read or poll ended by a signal: a hang-up ends the line, anything else
// lets the caller's loop come round again.
FdStatus interrupted() { return hangup_signalled() ? FdStatus::gone : FdStatus::timeout; }

}  // namespace

FdStatus read_available(int fd, bool is_socket, int timeout_ms, std::string* out) {
  if (hangup_signalled()) return FdStatus::gone;
  pollfd watch{fd, POLLIN, 0};
  const int ready = ::poll(&watch, 1, timeout_ms < 0 ? 0 : timeout_ms);
  if (ready < 0) return errno == EINTR ? interrupted() : FdStatus::gone;
  if (ready == 0) return FdStatus::timeout;
  // Hang-up or error with nothing left to read; an invalid descriptor.
  if ((watch.revents & POLLIN) == 0) return FdStatus::gone;

  char buffer[4096];
  const ssize_t n = is_socket ? ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)
                              : ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    out->append(buffer, static_cast<std::size_t>(n));
    return FdStatus::data;
  }
  if (n == 0) return FdStatus::gone;
  if (errno == EINTR) return interrupted();
  if (errno == EAGAIN || errno == EWOULDBLOCK) return FdStatus::timeout;
  return FdStatus::gone;
}

bool write_all(int fd, bool is_socket, std::string_view bytes) {
  using Clock = std::chrono::steady_clock;
  auto give_up_at = Clock::now() + kWriteStallLimit;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const char* from = bytes.data() + done;
    const std::size_t left = bytes.size() - done;
    const ssize_t n = is_socket ? ::send(fd, from, left, MSG_NOSIGNAL) : ::write(fd, from, left);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      give_up_at = Clock::now() + kWriteStallLimit;
      continue;
    }
    if (n < 0 && errno == EINTR) {
      // Only a blocked write is interrupted; after a hang-up nobody reads.
      if (hangup_signalled()) return false;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto now = Clock::now();
      if (now >= give_up_at) return false;
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(give_up_at - now);
      pollfd watch{fd, POLLOUT, 0};
      const int ready = ::poll(&watch, 1, static_cast<int>(wait.count()) + 1);
      if (ready < 0 && (errno != EINTR || hangup_signalled())) return false;
      if (ready > 0 && (watch.revents & POLLOUT) == 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace pool::services
