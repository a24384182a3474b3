#pragma once
// Reads the door's text files the way its file layer always has: lines end in
// CR LF (a lone LF is taken too), a Ctrl-Z ends the text, and reading past the
// end yields empty lines and the number 0. Pure: works on bytes in memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/status.h"

namespace pool::files {

class TextReader {
 public:
  explicit TextReader(std::string_view bytes);

  // The next line, its first max_chars characters kept and the rest of the
  // line dropped. Past the end: "".
  std::string read_line(std::size_t max_chars = 255);
  // The same line as a view of the bytes (valid while they are).
  std::string_view read_line_view(std::size_t max_chars = 255);

  // A number line: skips blanks, tabs and line ends, reads the word up to a
  // blank, a tab or the end of the line, then drops the rest of that line.
  // Past the end: 0. Nothing when the word is not a decimal integer (with an
  // optional sign) that fits in 32 bits; the reader then stays at the start of
  // that word, so line_number() names the line that holds it.
  std::optional<std::int32_t> read_number();

  bool at_end() const;
  // 1-based number of the line the next read starts on (for error texts).
  int line_number() const { return line_; }

 private:
  void skip_line_end();
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// A number line for a parser that reports errors: when it is not a number,
// the error "line N: the WHAT is not a number" ("line N: the WHAT are not a
// number" when plural is set).
Result<std::int32_t> read_number_or_error(TextReader& reader, std::string_view what,
                                          bool plural = false);

// The LF bytes of bytes: about its lines, for making room before reading
// them.
std::size_t count_line_feeds(std::string_view bytes);

// Appends text and CR LF.
void append_line(std::string& out, std::string_view text);

// Right-aligns value in a field of width: blanks in front up to width; a
// longer value is kept whole.
std::string right_aligned(std::string_view value, std::size_t width);

}  // namespace pool::files
