#include "setup/file_set.h"

#include <fcntl.h>

#include <cstring>

#include "session/commit_paths.h"

namespace pool::setup {

files::Status replace_files(files::DoorFiles& files, files::StagedFileSystem& staged,
                            const std::vector<NewFile>& new_files,
                            const std::vector<std::string>& removed) {
  using files::Status;
  files::FileLock held = files.lock_exclusive();
  // What a killed commit left is finished (or undone) before anything new;
  // a journal the door would not act on stops here too.
  if (const files::Result<files::CommitRecovery> recovered = files::finish_interrupted_commit(
          staged.base(), [&files] { return session::commit_paths(files, kSetupConfigFile); });
      !recovered.ok()) {
    return Status::error(recovered.message() + ": nothing was changed");
  }
  staged.begin();
  for (const NewFile& file : new_files) {
    const std::string path = files.resolve_name(file.name);
    files::Result<files::UniqueFd> fd = staged.open(path, O_WRONLY | O_CREAT | O_TRUNC);
    const files::Status written = fd.ok() ? staged.write_all(fd->get(), file.bytes) : fd.status();
    if (!written.ok()) {
      staged.discard();
      return Status::error("cannot write " + path + " (" + std::strerror(written.error_number()) +
                           "): nothing was changed");
    }
  }
  for (const std::string& name : removed) {
    if (files.exists(name)) staged.remove(files.resolve_name(name)).ignore();
  }
  bool decided = false;
  if (const files::Status committed = staged.commit(&decided); !committed.ok()) {
    return Status::error(
        "cannot write " + committed.message() + " (" + std::strerror(committed.error_number()) +
        ")" +
        (decided ? ": the change is completed at the next start of the door or poolsetup"
                 : ": nothing was changed"));
  }
  return {};
}

}  // namespace pool::setup
