#include "week_picks/lock_deadline.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/text_reader.h"
#include "session/session.h"

namespace pool::week_picks {

namespace {

// One configuration line read the way a number line of a file is read.
std::optional<std::int32_t> stamp_value(std::string_view line) {
  // The reader keeps a view of its bytes, so they must outlive it.
  const std::string bytes = std::string(line) + "\r\n";
  files::TextReader reader(bytes);
  return reader.read_number();
}

}  // namespace

files::Result<bool> lock_deadline_passed(const session::Configuration& config) {
  const std::optional<std::int32_t> now = stamp_value(config.visit_stamp);
  if (!now) return files::Status::error("line 23: the visit's time stamp is not a number");
  const std::optional<std::int32_t> lock = stamp_value(config.lock_time);
  if (!lock) return files::Status::error("line 22: the lock date-time is not a number");
  return *now >= *lock;
}

void check_lock_deadline(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  const files::Result<bool> passed = lock_deadline_passed(session.config);
  if (!passed.ok()) door.fatal_error(door.config_file_name() + ": " + passed.message());
  if (!*passed) return;
  if (!session.auto_magic()) session.config.lock_state = session::LockState::locked;

  // The file is rewritten from what it holds now, not from this visit's
  // copy: another node may have run a week since this visit read it, and
  // its new week must neither go back nor be locked by this week's
  // deadline. Only this visit's stamp and the lock it decides go in.
  files::FileLock held = door.files().lock_exclusive();
  session::Configuration on_disk;
  session::read_configuration(door.files(), door.config_file_name(), on_disk);
  on_disk.visit_stamp = session.config.visit_stamp;
  if (on_disk.cycle_days == 0 && lock_deadline_passed(on_disk).value_or(false)) {
    on_disk.lock_state = session::LockState::locked;
  }
  session::write_configuration(door.files(), door.config_file_name(), on_disk);
}

}  // namespace pool::week_picks
