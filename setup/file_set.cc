#include "setup/file_set.h"

#include <fcntl.h>

#include <cstring>

#include "session/commit_paths.h"

namespace pool::setup {

bool replace_files(files::DoorFiles& files, files::StagedFileSystem& staged,
                   const std::vector<NewFile>& new_files, const std::vector<std::string>& removed,
                   std::string* error) {
  files::FileLock held = files.lock_exclusive();
  // What a killed commit left is finished (or undone) before anything new;
  // a journal the door would not act on stops here too.
  std::string fault;
  if (files::finish_interrupted_commit(
          staged.base(), [&files] { return session::commit_paths(files, kSetupConfigFile); },
          &fault) == files::CommitRecovery::refused) {
    *error = fault + ": nothing was changed";
    return false;
  }
  staged.begin();
  for (const NewFile& file : new_files) {
    const std::string path = files.resolve_name(file.name);
    int failed = 0;
    files::UniqueFd fd = staged.open(path, O_WRONLY | O_CREAT | O_TRUNC, &failed);
    if (fd) failed = staged.write_all(fd.get(), file.bytes);
    if (failed != 0) {
      staged.discard();
      *error = "cannot write " + path + " (" + std::strerror(failed) + "): nothing was changed";
      return false;
    }
  }
  for (const std::string& name : removed) {
    if (files.exists(name)) staged.remove(files.resolve_name(name));
  }
  std::string failed_name;
  bool decided = false;
  if (const int failed = staged.commit(&failed_name, &decided); failed != 0) {
    *error = "cannot write " + failed_name + " (" + std::strerror(failed) + ")" +
             (decided ? ": the change is completed at the next start of the door or poolsetup"
                      : ": nothing was changed");
    return false;
  }
  return true;
}

}  // namespace pool::setup
