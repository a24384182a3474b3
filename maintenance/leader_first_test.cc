/*
 * Checks strip_leading on a small table: characters up to the blank go from the front only, and
 * bytes above 127 stay.
 */
#include "maintenance/leader_first.h"

#include <gtest/gtest.h>

#include <string>

namespace pool::maintenance {
namespace {

TEST(LeaderFirst, StripLeading) {
  const struct {
    std::string text;
    std::string stripped;
  } cases[] = {
      {"", ""},           {"   ", ""}, {"  P T", "P T"}, {std::string("\0\t\r\n\x1b x", 7), "x"},
      {"\xffz", "\xffz"},  // a code page 437 blank above 127 is text
      {"a  ", "a  "},
  };
  for (const auto& row : cases) {
    // strip_leading changes its argument, so each row works on a copy.
    std::string text = row.text;
    strip_leading(text);
    EXPECT_EQ(text, row.stripped) << "text \"" << row.text << "\"";
  }
}

}  // namespace
}  // namespace pool::maintenance
