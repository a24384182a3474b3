#include "door/door_main.h"

#include "door/door_startup.h"
#include "door/visit_flow.h"

namespace pool::door {

int door_main(int argc, char** argv) {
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
