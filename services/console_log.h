#pragma once
// The console log "$console.log" of the door's directory: in a remote
// session the reports meant for the sysop's console go here, one line per
// report, "MM-DD-YY HH:MM  Node n  text" and CR LF, never to a descriptor the
// caller may share (boards run doors with standard error on the caller's
// pseudo-terminal).

#include <ctime>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace pool::services {

inline constexpr const char* kConsoleLogFile = "$console.log";

// The line for a report at local time when. Control characters in text
// become blanks, so a report is always one line.
std::string console_log_line(std::time_t when, int node, std::string_view text);

// Appends the line to the log in the current directory (opened for
// appending, so lines of nodes writing at once never mix). A log that cannot
// be written is left as it is: the report has nowhere else to go.
void append_console_log(files::FileSystem& system, std::string_view line);

}  // namespace pool::services
