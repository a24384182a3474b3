#include "maintenance/toggle_lock.h"

#include "maintenance/other_node_run.h"
#include "session/configuration.h"

namespace pool::maintenance {

void toggle_lock(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Configuration& config = visit.session.config;
  {
    // Another node may have changed the lock or run the week since this
    // visit read the configuration: the lock flipped is the file's, and a
    // week turned over meanwhile is neither written back nor locked at once.
    files::FileLock held = door.files().lock_exclusive();
    if (catch_up_with_other_run(visit)) {
      held.release();
      door.newline();
      door.display_line(kProcessedElsewhere);
      door.press_enter();
      return;
    }
    config.lock_state = config.lock_state.is(session::LockState::locked)
                            ? session::LockState::unlocked
                            : session::LockState::locked;
    session::write_configuration(door.files(), door.config_file_name(), config);
  }
  door.newline();
  door.display_line("@X0AThe door is now @X0C" + config.lock_state.text());
  door.press_enter();
}

}  // namespace pool::maintenance
