#include "files/letter_case.h"

#include <gtest/gtest.h>

#include <string>

namespace pool::files {
namespace {

TEST(LetterCase, UpcaseChangesOnlyAToZ) {
  std::string text = "abz AZ 09 {}@` \x84\xe1\x81";
  upcase(text);
  EXPECT_EQ(text, "ABZ AZ 09 {}@` \x84\xe1\x81");
}

TEST(LetterCase, UpperAndLowerChangeOnlyAsciiLettersOfACopy) {
  const std::string text = "abz AZ 09 {}@`[ \x84\xe1\x81\x8e";
  EXPECT_EQ(upper(text), "ABZ AZ 09 {}@`[ \x84\xe1\x81\x8e");
  EXPECT_EQ(lower(text), "abz az 09 {}@`[ \x84\xe1\x81\x8e");
  EXPECT_EQ(text, "abz AZ 09 {}@`[ \x84\xe1\x81\x8e");
}

}  // namespace
}  // namespace pool::files
