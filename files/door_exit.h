#pragma once

namespace pool::files {

// Thrown to end the program with an exit code: fatal errors (99), the early
// stops of start-up and return_to_board (0). Caught by the program's main.
struct DoorExit {
  int code = 0;
};

}  // namespace pool::files
