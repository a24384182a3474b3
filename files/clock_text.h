#pragma once
// The clock's readings as the door's files write them: the local date as
// YYMMDD, the local time as HH:MM, and a seed for a random generator.

#include <cstdint>
#include <ctime>
#include <string>

#include "files/clock.h"

namespace pool::files {

std::string date_yymmdd(std::time_t when);
std::string time_hhmm(std::time_t when);
// From the wall clock and the monotonic one.
std::uint64_t clock_seed(Clock& clock);

}  // namespace pool::files
