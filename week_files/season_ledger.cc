/*
 * Writes and reads the season ledger, a CSV text with a fixed header and ten fields a line: week,
 * quoted name and eight figures. The writer guards and doubles characters in the name, and the
 * line parser undoes this, so the two must change together. The file parser cuts the bytes into
 * records, hands each to the line parser and groups the lines by week. A failure at any level
 * travels up as a message, and the file parser puts the line number in front.
 */
#include "week_files/season_ledger.h"

#include <charconv>
#include <limits>

namespace pool::week_files {
namespace {

// The week, the name and eight figures. The error messages below spell out the 10 themselves.
constexpr std::size_t kFields = 10;

// A first character a spreadsheet takes as the start of a formula (or, for
// ', as its own quoting, which it would drop).
bool needs_guard(char first) {
  // The apostrophe has to be in this set: a name such as 'Neil is written ''Neil, and the reader,
  // which takes off one leading apostrophe, gives 'Neil back.
  switch (first) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\'':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

void append_figure(std::string& out, std::int32_t value) {
  out.push_back(',');
  out += std::to_string(value);
}

// A plain decimal integer, a minus sign allowed, that fits [low, high].
bool read_figure(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t* value) {
  // 20 characters hold a sign and 19 digits, the longest 64-bit value.
  if (text.empty() || text.size() > 20) return false;
  std::int64_t read = 0;
  const char* end = text.data() + text.size();
  const auto [at, fault] = std::from_chars(text.data(), end, read);
  // at != end refuses trailing text such as "12x"; from_chars itself accepts no leading space or
  // plus sign.
  if (fault != std::errc() || at != end || read < low || read > high) return false;
  *value = read;
  return true;
}

template <typename Int>
bool read_field(std::string_view text, const char* what, Int* value, std::string* error) {
  std::int64_t read = 0;
  // The figure is read in 64 bits and then held to the range of Int, so 40000 for a 16-bit field
  // is refused rather than wrapped.
  if (!read_figure(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), &read)) {
    *error = std::string("the ") + what + " \"" + std::string(text.substr(0, 20)) +
             "\" is not a whole number";
    if constexpr (sizeof(Int) == 2) {
      *error += " from -32768 to 32767";
    } else {
      *error += " from -2147483648 to 2147483647";
    }
    return false;
  }
  *value = static_cast<Int>(read);
  return true;
}

// The quoted name at the start of text: *name its bytes with "" made one ",
// *rest what follows the closing quote. false when text does not start with
// a quote or the quote is not closed.
bool read_quoted(std::string_view text, std::string* name, std::string_view* rest) {
  if (text.empty() || text[0] != '"') return false;
  name->clear();
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '"') {
      name->push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      // A doubled quote is one character of the name, and the extra step skips its second half. "A
      // ""B""",3 gives A "B" with ,3 as the rest.
      name->push_back('"');
      ++i;
    } else {
      *rest = text.substr(i + 1);
      return true;
    }
  }
  return false;
}

// The plain fields of text, split at every comma.
std::vector<std::string_view> split_plain(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      // Empty fields are kept, so a trailing comma adds one and the caller's field count catches
      // it.
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

std::string archived_ledger_name(int number) {
  std::string digits = std::to_string(number);
  // 3 gives ledger03.csv, 12 gives ledger12.csv, and 120 keeps its three digits.
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return "ledger" + digits + ".csv";
}

std::string format_ledger_header() { return std::string(kLedgerHeader) + "\r\n"; }

std::string format_ledger_line(const LedgerLine& line) {
  std::string_view name = line.name;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string out = std::to_string(line.week);
  out += ",\"";
  // A name of blanks only is empty after the trim above, hence the test before name[0].
  if (!name.empty() && needs_guard(name[0])) out.push_back('\'');
  for (char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  // The reader picks these eight figures by position, so their order must match its list.
  append_figure(out, line.picked);
  append_figure(out, line.correct);
  append_figure(out, line.bonus);
  append_figure(out, line.points);
  append_figure(out, line.won);
  append_figure(out, line.lost);
  append_figure(out, line.cash);
  append_figure(out, line.rank);
  out += "\r\n";
  return out;
}

bool parse_ledger_line(std::string_view text, LedgerLine* line, std::string* error) {
  // Everything is read into a local, so *line is unchanged when any check fails.
  LedgerLine read;
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    *error = "the line has 1 field, not 10";
    return false;
  }
  if (!read_field(text.substr(0, comma), "week", &read.week, error)) return false;
  std::string_view rest;
  if (!read_quoted(text.substr(comma + 1), &read.name, &rest)) {
    *error = "the name is not one field in double quotes";
    return false;
  }
  if (read.name.starts_with('\'')) read.name.erase(0, 1);
  if (!rest.empty() && rest[0] != ',') {
    *error = "the name's closing quote is not followed by a comma";
    return false;
  }
  const std::vector<std::string_view> figures =
      rest.empty() ? std::vector<std::string_view>{} : split_plain(rest.substr(1));
  // This check must come before the indexing below. A line that ends at the name gets here with no
  // figures and is reported as 2 fields.
  if (figures.size() + 2 != kFields) {
    *error = "the line has " + std::to_string(figures.size() + 2) + " fields, not 10";
    return false;
  }
  if (!read_field(figures[0], "picked count", &read.picked, error) ||
      !read_field(figures[1], "correct count", &read.correct, error) ||
      !read_field(figures[2], "bonus", &read.bonus, error) ||
      !read_field(figures[3], "points", &read.points, error) ||
      !read_field(figures[4], "money won", &read.won, error) ||
      !read_field(figures[5], "money lost", &read.lost, error) ||
      !read_field(figures[6], "cash", &read.cash, error) ||
      !read_field(figures[7], "rank", &read.rank, error)) {
    return false;
  }
  if (read.picked < 0 || read.picked > kLedgerMostGames) {
    *error = "the picked count " + std::to_string(read.picked) + " is not 0 to 14";
    return false;
  }
  // picked is already known to be 0 to 14 here, so it can serve as the upper limit: 13 correct of
  // 12 picked is refused.
  if (read.correct < 0 || read.correct > read.picked) {
    *error = "the correct count " + std::to_string(read.correct) + " is not 0 to the " +
             std::to_string(read.picked) + " picked";
    return false;
  }
  if (read.bonus < 0) {
    *error = "the bonus " + std::to_string(read.bonus) + " is below 0";
    return false;
  }
  if (read.rank < 1) {
    *error = "the rank " + std::to_string(read.rank) + " is below 1";
    return false;
  }
  *line = std::move(read);
  return true;
}

bool parse_ledger(std::string_view bytes, std::vector<LedgerWeek>* weeks, std::string* error) {
  weeks->clear();
  int line_number = 1;  // the physical line the record starts on
  std::size_t at = 0;
  bool header = true;
  while (at < bytes.size()) {
    // One record: up to a LF outside quotes (a CR before it dropped).
    const int first_line = line_number;
    bool quoted = false;
    std::size_t end = at;
    while (end < bytes.size() && (quoted || bytes[end] != '\n')) {
      // A doubled quote flips the state twice and leaves it unchanged, so a comma or line feed
      // after it is still inside the name.
      if (bytes[end] == '"') quoted = !quoted;
      // A line feed inside a name does not end the record but does count as a line, so later
      // errors still give the right line number.
      if (bytes[end] == '\n') ++line_number;
      ++end;
    }
    const auto fail = [&](const std::string& what) {
      *error = std::string(kLedgerFile) + " line " + std::to_string(first_line) + ": " + what;
      weeks->clear();
      return false;
    };
    // The scan can stop inside quotes only by running out of bytes.
    if (quoted) return fail("a name's double quote is not closed before the end of the file");
    std::string_view text = bytes.substr(at, end - at);
    if (text.ends_with('\r')) text.remove_suffix(1);
    // The last record may lack its line feed; at then stops at the end of the bytes.
    at = end < bytes.size() ? end + 1 : end;
    ++line_number;
    if (header) {
      if (text != kLedgerHeader) {
        return fail("the first line is not the header \"" + std::string(kLedgerHeader) + "\"");
      }
      header = false;
      continue;
    }
    LedgerLine line;
    std::string why;
    // A blank line is not skipped: it has no comma, so it fails the whole read.
    if (!parse_ledger_line(text, &line, &why)) return fail(why);
    // Only neighbouring lines of one week are joined: weeks 1, 1, 2, 1 make three groups.
    if (weeks->empty() || weeks->back().week != line.week) weeks->push_back({line.week, {}});
    weeks->back().lines.push_back(std::move(line));
  }
  // Empty bytes also end here, with no weeks and no complaint about the header.
  return true;
}

}  // namespace pool::week_files
