#pragma once
// A "YYMMDDHH" stamp (the lock of picking, a visit's time) that names a real
// hour: a month 01 to 12, a day of that month, an hour 00 to 23. The door
// keeps a two-digit year and compares stamps as the numbers their digits
// form, so a stamp such as "42949672" (month 94) would sort after every visit
// and picking would never lock.

#include <string_view>

namespace pool::files {

// Eight digits naming an hour of 2000 to 2099 (00 counts as a leap year).
bool is_date_hour_stamp(std::string_view stamp);

}  // namespace pool::files
