#pragma once
// One visit as the game code sees it: the pool's state (pool_state.h) and
// the door services the caller is seen and heard through. The door's files
// are visit.files, the same as visit.door.files().

#include "services/door_services.h"
#include "session/session.h"
#include "visit_state/pool_state.h"

namespace pool {

struct Visit : PoolState {
  Visit(door::DoorServices& services, door::session::Session& the_session)
      : PoolState(services.files(), the_session, services.config_file_name()), door(services) {}

  door::DoorServices& door;
};

}  // namespace pool

namespace pool::door::session {

// The door's one clear-screen step: clears only when ansi_mode is on.
void clear_if_ansi(DoorServices& door, const Session& session);

}  // namespace pool::door::session
