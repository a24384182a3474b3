#include "files/date_hour_stamp.h"

#include <gtest/gtest.h>

namespace pool::files {
namespace {

TEST(DateHourStamp, OnlyARealHourOfTheCalendarIsAStamp) {
  const struct {
    const char* stamp;
    bool real;
  } cases[] = {
      {"27011013", true},    // 10 January 2027, 1 PM
      {"27123123", true},    // the last hour of a year
      {"27010100", true},    // midnight
      {"28022912", true},    // a leap day
      {"00022912", true},    // 2000 was a leap year
      {"27022912", false},   // 2027 is not
      {"27023012", false},   // February 30
      {"27043112", false},   // April has 30 days
      {"27010012", false},   // day 0
      {"27011024", false},   // hour 24
      {"27001013", false},   // month 0
      {"27131013", false},   // month 13
      {"42949672", false},   // 4294967295 kept to 8 characters: month 94
      {"00000000", false},   // the season-over mark is no hour
      {"2701O313", false},   // a letter O
      {"2701101", false},    // 7 digits
      {"270110130", false},  // 9 digits
      {" 2701101", false},   // a blank in front
      {"", false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(is_date_hour_stamp(row.stamp), row.real) << '"' << row.stamp << '"';
  }
}

}  // namespace
}  // namespace pool::files
