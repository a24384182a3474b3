#include "visit_state/visit.h"

namespace pool::visit_state {

void clear_if_ansi(services::DoorServices& door, const session::Session& session) {
  if (session.ansi_mode) door.clear_screen();
}

}  // namespace pool::visit_state
