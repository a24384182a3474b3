#pragma once
// The lines of a text file as the door's text reader cuts them, for the
// harnesses that check what a reader's error says: "line N: ..." must name
// the line that holds the word that is not a number.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "files/text_reader.h"

namespace pool::fuzz {

// The text without any CR, LF or Ctrl-Z: a value the door writes as one line.
inline std::string one_line(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n' && c != '\x1a') out.push_back(c);
  }
  return out;
}

// The N of an error that starts "line N"; 0 when it does not.
inline int named_line(std::string_view error) {
  if (!error.starts_with("line ")) return 0;
  int n = 0;
  for (std::size_t i = 5; i < error.size() && error[i] >= '0' && error[i] <= '9'; ++i) {
    if (n > 100000000) return 0;
    n = n * 10 + (error[i] - '0');
  }
  return n;
}

// true when the line error names is a line of bytes whose first word does
// not read as a number.
inline bool names_line_without_number(std::string_view bytes, std::string_view error) {
  const int n = named_line(error);
  if (n < 1) return false;
  files::TextReader reader(bytes);
  for (int i = 1; i < n; ++i) {
    if (reader.at_end()) return false;
    reader.read_line_view(std::numeric_limits<std::size_t>::max());
  }
  if (reader.at_end()) return false;
  files::TextReader line(reader.read_line_view(std::numeric_limits<std::size_t>::max()));
  return !line.read_number().has_value();
}

}  // namespace pool::fuzz
