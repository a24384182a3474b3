#pragma once
// The files outside the door's directory that a commit of the door writes,
// which its journal (files/commit_journal.h) may name: the configuration
// file itself and the three bulletins of its lines 7 to 9.

#include <string>
#include <vector>

#include "files/door_files.h"

namespace pool::session {

// Each as the configuration writes it and as it is found on the disk (the
// name a commit used), from the configuration as it stands and from a new
// one a commit cut short left beside it ("NAME.cmt"). Read without the
// fatal path: a configuration missing or cut short gives what it has, and
// the door's reading of it afterwards reports the fault.
std::vector<std::string> commit_paths(files::DoorFiles& files, const std::string& config_file_name);

}  // namespace pool::session
