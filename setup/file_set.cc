#include "setup/file_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "files/whole_file.h"

namespace pool::setup {

bool replace_files(door::files::DoorFiles& files, const std::vector<NewFile>& new_files,
                   const std::vector<std::string>& removed, std::string* error) {
  door::files::FileSystem& system = files.system();
  // Every file's temporary is on the disk before the first is put in place.
  std::vector<door::files::Rewrite> written;
  auto drop_temporaries = [&] {
    for (const door::files::Rewrite& file : written) system.remove(file.temporary);
  };
  for (const NewFile& file : new_files) {
    const door::files::Rewrite rewrite(files.resolve_name(file.name));
    const door::files::RewriteResult result =
        door::files::write_temporary(files, rewrite, file.bytes, "write");
    if (!result.ok()) {
      drop_temporaries();
      *error = "cannot write " + rewrite.path +
               (result.failed == door::files::RewriteStep::open
                    ? std::string()
                    : std::string(" (") + std::strerror(result.error) + ")") +
               ": nothing was changed";
      return false;
    }
    written.push_back(rewrite);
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
