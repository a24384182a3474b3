#include "week_files/week_file_names.h"

#include <gtest/gtest.h>

namespace pool::week_files {
namespace {

TEST(WeekFileNames, WeekFileIsWeekAndTheNumber) {
  EXPECT_EQ(week_file_name(1), "WEEK1");
  EXPECT_EQ(week_file_name(12), "WEEK12");
  EXPECT_EQ(week_file_name("3"), "WEEK3");
}

TEST(WeekFileNames, NextWeekIsCurrentWeekPlusOne) {
  struct Row {
    std::int16_t current_week;
    std::int16_t number;
    const char* file_name;
  } const rows[] = {
      {0, 1, "WEEK1"},
      {9, 10, "WEEK10"},
      {17, 18, "WEEK18"},
  };
  for (const Row& row : rows) {
    session::Configuration config;
    config.current_week = row.current_week;
    const NextWeek next = next_week_file_name(config);
    EXPECT_EQ(next.number, row.number) << row.current_week;
    EXPECT_EQ(next.file_name, row.file_name) << row.current_week;
  }
}

}  // namespace
}  // namespace pool::week_files
