#include "setup/file_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace pool::setup {

bool replace_files(door::files::DoorFiles& files, const std::vector<NewFile>& new_files,
                   const std::vector<std::string>& removed, std::string* error) {
  door::files::FileSystem& system = files.system();
  struct Written {
    std::string temporary;
    std::string path;
  };
  std::vector<Written> written;
  auto drop_temporaries = [&] {
    for (const Written& file : written) system.remove(file.temporary);
  };
  for (const NewFile& file : new_files) {
    const std::string path = files.resolve_name(file.name);
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    door::files::UniqueFd fd =
        files.open_shared(temporary, O_WRONLY | O_CREAT | O_TRUNC, "write", nullptr, path);
    if (!fd) {
      drop_temporaries();
      *error = "cannot write " + path + ": nothing was changed";
      return false;
    }
    written.push_back({temporary, path});
    int failed = system.write_all(fd.get(), file.bytes);
    if (failed == 0) failed = system.sync(fd.get());
    if (const int closed = fd.close(); failed == 0) failed = closed;
    if (failed != 0) {
      drop_temporaries();
      *error = "cannot write " + path + " (" + std::strerror(failed) + "): nothing was changed";
      return false;
    }
  }
  door::files::FileLock held = files.lock_exclusive();
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (const int failed = system.rename(written[i].temporary, written[i].path); failed != 0) {
      std::string done;
      for (std::size_t j = 0; j < i; ++j) done += " " + written[j].path;
      for (std::size_t j = i; j < written.size(); ++j) system.remove(written[j].temporary);
      *error = "cannot put " + written[i].path + " in place (" + std::strerror(failed) + ")" +
               (done.empty() ? ": nothing was changed" : "; already replaced:" + done);
      return false;
    }
  }
  for (const std::string& name : removed) {
    if (files.exists(name)) files.remove(name);
  }
  return true;
}

}  // namespace pool::setup
