#pragma once
// What the board tells the door about the caller, whichever drop file said it.

#include <string>

namespace pool::services {

struct CallerInfo {
  std::string name;       // trailing blanks removed, as the board spells it
  int security = 0;       // 0..255
  bool graphics = false;  // the board shows the caller in ANSI mode
  int minutes_left = 60;  // clamped to 0..1440
  int node = 1;
  int page_length = 23;  // lines per page; 5 or less means never page
  int comm_type = 0;     // DOOR32.SYS line 1 (0 local, 1 serial, 2 telnet); 0 elsewhere
  int comm_handle = -1;  // DOOR32.SYS line 2; -1 when none
  std::string board;     // DOOR32.SYS line 4, the board's name and version; "" elsewhere
};

}  // namespace pool::services
