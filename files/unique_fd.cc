#include "files/unique_fd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pool::files {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

int UniqueFd::close() {
  if (fd_ < 0) return 0;
  const int result = ::close(std::exchange(fd_, -1));
  // After EINTR the descriptor is gone on Linux all the same.
  return result == 0 || errno == EINTR ? 0 : errno;
}

int read_all(int fd, std::string* out, std::size_t limit) {
  // A file's size known up front is room made once: a large file (pool.vpm
  // of a big board) grown chunk by chunk was copied again at every doubling.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    out->reserve(out->size() + std::min(static_cast<std::size_t>(info.st_size), limit));
  }
  char chunk[8192];
  for (std::size_t taken = 0; taken < limit;) {
    const std::size_t wanted = std::min(sizeof chunk, limit - taken);
    const ssize_t got = ::read(fd, chunk, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    out->append(chunk, static_cast<std::size_t>(got));
    taken += static_cast<std::size_t>(got);
  }
  return 0;
}

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

}  // namespace pool::files
