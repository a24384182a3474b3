#pragma once
// Several files of the door's directory replaced as one change, through the
// file layer's staged commit: under the exclusive lock between nodes every
// new file is written to a copy in memory, then the group reaches the disk
// whole (each file beside its place, a journal, the renames), so a failure
// or a kill at any point leaves all the old files or all the new ones; a
// commit cut short after its journal is completed by the next visit of the
// door or the next poolsetup.

#include <string>
#include <vector>

#include "files/door_files.h"
#include "files/staged_file_system.h"

namespace pool::setup {

// The configuration of the directories poolsetup lays out and looks after.
inline constexpr const char* kSetupConfigFile = "pool.cnf";

struct NewFile {
  std::string name;  // in the current directory; an existing file of another case is replaced
  std::string bytes;
};

// files must stand on staged. Writes new_files and removes the names in
// removed (where they exist). An error saying what failed and whether
// anything changed when the group could not be put on the disk.
files::Status replace_files(files::DoorFiles& files, files::StagedFileSystem& staged,
                            const std::vector<NewFile>& new_files,
                            const std::vector<std::string>& removed);

}  // namespace pool::setup
