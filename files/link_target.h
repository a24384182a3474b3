#pragma once
// The file a name of the door stands for when the sysop made it a symbolic
// link (a bulletin linked into the board's folders): a file the door
// replaces whole is replaced where the link points, its temporary beside
// that file, and the link stays a link.

#include <string>

#include "files/file_system.h"

namespace pool::files {

// The longest chain of links followed.
inline constexpr int kMostLinksFollowed = 40;

// path itself, or when it is a symbolic link the file it names, followed
// through links to links (a relative link from the link's own directory).
// A dangling link gives the file it would create; a chain longer than
// kMostLinksFollowed gives the last link reached.
std::string final_target(FileSystem& system, const std::string& path);

}  // namespace pool::files
