#pragma once
// A directory of the harness's own, the current one while an input runs:
// the door's files are named relative to it. libFuzzer's own paths (the
// corpus, the artifacts) are relative to where the harness started, which is
// the current directory again once the input is done. In memory where there
// is a tmpfs: every change of the door's files is synced, which on a disk
// would take most of the time.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pool::fuzz {

class InDoorDirectory {
 public:
  // prefix names the directory, "/dev/shm/PREFIX.XXXXXX" or under /tmp.
  explicit InDoorDirectory(const char* prefix) {
    static const std::string dir = [prefix] {
      std::string in_memory = std::string("/dev/shm/") + prefix + ".XXXXXX";
      if (mkdtemp(in_memory.data()) != nullptr) return in_memory;
      std::string on_disk = std::string("/tmp/") + prefix + ".XXXXXX";
      if (mkdtemp(on_disk.data()) == nullptr) std::abort();
      return on_disk;
    }();
    static const struct Remover {
      ~Remover() { std::filesystem::remove_all(dir); }
    } remover;
    start_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (start_ < 0 || chdir(dir.c_str()) != 0) std::abort();
  }
  ~InDoorDirectory() {
    if (fchdir(start_) != 0) std::abort();
    close(start_);
  }
  InDoorDirectory(const InDoorDirectory&) = delete;
  InDoorDirectory& operator=(const InDoorDirectory&) = delete;

 private:
  int start_;
};

}  // namespace pool::fuzz
