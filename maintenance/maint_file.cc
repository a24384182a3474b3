/*
 * Writes and reads the two-line day counter of Auto-Magic mode. Reading creates the file first
 * when it is missing, so it then goes through the same path either way.
 */
#include "maintenance/maint_file.h"

#include "files/clock_text.h"
#include "files/text_file.h"
#include "services/number_text.h"

namespace pool::maintenance {

void write_maint_file(door::files::DoorFiles& files, std::int16_t days) {
  door::files::TextFile file(files);
  file.assign(kMaintFile);
  file.create();
  file.write_line(door::date_yymmdd(files.clock().wall_now()));
  file.write_line(door::int_text(days));
  file.close();
}

void read_maint_file(Visit& visit) {
  door::DoorServices& door = visit.door;
  door::session::Session& session = visit.session;
  // A new counter starts at the full cycle, so a cycle of 7 days gives 7 days left.
  if (!door.files().exists(kMaintFile)) write_maint_file(door.files(), session.config.cycle_days);
  door::files::TextFile file(door.files());
  file.assign(kMaintFile);
  file.open_read();
  session.maint_date = file.read_number();
  session.days_to_new_games = file.read_number16();
  file.close();
}

}  // namespace pool::maintenance
