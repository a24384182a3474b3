#pragma once
// The error log "$door.err" of the door's directory: one line per fatal
// error, "MM-DD-YY HH:MM  Node n  caller  title  error" and CR LF.

#include <ctime>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace pool::files {

inline constexpr const char* kErrorLogFile = "$door.err";

// The line for an error at local time when (title cut to 20 characters).
std::string error_log_line(std::time_t when, int node, std::string_view caller,
                           std::string_view title, std::string_view error);
// Appends the line; false when the log could not be opened or the line not
// written whole (a full disk), the log then left as it is.
bool append_error_log(FileSystem& system, std::string_view line);

// true when standard error is the caller's own line (the terminal or file
// of standard input or output in a remote session, as boards run doors
// under a pseudo-terminal), where a report for the sysop must not go.
bool standard_error_is_callers_line();

}  // namespace pool::files
