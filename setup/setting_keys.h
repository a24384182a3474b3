#pragma once
// What a sysop changes with "poolsetup set DIR KEY VALUE" (and what
// "poolsetup new" asks): each key, the line it lands on, and the values it
// takes. A value the door would cut or misread is refused, not stored.

#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"
#include "session/configuration.h"

namespace pool::setup {

struct SettingKey {
  std::string_view key;     // as typed on the command line
  std::string_view where;   // "pool.cnf line 3", "options.def line 1"
  std::string_view values;  // what it takes, for --help and refusals
};

// Every key, in the order --help lists them.
const std::vector<SettingKey>& setting_keys();
const SettingKey* find_setting_key(std::string_view key);

// Puts value into the configuration or options.def held in memory. An
// error (what the value should be) when the value is refused or the key is
// unknown.
files::Status apply_setting(std::string_view key, std::string_view value,
                            session::Configuration* config, session::Options* options);

}  // namespace pool::setup
