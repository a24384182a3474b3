#include "files/text_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pool::files {
namespace {

constexpr char kCtrlZ = '\x1a';

bool is_line_end(char c) { return c == '\r' || c == '\n'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A decimal integer with an optional sign that fits in 32 bits; nothing else.
std::optional<std::int32_t> parse_decimal(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  if (word.empty()) return std::nullopt;
  const std::int64_t limit =
      negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
               : std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;  // also keeps a long word from overflowing
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

// The text ends at the first Ctrl-Z; whatever follows it is never read.
TextReader::TextReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(kCtrlZ))) {}

bool TextReader::at_end() const { return pos_ >= bytes_.size(); }

// Consumes one line end at the position, if there is one: CR LF, a lone LF or
// a lone CR.
void TextReader::skip_line_end() {
  if (at_end()) return;
  if (bytes_[pos_] == '\r') {
    ++pos_;
    if (!at_end() && bytes_[pos_] == '\n') ++pos_;
    ++line_;
  } else if (bytes_[pos_] == '\n') {
    ++pos_;
    ++line_;
  }
}

std::string TextReader::read_line(std::size_t max_chars) {
  return std::string(read_line_view(max_chars));
}

std::string_view TextReader::read_line_view(std::size_t max_chars) {
  if (at_end()) return {};
  // The line ends at its first CR or LF: the LF is looked for, then a CR
  // before it (memchr goes many bytes at a time).
  const char* const from = bytes_.data() + pos_;
  const std::size_t left = bytes_.size() - pos_;
  const void* const lf = std::memchr(from, '\n', left);
  const std::size_t to_lf =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : left;
  const void* const cr = std::memchr(from, '\r', to_lf);
  const std::size_t end =
      pos_ + (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : to_lf);
  const std::string_view line = bytes_.substr(pos_, std::min(end - pos_, max_chars));
  pos_ = end;
  skip_line_end();
  return line;
}

std::optional<std::int32_t> TextReader::read_number() {
  while (!at_end()) {
    if (is_blank(bytes_[pos_])) {
      ++pos_;
    } else if (is_line_end(bytes_[pos_])) {
      skip_line_end();
    } else {
      break;
    }
  }
  if (at_end()) return 0;

  std::size_t end = pos_;
  while (end < bytes_.size() && !is_blank(bytes_[end]) && !is_line_end(bytes_[end])) ++end;
  const std::optional<std::int32_t> value = parse_decimal(bytes_.substr(pos_, end - pos_));
  if (!value) return std::nullopt;

  pos_ = end;
  while (!at_end() && !is_line_end(bytes_[pos_])) ++pos_;
  skip_line_end();
  return value;
}

std::size_t count_line_feeds(std::string_view bytes) {
  std::size_t count = 0;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    const void* const lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (!lf) break;
    ++count;
    at = static_cast<const char*>(lf) + 1;
  }
  return count;
}

void append_line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

std::string right_aligned(std::string_view value, std::size_t width) {
  std::string field;
  if (value.size() < width) field.assign(width - value.size(), ' ');
  field += value;
  return field;
}

Result<std::int32_t> read_number_or_error(TextReader& reader, std::string_view what, bool plural) {
  const std::optional<std::int32_t> number = reader.read_number();
  if (!number) {
    // The reader stays at the word that is no number: on its own line, past
    // any empty lines the number line was looked for over.
    return Status::error("line " + std::to_string(reader.line_number()) + ": the " +
                         std::string(what) + (plural ? " are" : " is") + " not a number");
  }
  return *number;
}

}  // namespace pool::files
