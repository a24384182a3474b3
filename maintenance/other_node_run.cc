#include "maintenance/other_node_run.h"

#include <string>

#include "files/clock_text.h"
#include "files/text_file.h"
#include "visit_state/player_file.h"
#include "week_picks/lock_deadline.h"

namespace pool::maintenance {

bool catch_up_with_other_run(visit_state::PoolState& state) {
  files::DoorFiles& files = state.files;
  auto& config = state.session.config;
  const std::string& name = state.config_file_name;
  if (name.empty()) return false;
  std::string bytes;
  {
    files::FileLock consistent = files.lock_shared();
    if (!files.exists(name)) return false;
    bytes = files::read_whole_file(files, name);
  }
  auto on_file = config;
  std::string error;
  if (!parse_configuration(bytes, &on_file, &error)) files.fatal(name + ": " + error);
  if (on_file.current_week == config.current_week) {
    // The sysop may have locked or unlocked picking on another node (the
    // maintenance menu's L): the visit follows. A lock on file once the
    // hour has reached the deadline may be the deadline's, seen by a later
    // visit; this visit's own stamp, taken on entry, decides whether it may
    // still finish picking.
    if (on_file.lock_state.is(session::LockState::locked) &&
        !config.lock_state.is(session::LockState::locked)) {
      auto now = config;
      const std::time_t when = files.clock().wall_now();
      now.visit_stamp = (files::date_yymmdd(when) + files::time_hhmm(when)).substr(0, 8);
      if (week_picks::lock_deadline_passed(now).value_or(false)) return false;
    }
    config.lock_state = on_file.lock_state;
    return false;
  }
  on_file.visit_stamp = config.visit_stamp;
  config = on_file;
  visit_state::save_player(state, state.caller);
  return true;
}

}  // namespace pool::maintenance
