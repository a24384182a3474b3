#include "services/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace pool::services {
namespace {

struct DigitsCase {
  std::string text;
  std::int32_t value;
  std::int16_t value16;
};

TEST(NumberText, DigitsValue) {
  const std::vector<DigitsCase> cases = {
      {"", 0, 0},
      {"abc", 0, 0},
      {"0", 0, 0},
      {"25", 25, 25},
      {"-25", 25, 25},  // the minus sign is ignored like any other character
      {"12AB3", 123, 123},
      {"  7 ", 7, 7},
      {"007", 7, 7},
      {"1,000", 1000, 1000},
      {"32767", 32767, 32767},
      {"32768", 32768, -32768},
      {"65536", 65536, 0},
      {"2147483647", 2147483647, -1},
      {"2147483648", std::numeric_limits<std::int32_t>::min(), 0},
      {"4294967296", 0, 0},
      {"4294967297", 1, 1},
      // Only the first 128 characters count: the 9 at position 129 is not seen.
      {std::string(127, 'x') + "59", 5, 5},
      {std::string(128, 'x') + "9", 0, 0},
  };
  for (const DigitsCase& row : cases) {
    SCOPED_TRACE("text \"" + row.text + "\"");
    EXPECT_EQ(digits_value(row.text), row.value);
    EXPECT_EQ(digits_value16(row.text), row.value16);
  }
}

TEST(NumberText, LongText) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {1000, "1000"},
      {-25, "-25"},
      {12345678, "12345678"},
      {123456789, "12345678"},  // nine digits keep their first eight
      {-1234567, "-1234567"},
      {-12345678, "-1234567"},
      {2147483647, "21474836"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(long_text(row.value), row.text) << "value " << row.value;
  }
}

TEST(NumberText, IntText) {
  const struct {
    std::int16_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {14, "14"}, {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(int_text(row.value), row.text) << "value " << row.value;
  }
}

}  // namespace
}  // namespace pool::services
