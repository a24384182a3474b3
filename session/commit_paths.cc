/*
 * Collects the names a commit may have written outside the door's directory. The configuration's
 * own name goes in first, then the bulletin names read from the current file and from the new copy
 * beside it.
 */
#include "session/commit_paths.h"

#include <fcntl.h>

#include <algorithm>

#include "files/link_target.h"
#include "files/staged_file_system.h"
#include "files/text_reader.h"

namespace pool::session {

namespace {

// The bulletin lines of the configuration: 7 scores, 8 cash, 9 winners.
constexpr int kFirstBulletinLine = 7;
constexpr int kBulletinLines = 3;

}  // namespace

std::vector<std::string> commit_paths(files::DoorFiles& files,
                                      const std::string& config_file_name) {
  std::vector<std::string> paths;
  auto add = [&](const std::string& name) {
    // When both forms give the same path, the search below keeps it once.
    for (const std::string& form : {name, files.resolve_name(name)}) {
      std::string path = files::journal_name(form);
      while (!path.empty() && path.back() == ' ') path.pop_back();
      if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
        paths.push_back(std::move(path));
      }
    }
  };
  add(config_file_name);
  const std::string found =
      files::final_target(files.system(), files.resolve_name(config_file_name));
  for (const std::string& name : {found, found + files::kCommitSuffix}) {
    files::Result<files::UniqueFd> fd = files.system().open(name, O_RDONLY);
    std::string bytes;
    // A file that cannot be read adds nothing, and the other is still tried.
    if (!fd.ok() || !files.system().read_all(fd->get(), &bytes).ok()) continue;
    files::TextReader reader(bytes);
    for (int line = 1; line < kFirstBulletinLine; ++line) reader.read_line(0);
    for (int line = 0; line < kBulletinLines && !reader.at_end(); ++line) {
      add(reader.read_line(255));
    }
  }
  return paths;
}

}  // namespace pool::session
