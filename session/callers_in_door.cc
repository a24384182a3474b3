#include "session/callers_in_door.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "files/text_reader.h"

namespace pool::session {

namespace {

std::string online_file_name(long pid) { return kOnlinePrefix + std::to_string(pid); }

}  // namespace

long online_file_owner(std::string_view name) {
  const std::string_view prefix = kOnlinePrefix;
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
      !name.starts_with(prefix)) {
    return 0;
  }
  long pid = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

InTheDoor::InTheDoor(files::DoorFiles& files, int node, std::string_view name)
    : files_(files), file_name_(online_file_name(static_cast<long>(::getpid()))) {
  std::string text;
  files::append_line(text, std::to_string(node));
  files::append_line(text, name);
  files::FileLock held = files_.lock_exclusive();
  // What killed doors left is gone before this one is counted.
  callers_in_door(files_);
  files::Result<files::UniqueFd> fd =
      files_.system().open(file_name_, O_WRONLY | O_CREAT | O_TRUNC);
  const files::Status written = fd.ok() ? files_.system().write_all(fd->get(), text) : fd.status();
  if (!written.ok()) {
    // Only the sysop's R misses this caller then.
    files_.report_error(written.error_number(), file_name_, "write");
    if (fd.ok()) fd->reset();
    files_.system().remove(file_name_).ignore();
  }
}

InTheDoor::~InTheDoor() {
  // No wait and no report on the way out: a file left is stale once this
  // process is gone.
  files_.system().remove(file_name_).ignore();
}

std::vector<CallerInDoor> callers_in_door(files::DoorFiles& files) {
  files::FileLock held = files.lock_exclusive();
  std::vector<CallerInDoor> found;
  const long self = static_cast<long>(::getpid());
  for (const std::string& entry : files.system().list("")) {
    const long pid = online_file_owner(entry);
    if (pid <= 0 || pid == self) continue;
    if (files::process_gone(pid)) {
      files.system().remove(entry).ignore();
      continue;
    }
    std::string bytes;
    files::Result<files::UniqueFd> fd = files.system().open(entry, O_RDONLY);
    if (!fd.ok() || !files.system().read_all(fd->get(), &bytes).ok()) continue;
    files::TextReader reader(bytes);
    const std::optional<std::int32_t> node = reader.read_number();
    CallerInDoor caller{node.value_or(0), reader.read_line(30), pid};
    if (!node || caller.name.empty()) continue;
    found.push_back(std::move(caller));
  }
  std::sort(found.begin(), found.end(), [](const CallerInDoor& a, const CallerInDoor& b) {
    return a.node != b.node ? a.node < b.node : a.name < b.name;
  });
  return found;
}

}  // namespace pool::session
