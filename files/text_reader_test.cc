#include "files/text_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pool::files {
namespace {

const std::string kCtrlZ = "\x1a";

TEST(TextReader, ReadsLines) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // then at the end
  } cases[] = {
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"LF only", "ab\ncd\n", {"ab", "cd"}},
      {"lone CR", "ab\rcd", {"ab", "cd"}},
      {"lone CR before a later LF", "ab\rcd\nef\r\n", {"ab", "cd", "ef"}},
      {"lone LF before a later CR", "ab\ncd\ref", {"ab", "cd", "ef"}},
      {"empty lines kept", "a\r\n\r\n\nb", {"a", "", "", "b"}},
      {"last line without a line end", "ab\r\ncd", {"ab", "cd"}},
      {"one empty line", "\r\n", {""}},
      {"empty text", "", {}},
      {"Ctrl-Z ends the text", "ab\r\n" + kCtrlZ + "cd\r\n", {"ab"}},
      {"Ctrl-Z inside a line", "ab" + kCtrlZ + "cd\r\nef\r\n", {"ab"}},
      {"Ctrl-Z first", kCtrlZ + "ab\r\n", {}},
      {"code page 437 and colour codes kept", "@X0A\xc4\xc4 \x1b[0m\r\n", {"@X0A\xc4\xc4 \x1b[0m"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    TextReader reader(row.bytes);
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
      ASSERT_FALSE(reader.at_end()) << "before line " << i + 1;
      EXPECT_EQ(reader.line_number(), static_cast<int>(i) + 1);
      EXPECT_EQ(reader.read_line(), row.lines[i]);
    }
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(reader.read_line(), "");
    EXPECT_EQ(reader.read_number(), 0);
  }
}

TEST(TextReader, KeepsFirstCharactersAndDropsTheRest) {
  TextReader reader("abcdef\r\n12345\r\nxy\r\n");
  EXPECT_EQ(reader.read_line(3), "abc");
  EXPECT_EQ(reader.read_line(0), "");
  EXPECT_EQ(reader.read_line(3), "xy");
  EXPECT_TRUE(reader.at_end());
}

struct NumberCase {
  const char* name;
  std::string bytes;
  std::optional<std::int32_t> number;
  std::string next_line;  // what read_line gives after the number
  int line;               // line_number() after the number
};

std::ostream& operator<<(std::ostream& os, const NumberCase& row) { return os << row.name; }

TEST(TextReader, ReadsNumberLines) {
  const std::vector<NumberCase> cases = {
      {"plain", "42\r\nx\r\n", 42, "x", 2},
      {"leading zeros", "007\r\nx\r\n", 7, "x", 2},
      {"negative", "-5\r\nx\r\n", -5, "x", 2},
      {"plus sign", "+8\r\nx\r\n", 8, "x", 2},
      {"leading blanks and tabs", " \t 9\r\nx\r\n", 9, "x", 2},
      {"rest of the line dropped", "12 abc\r\nx\r\n", 12, "x", 2},
      {"word ends at a tab", "12\tabc\r\nx\r\n", 12, "x", 2},
      {"empty line reads the next line's number", "\r\n\r\n  \r\n31\r\nx\r\n", 31, "x", 5},
      {"LF only", "3\nx\n", 3, "x", 2},
      {"lone CR", "3\rx", 3, "x", 2},
      {"no line end", "5", 5, "", 1},
      {"largest", "2147483647\r\n", 2147483647, "", 2},
      {"smallest", "-2147483648\r\n", -2147483647 - 1, "", 2},
      {"past the end", "", 0, "", 1},
      {"only line ends", "\r\n\r\n", 0, "", 3},
      {"Ctrl-Z before the number", "\r\n" + kCtrlZ + "5\r\n", 0, "", 2},
      {"Ctrl-Z after the number", "5" + kCtrlZ + "9\r\n", 5, "", 1},
      // Not numbers: the reader stays at the word, on its line.
      {"letters", "abc\r\nx\r\n", std::nullopt, "abc", 1},
      {"letters after an empty line", "\r\n\r\nabc\r\n", std::nullopt, "abc", 3},
      {"digits then letters", "12abc\r\n", std::nullopt, "12abc", 1},
      {"sign alone", "-\r\n", std::nullopt, "-", 1},
      {"sign twice", "--1\r\n", std::nullopt, "--1", 1},
      {"minus inside", "1-2\r\n", std::nullopt, "1-2", 1},
      {"decimal point", "1.5\r\n", std::nullopt, "1.5", 1},
      {"hexadecimal", "$1F\r\n", std::nullopt, "$1F", 1},
      {"one past the largest", "2147483648\r\n", std::nullopt, "2147483648", 1},
      {"one past the smallest", "-2147483649\r\n", std::nullopt, "-2147483649", 1},
      {"far too long", std::string(40, '9') + "\r\n", std::nullopt, std::string(40, '9'), 1},
  };
  for (const NumberCase& row : cases) {
    TextReader reader(row.bytes);
    EXPECT_EQ(reader.read_number(), row.number) << row;
    EXPECT_EQ(reader.line_number(), row.line) << row;
    EXPECT_EQ(reader.read_line(), row.next_line) << row;
  }
}

// The error names the line that holds the word, also when the number line
// was looked for over empty lines first.
TEST(TextReader, NumberErrorNamesTheLineOfTheWord) {
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"word on the next line", "NAME\r\nabc\r\n", "line 2: the guess is not a number"},
      {"after empty lines", "NAME\r\n\r\n\r\nabc\r\n", "line 4: the guess is not a number"},
      {"after a line of blanks", "NAME\r\n \t \r\n12x\r\n", "line 3: the guess is not a number"},
      {"lone LFs", "NAME\n\nzz", "line 3: the guess is not a number"},
  };
  for (const auto& row : cases) {
    TextReader reader(row.bytes);
    reader.read_line();
    const Result<std::int32_t> value = read_number_or_error(reader, "guess");
    EXPECT_FALSE(value.ok()) << row.name;
    EXPECT_EQ(value.message(), row.error) << row.name;
  }
}

TEST(TextReader, CountsLinesAcrossMixedReads) {
  TextReader reader("NAME\r\n\r\n  14\r\nlock\n7 games\rend");
  EXPECT_EQ(reader.read_line(), "NAME");
  EXPECT_EQ(reader.read_number(), 14);
  EXPECT_EQ(reader.line_number(), 4);
  EXPECT_EQ(reader.read_line(2), "lo");
  EXPECT_EQ(reader.read_number(), 7);
  EXPECT_EQ(reader.line_number(), 6);
  EXPECT_EQ(reader.read_line(), "end");
  EXPECT_TRUE(reader.at_end());
}

TEST(TextReader, RightAligned) {
  const struct {
    const char* value;
    std::size_t width;
    const char* field;
  } cases[] = {
      {"5", 3, "  5"}, {"abc", 3, "abc"}, {"abcd", 3, "abcd"},  // a longer value is written whole
      {"", 2, "  "},   {"x", 0, "x"},     {"JOHN DOE", 19, "           JOHN DOE"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(right_aligned(row.value, row.width), row.field)
        << '"' << row.value << "\" in " << row.width;
  }
}

TEST(TextReader, AppendLineEndsInCrLf) {
  std::string out = "a\r\n";
  append_line(out, "b c");
  append_line(out, "");
  EXPECT_EQ(out, "a\r\nb c\r\n\r\n");
}

}  // namespace
}  // namespace pool::files
