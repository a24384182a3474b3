#include "maintenance/toggle_lock.h"

#include "door/session/configuration.h"
#include "maintenance/other_node_run.h"

namespace pool::maintenance {

void toggle_lock(Visit& visit) {
  door::DoorServices& door = visit.door;
  door::session::Configuration& config = visit.session.config;
  {
    // Another node may have run a week or changed the lock since this visit
    // read the configuration: the lock flipped is the file's, and the file
    // is rewritten from what it holds, not from an older copy.
    door::files::FileLock held = door.files().lock_exclusive();
    catch_up_with_other_run(visit);
    config.lock_state = config.lock_state == "LOCKED" ? "UNLOCKED" : "LOCKED";
    door::session::write_configuration(door, config);
  }
  door.newline();
  door.display_line("@X0AThe door is now @X0C" + config.lock_state);
  door.press_enter();
}

}  // namespace pool::maintenance
