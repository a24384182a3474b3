#include "maintenance/toggle_lock.h"

#include "door/session/configuration.h"

namespace pool::maintenance {

void toggle_lock(Visit& visit) {
  door::DoorServices& door = visit.door;
  door::session::Configuration& config = visit.session.config;
  config.lock_state = config.lock_state == "LOCKED" ? "UNLOCKED" : "LOCKED";
  door::session::write_configuration(door, config);
  door.newline();
  door.display_line("@X0AThe door is now @X0C" + config.lock_state);
  door.press_enter();
}

}  // namespace pool::maintenance
