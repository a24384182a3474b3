#pragma once
// The POSIX file system with failures on demand: any open, read, write,
// sync, rename, remove or lock of a file whose name holds a given text can
// be made to fail with a chosen errno, once, a few times or always; free
// space can be set. Calls that match no failure go to the real files.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace pool::testing {

enum class FileCall { open, read, write, sync, rename, remove, lock };

class FailingFileSystem final : public files::PosixFileSystem {
 public:
  // The next times calls of call on a name holding name_part fail with
  // error (times < 0: every one). A rename matches on either name; reads,
  // writes, syncs and locks on the name the descriptor was opened by.
  void fail(FileCall call, std::string name_part, int error, int times = -1);
  void clear() { failures_.clear(); }
  // Calls made of this kind (failed ones included).
  int calls(FileCall call) const;
  // The free space reported; nothing: measured.
  void set_free_space(std::optional<std::int64_t> bytes) { free_space_ = bytes; }

  files::Result<files::UniqueFd> open(const std::string& path, int flags) override;
  files::Status read_all(int fd, std::string* out) override;
  files::Status write_all(int fd, std::string_view bytes) override;
  files::Status read_at(int fd, std::int64_t offset, std::size_t size, std::string* out) override;
  files::Status write_at(int fd, std::int64_t offset, std::string_view bytes) override;
  files::Status sync(int fd) override;
  files::Status rename(const std::string& from, const std::string& to) override;
  files::Status remove(const std::string& path) override;
  std::int64_t free_space(const std::string& directory) override;
  files::Status try_lock(int fd, files::LockKind kind) override;

 private:
  struct Failure {
    FileCall call;
    std::string name_part;
    int error;
    int times;
  };
  // The errno of the first failure that matches (used up by one), or 0.
  int failure(FileCall call, const std::string& name, const std::string& other = {});
  std::string name_of(int fd) const;

  std::vector<Failure> failures_;
  std::map<int, std::string> names_;  // descriptor -> the name it was opened by
  std::map<FileCall, int> calls_;
  std::optional<std::int64_t> free_space_;
};

}  // namespace pool::testing
