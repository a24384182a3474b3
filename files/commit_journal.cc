/*
 * Turns a commit's steps into text sealed with a CRC-32 and back again. Reading goes from the
 * outside in: heading, version, final line and checksum must hold before a step is looked at, and
 * then its name must pass journal_may_name. The first failure ends the parse with an error and no
 * partial journal. Because the checksum covers the exact bytes, format_journal and parse_journal
 * must agree on the layout to the byte.
 */
#include "files/commit_journal.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace pool::files {

namespace {

constexpr std::string_view kHeading = "POOLDOOR COMMIT";
constexpr std::string_view kVersionWord = "VERSION ";
constexpr std::string_view kCheckWord = "CRC-32 ";

std::array<std::uint32_t, 256> crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // One step per bit, lowest first: this is the reflected form of the polynomial, which is why
    // the shifts go right.
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::string hex8(std::uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", value);
  return digits;
}

// A name as it can be shown in a report: control bytes as '?'.
std::string shown(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return out;
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A file of the door's own directory that a commit may put in place or
// remove: one name, no control bytes, none of the files the commit itself
// and the logs use.
bool door_directory_file(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || byte < 0x20 || byte == 0x7f) return false;
  }
  // This rules out log names such as "$door.err".
  if (name.front() == '$') return false;
  if (name == kJournalFile || name == "pool.jnl.tmp" || name == "pool.lck") return false;
  return !ends_with(name, kCommitSuffix);
}

}  // namespace

std::uint32_t crc32_of(std::string_view bytes) {
  // Built at the first call and kept, so later calls only look it up.
  static const std::array<std::uint32_t, 256> table = crc_table();
  // Starting from all ones makes leading zero bytes count; from zero they would leave c unchanged.
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char byte : bytes)
    c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string format_journal(const Journal& journal) {
  std::string text = std::string(kHeading) + "\n" + std::string(kVersionWord) +
                     std::to_string(kJournalVersion) + "\n";
  for (const std::string& name : journal.put) text += "P " + name + "\n";
  for (const std::string& name : journal.remove) text += "R " + name + "\n";
  for (const CutBack& cut : journal.cut) {
    text += "T " + std::to_string(cut.size) + " " + cut.name + "\n";
  }
  // The CRC is taken over text as it stands, which includes the last step's line end but not the
  // CRC line itself.
  return text + std::string(kCheckWord) + hex8(crc32_of(text)) + "\n";
}

bool journal_may_name(std::string_view name, const std::vector<std::string>& allowed) {
  if (door_directory_file(name)) return true;
  // Allowed paths match by exact spelling: "./bull/cash.txt" does not match "bull/cash.txt".
  return !name.empty() && std::find(allowed.begin(), allowed.end(), name) != allowed.end();
}

Result<Journal> parse_journal(std::string_view text, const std::vector<std::string>& allowed) {
  const std::string file = kJournalFile;
  auto refuse = [&](const std::string& why) -> Result<Journal> {
    return Status::error(file + " " + why);
  };
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      // An unfinished last line is kept too; the test on text.back() below tells it from a
      // finished one.
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.empty() || lines[0] != kHeading) {
    return refuse("is no journal of this door (its first line is not \"" + std::string(kHeading) +
                  "\")");
  }
  if (lines.size() < 2 || !lines[1].starts_with(kVersionWord)) {
    return refuse("has no version line: an older pooldoor left it, and this one does not read it");
  }
  // The version comes before the checksum, so a journal of another version is reported as that
  // even where its CRC-32 is wrong too.
  if (lines[1] != std::string(kVersionWord) + std::to_string(kJournalVersion)) {
    return refuse("is of version \"" + shown(lines[1].substr(kVersionWord.size())) +
                  "\": this pooldoor reads version " + std::to_string(kJournalVersion) + " only");
  }
  // lines is not empty here, so text is not either and back() is valid.
  if (text.back() != '\n' || !lines.back().starts_with(kCheckWord)) {
    return refuse("is cut short: its last line is not its CRC-32");
  }
  // Everything but the last line and its line end, the same bytes format_journal summed.
  const std::size_t checked = text.size() - lines.back().size() - 1;
  const std::string_view check = lines.back().substr(kCheckWord.size());
  if (check != hex8(crc32_of(text.substr(0, checked)))) {
    return refuse("does not match its CRC-32: it was damaged or changed since the door wrote it");
  }
  Journal journal;
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string number = std::to_string(i + 1);
    if (line.size() < 2 || (line[0] != 'P' && line[0] != 'R' && line[0] != 'T') || line[1] != ' ') {
      return refuse("line " + number + " is no step of a commit: \"" + shown(line) + "\"");
    }
    std::string_view name = line.substr(2);
    std::int64_t size = 0;
    if (line[0] == 'T') {
      // "T SIZE NAME": the size in decimal digits, one blank, the name.
      const std::size_t blank = name.find(' ');
      const std::string_view digits = name.substr(0, blank);
      // Fifteen digits at most, 999999999999999, keep the sum below within std::int64_t.
      if (blank == std::string_view::npos || digits.empty() || digits.size() > 15 ||
          digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return refuse("line " + number + " is no step of a commit: \"" + shown(line) + "\"");
      }
      for (const char digit : digits) size = size * 10 + (digit - '0');
      // Only the first blank separates, so a name may hold blanks itself.
      name = name.substr(blank + 1);
    }
    if (!journal_may_name(name, allowed)) {
      return refuse("line " + number + " names \"" + shown(name) +
                    "\", which no commit of this door writes (only the files of the door's "
                    "directory and the bulletins its configuration names)");
    }
    if (line[0] == 'T') {
      journal.cut.push_back({std::string(name), size});
    } else {
      (line[0] == 'P' ? journal.put : journal.remove).emplace_back(name);
    }
  }
  return journal;
}

}  // namespace pool::files
