#include "files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace pool::files {

Result<UniqueFd> PosixFileSystem::open(const std::string& path, int flags) {
  for (;;) {
    // Mode 0666 less the umask, as programs create files: the board's umask
    // decides who else may read and write the door's files.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0) return UniqueFd(fd);
    if (errno == EINTR) continue;
    return Status::from_errno(errno);
  }
}

Status PosixFileSystem::read_all(int fd, std::string* out) {
  return Status::from_errno(files::read_all(fd, out));
}

Status PosixFileSystem::write_all(int fd, std::string_view bytes) {
  return Status::from_errno(files::write_all(fd, bytes));
}

Status PosixFileSystem::read_at(int fd, std::int64_t offset, std::size_t size, std::string* out) {
  // Read straight into the end of *out (no copy of a buffer of its own).
  const std::size_t start = out->size();
  out->resize(start + size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, out->data() + start + done, size - done,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out->resize(start);
      return Status::from_errno(errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  out->resize(start + done);
  return {};
}

Status PosixFileSystem::write_at(int fd, std::int64_t offset, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return Status::from_errno(errno);
    if (put == 0) return Status::from_errno(ENOSPC);
    done += static_cast<std::size_t>(put);
  }
  return {};
}

std::int64_t PosixFileSystem::size(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

int PosixFileSystem::identify(int fd, FileIdentity* identity) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  identity->device = static_cast<std::uint64_t>(st.st_dev);
  identity->inode = static_cast<std::uint64_t>(st.st_ino);
  identity->size = static_cast<std::int64_t>(st.st_size);
  identity->modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return 0;
}

int PosixFileSystem::truncate(const std::string& path, std::int64_t size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (static_cast<std::int64_t>(st.st_size) <= size) return 0;
  return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

Status PosixFileSystem::sync(int fd) { return Status::from_errno(::fsync(fd) == 0 ? 0 : errno); }

Status PosixFileSystem::rename(const std::string& from, const std::string& to) {
  return Status::from_errno(::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno);
}

Status PosixFileSystem::remove(const std::string& path) {
  return Status::from_errno(::unlink(path.c_str()) == 0 ? 0 : errno);
}

bool PosixFileSystem::is_file(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixFileSystem::is_directory(const std::string& path) {
  struct stat st {};
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status PosixFileSystem::read_link(const std::string& path, std::string* target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (got < 0) return Status::from_errno(errno);
    if (static_cast<std::size_t>(got) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(got));
      *target = std::move(buffer);
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> PosixFileSystem::list(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

std::int64_t PosixFileSystem::free_space(const std::string& directory) {
  struct statvfs fs {};
  if (::statvfs(directory.empty() ? "." : directory.c_str(), &fs) != 0) return -1;
  return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}

Status PosixFileSystem::try_lock(int fd, LockKind kind) {
  struct flock lock {};
  lock.l_type = kind == LockKind::exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_SETLK, &lock) == 0) return {};
    if (errno != EINTR) return Status::from_errno(errno);
  }
}

Status PosixFileSystem::unlock(int fd) {
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  return Status::from_errno(::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : errno);
}

FileSystem& posix_file_system() {
  static PosixFileSystem system;
  return system;
}

}  // namespace pool::files
