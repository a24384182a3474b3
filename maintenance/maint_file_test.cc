// maint.vpm's two number lines as the automatic cycle reads them.

#include "maintenance/maint_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pool::maintenance {
namespace {

TEST(MaintFile, ReadsTheDateAndTheDaysLeft) {
  const struct {
    const char* name;
    std::string bytes;
    std::optional<MaintCounter> counter;
    std::string error;
  } cases[] = {
      {"as written", format_maint_file("261222", 3), MaintCounter{261222, 3}, ""},
      {"negative days", "261222\r\n-2\r\n", MaintCounter{261222, -2}, ""},
      {"days keep 16 bits", "261222\r\n70000\r\n", MaintCounter{261222, 4464}, ""},
      {"days missing", "261222\r\n", MaintCounter{261222, 0}, ""},
      {"empty file", "", MaintCounter{0, 0}, ""},
      {"date not a number", "26-12-22\r\n3\r\n", std::nullopt, "line 1"},
      {"days past an empty line", "261222\r\n\r\nsoon\r\n", std::nullopt, "line 3"},
  };
  for (const auto& row : cases) {
    // Starting from -1 shows that the zeros expected for missing lines were stored by the parser
    // and were not there before.
    MaintCounter counter{-1, -1};
    std::string error;
    EXPECT_EQ(parse_maint_file(row.bytes, &counter, &error), row.counter.has_value()) << row.name;
    // The counter is compared only on success and the error text only on failure.
    if (row.counter) {
      EXPECT_EQ(counter, *row.counter) << row.name;
    } else {
      EXPECT_EQ(error, row.error) << row.name;
    }
  }
}

TEST(MaintFile, WritesTwoCrLfLines) {
  EXPECT_EQ(format_maint_file("270103", 7), "270103\r\n7\r\n");
  EXPECT_EQ(format_maint_file("270103", -1), "270103\r\n-1\r\n");
}

}  // namespace
}  // namespace pool::maintenance
