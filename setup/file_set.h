#pragma once
// Several files of the door's directory replaced as one change: every new
// file is written whole to a temporary beside its place ("name.tmp<pid>",
// which the door's clean-up removes after a killed process), and only when
// all of them are on the disk are they renamed into place, under the
// exclusive lock between nodes. A failure while writing leaves every old
// file as it was.

#include <string>
#include <vector>

#include "files/door_files.h"

namespace pool::setup {

struct NewFile {
  std::string name;  // in the current directory; an existing file of another case is replaced
  std::string bytes;
};

// Writes files and removes the names in removed (where they exist). false
// and *error when a temporary could not be written (nothing has changed
// then) or a rename failed (the report says which files were replaced).
bool replace_files(door::files::DoorFiles& files, const std::vector<NewFile>& new_files,
                   const std::vector<std::string>& removed, std::string* error);

}  // namespace pool::setup
