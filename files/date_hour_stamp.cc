/*
 * Checks length and digits first, so that the fixed offsets read inside the text, then the month
 * before the day, because the month picks the entry in the table of month lengths.
 */
#include "files/date_hour_stamp.h"

#include "files/digits.h"

namespace pool::files {

namespace {

// Both characters must already be known to be digits: "42" gives 4 * 10 + 2 = 42.
int two_digit_value(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0;  // 2000 to 2099: every fourth year, 2000 too
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool is_date_hour_stamp(std::string_view stamp) {
  if (stamp.size() != 8 || !all_digits(stamp)) return false;
  const int year = two_digit_value(stamp, 0);
  const int month = two_digit_value(stamp, 2);
  const int day = two_digit_value(stamp, 4);
  const int hour = two_digit_value(stamp, 6);
  if (month < 1 || month > 12) return false;
  if (day < 1 || day > days_in_month(year, month)) return false;
  return hour <= 23;
}

}  // namespace pool::files
