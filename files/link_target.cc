/*
 * Resolves a chain of symbolic links one step at a time, until read_link fails or gives nothing.
 */
#include "files/link_target.h"

namespace pool::files {

std::string final_target(FileSystem& system, const std::string& path) {
  std::string at = path;
  for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
    std::string target;
    if (!system.read_link(at, &target).ok() || target.empty()) return at;
    if (target.front() != '/') {
      const std::size_t slash = at.rfind('/');
      // Target "b" read from link "/x/a" becomes "/x/b".
      if (slash != std::string::npos) target = at.substr(0, slash + 1) + target;
    }
    at = std::move(target);
  }
  return at;
}

}  // namespace pool::files
