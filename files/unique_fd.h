#pragma once
// One owned file descriptor, closed when the object goes, and the one pair of
// whole-transfer helpers for files and pipes: every byte read to the end, or
// every byte written, EINTR retried.

#include <string>
#include <string_view>
#include <utility>

namespace pool::files {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  // Closes the descriptor held (if any) and takes fd.
  void reset(int fd = -1);
  // Closes now; 0, or the errno of a failed close (a write that the file
  // system reports late).
  int close();

 private:
  int fd_ = -1;
};

// Appends everything up to the end of fd to *out, or its first limit bytes.
// 0, or the errno of the failed read.
int read_all(int fd, std::string* out, std::size_t limit = std::string::npos);
// Writes every byte. 0, or the errno of the failed write (ENOSPC for a write
// that made no progress).
int write_all(int fd, std::string_view bytes);

}  // namespace pool::files
