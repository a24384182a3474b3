#pragma once
// One visit of the door, from the free-space test to the closing screen.

#include "services/door_services.h"

namespace pool::door {

// Runs the visit on door services that door_startup (or a test) built, and
// returns the program's exit code: 0 after a visit or an early stop, 99
// after a fatal error.
int run_door_visit(services::DoorServices& door);

}  // namespace pool::door
