#include "door/door_main.h"

#include <string_view>

#include "door/door_startup.h"
#include "door/tryout_listener.h"
#include "door/visit_flow.h"

namespace pool::door {

int door_main(int argc, char** argv) {
  // The try-out listener is a program of its own behind the door's name;
  // a board's command line never has --listen.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--listen") return run_tryout_listener(argc, argv);
  }
  StartedDoor started;
  try {
    started = door_startup(argc, argv);
  } catch (const files::DoorExit& exit) {
    if (started.door) started.door->close_connection();
    return exit.code;
  }
  const int code = run_door_visit(*started.door);
  started.door->close_connection();
  return code;
}

}  // namespace pool::door
