#pragma once
// One visit as the game code sees it: the pool's state (pool_state.h) and
// the door services the caller is seen and heard through. The door's files
// are visit.files, the same as visit.door.files().

#include "services/door_services.h"
#include "session/session.h"
#include "visit_state/pool_state.h"

namespace pool::visit_state {

struct Visit : PoolState {
  Visit(services::DoorServices& services, session::Session& the_session)
      : PoolState(services.files(), the_session, services.config_file_name()), door(services) {}

  services::DoorServices& door;
};

}  // namespace pool::visit_state

namespace pool::visit_state {

// The door's one clear-screen step: clears only when ansi_mode is on.
void clear_if_ansi(services::DoorServices& door, const session::Session& session);

}  // namespace pool::visit_state
