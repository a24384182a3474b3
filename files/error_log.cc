#include "files/error_log.h"

#include <fcntl.h>

namespace pool::door::files {

namespace {

std::string two_digits(int value) {
  value = ((value % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string error_log_line(std::time_t when, int node, std::string_view caller,
                           std::string_view title, std::string_view error) {
  std::tm tm{};
  localtime_r(&when, &tm);
  return two_digits(tm.tm_mon + 1) + "-" + two_digits(tm.tm_mday) + "-" + two_digits(tm.tm_year) +
         " " + two_digits(tm.tm_hour) + ":" + two_digits(tm.tm_min) + "  Node " +
         std::to_string(node) + "  " + std::string(caller) + "  " +
         std::string(title.substr(0, 20)) + "  " + std::string(error) + "\r\n";
}

void append_error_log(FileSystem& system, std::string_view line) {
  int error = 0;
  UniqueFd log = system.open(kErrorLogFile, O_WRONLY | O_CREAT | O_APPEND, &error);
  if (log) system.write_all(log.get(), line);
}

}  // namespace pool::door::files
