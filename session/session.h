#pragma once
// The values of one visit that outlive a single command: the configuration
// and options in memory (as text, the way the files hold them) and the
// session flags.

#include <cstdint>
#include <string>

#include "session/configuration.h"

namespace pool::session {

struct Session {
  Configuration config;
  Options options;
  bool ansi_mode = true;               // full-screen layout on or off
  bool sysop_rights = false;           // may use the maintenance menu
  std::string own_name;                // the caller's player name, upper case
  bool new_player = false;             // enrolled in this visit
  bool team_loading = false;           // the season reset is creating team records
  bool season_ending = false;          // the week being processed is the season's last
  std::int32_t maint_date = 0;         // maint.vpm line 1
  std::int16_t days_to_new_games = 0;  // maint.vpm line 2

  bool auto_magic() const { return config.cycle_days != 0; }
};

}  // namespace pool::session
