#pragma once
// Byte transfer on one file descriptor with the door's hang-up rules: waits
// are bounded, a dead line is reported once and never spun on, and a
// SIGHUP or SIGTERM (see hangup_signalled) ends any wait.

#include <string>
#include <string_view>

namespace pool::services {

enum class FdStatus { data, timeout, gone };

// Waits at most timeout_ms (negative counts as 0) for fd to become readable
// and appends what one read gives (up to 4096 bytes) to *out.
// Returns data when bytes were appended; timeout when none came in time or
// a signal other than a hang-up interrupted the wait; gone when the line is
// over: end of file, EIO, ECONNRESET or another read error, POLLHUP or
// POLLERR without data, or a hang-up signal (before or during the wait).
// For a socket the read never blocks (MSG_DONTWAIT).
FdStatus read_available(int fd, bool is_socket, int timeout_ms, std::string* out);

// Writes every byte. EINTR is retried and EAGAIN waits for POLLOUT, for at
// most 30 seconds without progress. Returns false when the line is gone
// (EPIPE, EIO, ECONNRESET or another error), when the stall limit ran out,
// or when a hang-up signal interrupted a blocked write. A socket is written
// with MSG_NOSIGNAL, so it never raises SIGPIPE.
bool write_all(int fd, bool is_socket, std::string_view bytes);

}  // namespace pool::services
