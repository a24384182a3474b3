#pragma once
// Who is in the door on which node: each door process keeps a small file
// "$online<pid>" in the door's directory while its caller is inside
// (two CR LF lines: the node number and the caller's name). It is made when
// the caller is known and removed on every way out but a kill; a file whose
// process is gone is stale and is removed by the next reader, as the work
// files of killed processes are. Like the other "$" files (the error log,
// the console log) it never belongs to the pool's data: it goes straight to
// the disk, outside any group of changes, and a door that cannot write it
// (a full disk) goes on without it.

#include <string>
#include <string_view>
#include <vector>

#include "files/door_files.h"

namespace pool::session {

inline constexpr const char* kOnlinePrefix = "$online";

struct CallerInDoor {
  int node = 0;
  std::string name;
  long pid = 0;

  bool operator==(const CallerInDoor&) const = default;
};

// The file of this process while the object lives.
class InTheDoor {
 public:
  InTheDoor(files::DoorFiles& files, int node, std::string_view name);
  ~InTheDoor();
  InTheDoor(const InTheDoor&) = delete;
  InTheDoor& operator=(const InTheDoor&) = delete;

 private:
  files::DoorFiles& files_;
  std::string file_name_;
};

// Every other process's caller in the door, by node and then name. The
// files of processes that are gone are removed; one that does not hold a
// node and a name is not counted.
std::vector<CallerInDoor> callers_in_door(files::DoorFiles& files);

// The process number of a "$online<pid>" name; 0 for a name of another form.
long online_file_owner(std::string_view name);

}  // namespace pool::session
