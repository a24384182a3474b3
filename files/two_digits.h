#pragma once
// The last two decimal digits of a number, "07" for 7 and 2007, as the
// door's dates and times write months, days, hours and years.

#include <string>

namespace pool::files {

inline std::string two_digits(int value) {
  value = ((value % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace pool::files
