#include "files/clock_text.h"

#include "files/two_digits.h"

namespace pool::files {
namespace {

std::tm local_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::string date_yymmdd(std::time_t when) {
  const std::tm tm = local_time(when);
  return two_digits(tm.tm_year) + two_digits(tm.tm_mon + 1) + two_digits(tm.tm_mday);
}

std::string time_hhmm(std::time_t when) {
  const std::tm tm = local_time(when);
  return two_digits(tm.tm_hour) + ":" + two_digits(tm.tm_min);
}

std::uint64_t clock_seed(Clock& clock) {
  return static_cast<std::uint64_t>(clock.wall_now()) * 1000003u ^
         static_cast<std::uint64_t>(clock.monotonic_ms());
}

}  // namespace pool::files
