#include "maintenance/season.h"

#include "door/files/text_file.h"
#include "door/services/text_ops.h"

namespace pool::maintenance {

// The season reset, the Auto-Magic processing and the deadline lock arrive
// with the weekly processing run; until then a new season stays at week 0,
// the cycle never turns a week over and picking never locks by itself.
void season_reset(Visit& /*visit*/) {}

void check_lock_deadline(Visit& /*visit*/) {}

void read_maint_file(Visit& visit) {
  door::DoorServices& door = visit.door;
  door::session::Session& session = visit.session;
  door::files::TextFile file(door.files());
  file.assign(kMaintFile);
  if (!door.files().exists(kMaintFile)) {
    file.create();
    file.write_line(door.date_yymmdd());
    file.write_line(door::int_text(session.config.cycle_days));
    file.close();
  }
  file.open_read();
  session.maint_date = file.read_number();
  session.days_to_new_games = file.read_number16();
  file.close();
}

}  // namespace pool::maintenance
