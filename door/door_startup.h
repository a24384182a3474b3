#pragma once
// Starting the door services for real: the command line, the environment,
// the board's drop file and the line to the caller.
//
//   pooldoor [--connect WHERE] CONFIG_FILE SYSTEM_DIR [LOCAL]
//
// --connect 127.0.0.1:PORT or --connect unix:PATH: the board listens there
// and the door connects at start; that connection is the caller's line.
//
// Settings from the environment:
//   POOLDOOR_NAME=alias         the caller's alias instead of the real name
//   POOLDOOR_CHARSET=utf8|cp437 what the caller's terminal takes
//   POOLDOOR_IDLE_MINUTES=n     keyboard time-out (default 5)
//   POOLDOOR_DELAYS=off         every fixed wait becomes zero
//   RETRY_COUNT=n               attempts of a refused file open (default 5)
//   POOLDOOR_SOCKET=raw|telnet  how a socket to the caller is spoken

#include <memory>
#include <string>

#include "files/clock.h"
#include "services/connection.h"
#include "services/door_services.h"

namespace pool::door {

struct StartedDoor {
  std::unique_ptr<files::Clock> clock;
  std::unique_ptr<services::Connection> connection;
  std::unique_ptr<services::DoorServices> door;
};

// Builds the door services for this run. Throws DoorExit{99} after the usage
// text or the fatal error report (no drop file, no configuration file).
StartedDoor door_startup(int argc, char** argv);

}  // namespace pool::door
