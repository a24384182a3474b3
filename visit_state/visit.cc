#include "visit_state/visit.h"

namespace pool::door::session {

void clear_if_ansi(DoorServices& door, const Session& session) {
  if (session.ansi_mode) door.clear_screen();
}

}  // namespace pool::door::session
