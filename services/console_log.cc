#include "services/console_log.h"

#include <fcntl.h>

#include "files/two_digits.h"

namespace pool::services {

std::string console_log_line(std::time_t when, int node, std::string_view text) {
  std::tm tm{};
  localtime_r(&when, &tm);
  std::string line = files::two_digits(tm.tm_mon + 1) + "-" + files::two_digits(tm.tm_mday) + "-" +
                     files::two_digits(tm.tm_year) + " " + files::two_digits(tm.tm_hour) + ":" +
                     files::two_digits(tm.tm_min) + "  Node " + std::to_string(node) + "  ";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    line.push_back(byte < 0x20 || byte == 0x7f ? ' ' : c);
  }
  return line + "\r\n";
}

void append_console_log(files::FileSystem& system, std::string_view line) {
  files::Result<files::UniqueFd> log = system.open(kConsoleLogFile, O_WRONLY | O_CREAT | O_APPEND);
  if (log.ok()) system.write_all(log->get(), line).ignore();  // the console has the line
}

}  // namespace pool::services
