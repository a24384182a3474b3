#pragma once
// The narrow interface under the door's file layer: the few calls it makes
// on the operating system, each giving a Status (files/status.h) that holds
// the errno of its failure. The
// programs use the POSIX one; tests put a failing fake in its place
// (testing/failing_file_system.h).

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"
#include "files/unique_fd.h"

namespace pool::files {

enum class LockKind { shared, exclusive };

// What fstat(2) tells of an open file: the same file (device and inode)
// with the same size and time of last change, or another.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;  // st_mtim in nanoseconds

  bool operator==(const FileIdentity&) const = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // open(2) with O_CLOEXEC added and mode 0666 less the umask for a created
  // file; the errno when it fails.
  virtual Result<UniqueFd> open(const std::string& path, int flags) = 0;
  // Everything from the current offset to the end, appended to *out.
  virtual Status read_all(int fd, std::string* out) = 0;
  virtual Status write_all(int fd, std::string_view bytes) = 0;
  // write_all of bytes the caller gives up: a file system that keeps files
  // in memory may take them as the file's content instead of a copy.
  virtual Status write_all_moved(int fd, std::string&& bytes) { return write_all(fd, bytes); }
  // Up to size bytes at offset into *out (fewer at the end of the file).
  virtual Status read_at(int fd, std::int64_t offset, std::size_t size, std::string* out) = 0;
  virtual Status write_at(int fd, std::int64_t offset, std::string_view bytes) = 0;
  // The file's size in bytes, -1 when it cannot be had.
  virtual std::int64_t size(int fd) = 0;
  // fstat(2) of the open file into *identity; ENOSYS from a file system
  // that cannot tell.
  virtual int identify(int fd, FileIdentity* identity) {
    (void)fd;
    (void)identity;
    return ENOSYS;
  }
  // Cuts the file path to size bytes; a file no longer than that is left
  // as it is.
  virtual int truncate(const std::string& path, std::int64_t size) {
    (void)path;
    (void)size;
    return ENOSYS;
  }
  // Puts what was written on the disk.
  virtual Status sync(int fd) = 0;
  virtual Status rename(const std::string& from, const std::string& to) = 0;
  virtual Status remove(const std::string& path) = 0;
  // A regular file (or anything but a directory) by that exact name.
  virtual bool is_file(const std::string& path) = 0;
  virtual bool is_directory(const std::string& path) = 0;
  // What the symbolic link path holds, into *target; EINVAL when path is no
  // link (a file system without links has none).
  virtual Status read_link(const std::string& path, std::string* target) {
    (void)path;
    (void)target;
    return Status::from_errno(EINVAL);
  }
  // The names in a directory ("" is the current one); nothing when it
  // cannot be read.
  virtual std::vector<std::string> list(const std::string& directory) = 0;
  // Bytes free for this user on the file system holding directory; -1 when
  // unknown.
  virtual std::int64_t free_space(const std::string& directory) = 0;
  // An advisory (fcntl) lock of the whole file, or its release; never waits:
  // EAGAIN or EACCES when another process holds a conflicting lock.
  virtual Status try_lock(int fd, LockKind kind) = 0;
  virtual Status unlock(int fd) = 0;
};

class PosixFileSystem : public FileSystem {
 public:
  Result<UniqueFd> open(const std::string& path, int flags) override;
  Status read_all(int fd, std::string* out) override;
  Status write_all(int fd, std::string_view bytes) override;
  Status read_at(int fd, std::int64_t offset, std::size_t size, std::string* out) override;
  Status write_at(int fd, std::int64_t offset, std::string_view bytes) override;
  std::int64_t size(int fd) override;
  int identify(int fd, FileIdentity* identity) override;
  int truncate(const std::string& path, std::int64_t size) override;
  Status sync(int fd) override;
  Status rename(const std::string& from, const std::string& to) override;
  Status remove(const std::string& path) override;
  bool is_file(const std::string& path) override;
  bool is_directory(const std::string& path) override;
  Status read_link(const std::string& path, std::string* target) override;
  std::vector<std::string> list(const std::string& directory) override;
  std::int64_t free_space(const std::string& directory) override;
  Status try_lock(int fd, LockKind kind) override;
  Status unlock(int fd) override;
};

// The one POSIX file system of the program.
FileSystem& posix_file_system();

}  // namespace pool::files
