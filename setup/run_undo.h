#pragma once
// poolsetup's undo and history: the last weekly run, season reset or season
// end put back from the backup it left (files/run_backup.h), and the run
// log printed. Both work on the door's files of the current directory.

#include <iosfwd>
#include <string>

#include "files/door_files.h"

namespace pool::setup {

// Puts back the files of the last change kept in a backup, under the lock
// between nodes and as one commit: a kill leaves every file as before the
// undo or as after it. Refused, saying which files changed since that
// change, unless drop_changes (what changed since is then lost). who names
// the one undoing it in the run log. Returns poolsetup's exit code.
int undo_last_change(files::DoorFiles& files, bool drop_changes, const std::string& who,
                     std::ostream& out, std::ostream& err);

// The run log, oldest first, and the changes an undo can still take back.
int print_history(files::DoorFiles& files, std::ostream& out);

}  // namespace pool::setup
