#pragma once
// The board's door information files. Parsers are pure functions over the
// file's bytes (CR LF or LF endings); read_drop_file finds the file.

#include <string>
#include <string_view>

#include "files/status.h"
#include "services/caller_info.h"

namespace pool::services {

// Which of the drop file's names becomes the caller's name: the real name,
// or the alias where the file has one (POOLDOOR_NAME=alias).
enum class NamePreference { real, alias };

// Each gives an error saying why when the bytes are not a file of that
// kind. Password fields are skipped, never kept.
files::Result<CallerInfo> parse_door32_sys(std::string_view bytes, NamePreference pref);
files::Result<CallerInfo> parse_door_sys(std::string_view bytes, NamePreference pref);
files::Result<CallerInfo> parse_pcboard_sys(std::string_view bytes);
// node: the digit of the file name (DORINFO1.DEF is node 1).
files::Result<CallerInfo> parse_dorinfo_def(std::string_view bytes, int node);

// Looks in dir for DOOR32.SYS, DOOR.SYS, PCBOARD.SYS and DORINFO1.DEF, in
// that order, without regard to the letter case of the names, and reads the
// first one that parses. An error when none is found or readable, naming
// the directory and, for each entry of those names, what is wrong with it:
// the line at fault and what it should hold, or why it cannot be read.
files::Result<CallerInfo> read_drop_file(const std::string& dir, NamePreference pref);

}  // namespace pool::services
