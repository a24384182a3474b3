#include "testing/fake_clock.h"

namespace pool::testing {

FakeClock::FakeClock(int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;  // let the time zone decide summer time
  wall_ = std::mktime(&local);
}

}  // namespace pool::testing
