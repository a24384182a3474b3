#pragma once
// The one way a file of the door is rewritten whole: the new bytes go to a
// temporary file beside it ("NAME.tmp" and the process id), are synced to
// the disk, and the temporary is renamed over the file. No reader ever sees
// half a file, and a crash at any moment leaves either the old file or the
// new one. A file that is a symbolic link (a bulletin the sysop linked into
// the board's folders) stays one: the file it names is rewritten, its
// temporary beside it in the target's directory. Every rewrite of the programs (text files,
// bulletins, the installation's file sets) goes through here; what a failure means to the program
// (fatal, or reported and carried on) is the caller's to say.

#include <string>
#include <string_view>

#include "files/door_files.h"

namespace pool::files {

// A rewrite of path through its temporary.
struct Rewrite {
  explicit Rewrite(std::string resolved_path);
  std::string path;       // the file replaced
  std::string temporary;  // where the new bytes are written first
};

// How far a rewrite got.
enum class RewriteStep { done, open, write, rename };

// The step that failed and its Status: an open's as DoorFiles::open_shared
// gives it (ENOENT: no such name), a write's or a rename's errno.
struct RewriteResult {
  RewriteStep failed = RewriteStep::done;
  Status status;
  bool ok() const { return failed == RewriteStep::done; }
};

// The first half: the temporary opened (a shared open, retried and its
// refusals reported under open_operation, shown as the file's own name),
// written and synced. On failure the temporary is gone again.
RewriteResult write_temporary(DoorFiles& files, const Rewrite& rewrite, std::string_view bytes,
                              std::string_view open_operation);

// The whole rewrite: write_temporary, then the rename over the file. On
// failure the old file is as it was and no temporary is left.
RewriteResult rewrite_whole_file(DoorFiles& files, const std::string& resolved_path,
                                 std::string_view bytes, std::string_view open_operation);
// The same with bytes the caller gives up (see FileSystem::write_all_moved).
RewriteResult rewrite_whole_file_moved(DoorFiles& files, const std::string& resolved_path,
                                       std::string&& bytes, std::string_view open_operation);

}  // namespace pool::files
