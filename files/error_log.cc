#include "files/error_log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "files/two_digits.h"

namespace pool::files {

std::string error_log_line(std::time_t when, int node, std::string_view caller,
                           std::string_view title, std::string_view error) {
  std::tm tm{};
  localtime_r(&when, &tm);
  return two_digits(tm.tm_mon + 1) + "-" + two_digits(tm.tm_mday) + "-" + two_digits(tm.tm_year) +
         " " + two_digits(tm.tm_hour) + ":" + two_digits(tm.tm_min) + "  Node " +
         std::to_string(node) + "  " + std::string(caller) + "  " +
         std::string(title.substr(0, 20)) + "  " + std::string(error) + "\r\n";
}

bool append_error_log(FileSystem& system, std::string_view line) {
  Result<UniqueFd> log = system.open(kErrorLogFile, O_WRONLY | O_CREAT | O_APPEND);
  return log.ok() && system.write_all(log->get(), line).ok();
}

bool standard_error_is_callers_line() {
  struct stat err {};
  if (::fstat(2, &err) != 0) return false;
  for (int fd : {0, 1}) {
    struct stat other {};
    if (::fstat(fd, &other) != 0) continue;
    if (err.st_dev == other.st_dev && err.st_ino == other.st_ino) return true;
    if (S_ISCHR(err.st_mode) && S_ISCHR(other.st_mode) && err.st_rdev == other.st_rdev) return true;
  }
  return S_ISSOCK(err.st_mode);
}

}  // namespace pool::files
