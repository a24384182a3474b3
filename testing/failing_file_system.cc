#include "testing/failing_file_system.h"

namespace pool::testing {

void FailingFileSystem::fail(FileCall call, std::string name_part, int error, int times) {
  failures_.push_back({call, std::move(name_part), error, times});
}

int FailingFileSystem::calls(FileCall call) const {
  auto it = calls_.find(call);
  return it == calls_.end() ? 0 : it->second;
}

int FailingFileSystem::failure(FileCall call, const std::string& name, const std::string& other) {
  ++calls_[call];
  for (Failure& f : failures_) {
    if (f.call != call || f.times == 0) continue;
    const bool matches = name.find(f.name_part) != std::string::npos ||
                         (!other.empty() && other.find(f.name_part) != std::string::npos);
    if (!matches) continue;
    if (f.times > 0) --f.times;
    return f.error;
  }
  return 0;
}

std::string FailingFileSystem::name_of(int fd) const {
  auto it = names_.find(fd);
  return it == names_.end() ? std::string() : it->second;
}

files::Result<files::UniqueFd> FailingFileSystem::open(const std::string& path, int flags) {
  if (const int e = failure(FileCall::open, path); e != 0) return files::Status::from_errno(e);
  files::Result<files::UniqueFd> fd = files::PosixFileSystem::open(path, flags);
  if (fd.ok()) names_[fd->get()] = path;  // a reused number is named again by its next open
  return fd;
}

files::Status FailingFileSystem::read_all(int fd, std::string* out) {
  if (const int e = failure(FileCall::read, name_of(fd)); e != 0)
    return files::Status::from_errno(e);
  return files::PosixFileSystem::read_all(fd, out);
}

files::Status FailingFileSystem::write_all(int fd, std::string_view bytes) {
  if (const int e = failure(FileCall::write, name_of(fd)); e != 0)
    return files::Status::from_errno(e);
  return files::PosixFileSystem::write_all(fd, bytes);
}

files::Status FailingFileSystem::read_at(int fd, std::int64_t offset, std::size_t size,
                                         std::string* out) {
  if (const int e = failure(FileCall::read, name_of(fd)); e != 0)
    return files::Status::from_errno(e);
  return files::PosixFileSystem::read_at(fd, offset, size, out);
}

files::Status FailingFileSystem::write_at(int fd, std::int64_t offset, std::string_view bytes) {
  if (const int e = failure(FileCall::write, name_of(fd)); e != 0)
    return files::Status::from_errno(e);
  return files::PosixFileSystem::write_at(fd, offset, bytes);
}

files::Status FailingFileSystem::sync(int fd) {
  if (const int e = failure(FileCall::sync, name_of(fd)); e != 0)
    return files::Status::from_errno(e);
  return files::PosixFileSystem::sync(fd);
}

files::Status FailingFileSystem::rename(const std::string& from, const std::string& to) {
  if (const int e = failure(FileCall::rename, from, to); e != 0)
    return files::Status::from_errno(e);
  return files::PosixFileSystem::rename(from, to);
}

files::Status FailingFileSystem::remove(const std::string& path) {
  if (const int e = failure(FileCall::remove, path); e != 0) return files::Status::from_errno(e);
  return files::PosixFileSystem::remove(path);
}

std::int64_t FailingFileSystem::free_space(const std::string& directory) {
  return free_space_ ? *free_space_ : files::PosixFileSystem::free_space(directory);
}

files::Status FailingFileSystem::try_lock(int fd, files::LockKind kind) {
  if (const int e = failure(FileCall::lock, name_of(fd)); e != 0)
    return files::Status::from_errno(e);
  return files::PosixFileSystem::try_lock(fd, kind);
}

}  // namespace pool::testing
