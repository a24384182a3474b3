#pragma once
// The values of one visit that outlive a single command: the configuration
// and options in memory and the session flags. Flags are one-character
// texts, "Y" or "N", compared exactly.

#include <cstdint>
#include <string>

#include "session/configuration.h"

namespace pool::door::session {

struct Session {
  Configuration config;
  Options options;
  std::string ansi_mode = "Y";         // full-screen layout on or off
  std::string sysop_rights = "N";      // may use the maintenance menu
  std::string own_name;                // the caller's player name, upper case
  std::string new_player = "N";        // enrolled in this visit
  std::string team_loading = "N";      // the season reset is creating team records
  std::string season_ending = "N";     // the week being processed is the season's last
  std::int32_t maint_date = 0;         // maint.vpm line 1
  std::int16_t days_to_new_games = 0;  // maint.vpm line 2

  bool auto_magic() const { return config.cycle_days != 0; }
};

}  // namespace pool::door::session
