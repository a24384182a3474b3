// Readers of the board's drop files.
//
// Rules shared by every reader:
// - Text files end lines with CR LF or LF (mixed too); a Ctrl-Z ends the text.
//   A missing line reads as empty.
// - Numbers are the whole field (blanks around it allowed), an optional sign
//   and decimal digits. Huge values saturate instead of overflowing.
// - The name, security level and minutes left are required: when one is
//   missing or not a number the file does not parse, so read_drop_file goes on
//   to the next kind rather than guess a caller's rights. The other fields
//   (node, page length, graphics, emulation) fall back to their defaults.
// - Security is clamped to 0..255 and minutes left to 0..1440. A node outside
//   0..65535 becomes 1; a page length outside 0..255 becomes 23.
// - Names lose trailing blanks (and NUL padding) and are cut to 30 characters.
//   A name holding other control characters is rejected: it is not a name.
// - Password fields are never read. Error texts name the file kind and line,
//   never a field's contents.
//
// PCBOARD.SYS holds no security level (the board keeps it in its user file),
// so a caller read from it has security 0.

#include "services/drop_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/file_system.h"
#include "files/letter_case.h"
#include "files/trim.h"
#include "files/unique_fd.h"

namespace pool::services {
namespace {

constexpr std::size_t kMaxNameLength = 30;
constexpr int kMaxMinutes = 1440;
constexpr int kDefaultPageLength = 23;
// No drop file is anywhere near this long; the cap keeps a stray huge file
// (or a device node) from being read whole.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

files::Status fail(std::string text) { return files::Status::error(std::move(text)); }

// Lines of a text file, without their CR LF or LF.
class Lines {
 public:
  explicit Lines(std::string_view bytes) {
    if (auto eof = bytes.find('\x1a'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    while (!bytes.empty()) {
      std::size_t end = bytes.find('\n');
      std::string_view line = bytes.substr(0, end);
      while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      if (end == std::string_view::npos) break;
      bytes.remove_prefix(end + 1);
    }
  }
  // Line n, counted from 1; empty when the file is shorter.
  std::string_view operator[](std::size_t n) const {
    return n >= 1 && n <= lines_.size() ? lines_[n - 1] : std::string_view();
  }
  bool empty() const { return lines_.empty(); }

 private:
  std::vector<std::string_view> lines_;
};

// The field as a whole number; nothing when it is not one. Saturates at
// +/- 10^12, far beyond any sane value, so clamping later stays correct.
std::optional<std::int64_t> number(std::string_view field) {
  constexpr std::int64_t kLimit = 1'000'000'000'000;
  field = files::trim_blanks(field);
  bool negative = false;
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  if (field.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(kLimit, value * 10 + (c - '0'));
  }
  return negative ? -value : value;
}

int clamp_int(std::int64_t value, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

int sane_node(std::optional<std::int64_t> value) {
  return value && *value >= 0 && *value <= 65535 ? static_cast<int>(*value) : 1;
}

int sane_page_length(std::optional<std::int64_t> value) {
  return value && *value >= 0 && *value <= 255 ? static_cast<int>(*value) : kDefaultPageLength;
}

bool is_control(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// The name as the door keeps it: trailing blanks and NULs removed, cut to 30
// characters. Nothing when it holds a control character (garbage, not a name).
std::optional<std::string> clean_name(std::string_view raw) {
  auto drop_trailing = [](std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\0')) {
      text.remove_suffix(1);
    }
    return text;
  };
  std::string_view name = drop_trailing(raw);
  if (std::any_of(name.begin(), name.end(), is_control)) return std::nullopt;
  return std::string(drop_trailing(name.substr(0, kMaxNameLength)));
}

// Picks the preferred of the real name and the alias, falling back to the
// other when the preferred one is empty. Sets *what when neither is usable.
std::optional<std::string> choose_name(std::string_view real, std::string_view alias,
                                       NamePreference pref, std::string* what) {
  std::optional<std::string> real_name = clean_name(real);
  std::optional<std::string> alias_name = clean_name(alias);
  const std::optional<std::string>& first = pref == NamePreference::alias ? alias_name : real_name;
  const std::optional<std::string>& second = pref == NamePreference::alias ? real_name : alias_name;
  if (first && !first->empty()) return first;
  if (second && !second->empty()) return second;
  *what = (real_name && alias_name) ? "no caller name"
                                    : "caller name holds control characters (expected a name)";
  return std::nullopt;
}

// DOOR.SYS line 1: "COMn:" with n one or more digits ("COM0:" is local).
bool looks_like_com_port(std::string_view field) {
  field = files::trim_blanks(field);
  if (field.size() < 5 || field.back() != ':') return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (upper(field[0]) != 'C' || upper(field[1]) != 'O' || upper(field[2]) != 'M') return false;
  std::string_view digits = field.substr(3, field.size() - 4);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Blank-padded text field of a binary record.
std::string_view field_at(std::string_view bytes, std::size_t offset, std::size_t size) {
  return bytes.substr(offset, size);
}

std::int16_t int16_le_at(std::string_view bytes, std::size_t offset) {
  auto lo = static_cast<unsigned char>(bytes[offset]);
  auto hi = static_cast<unsigned char>(bytes[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace

files::Result<CallerInfo> parse_door32_sys(std::string_view bytes, NamePreference pref) {
  const Lines lines(bytes);
  if (lines.empty()) return fail("DOOR32.SYS line 1: the file is empty");
  CallerInfo info;

  std::optional<std::int64_t> comm_type = number(lines[1]);
  if (!comm_type || *comm_type < 0 || *comm_type > 99) {
    return fail("DOOR32.SYS line 1: not a comm type (0 local, 1 serial, 2 telnet)");
  }
  info.comm_type = static_cast<int>(*comm_type);

  std::optional<std::int64_t> handle = number(lines[2]);
  if (!handle || *handle > INT32_MAX)
    return fail("DOOR32.SYS line 2: not a comm handle (a number)");
  info.comm_handle = *handle < 0 ? -1 : static_cast<int>(*handle);

  std::string what;
  std::optional<std::string> name = choose_name(lines[6], lines[7], pref, &what);
  if (!name) return fail("DOOR32.SYS lines 6 and 7: " + what);
  info.name = std::move(*name);

  std::optional<std::int64_t> security = number(lines[8]);
  if (!security) return fail("DOOR32.SYS line 8: security level is not a number (0 to 255)");
  info.security = clamp_int(*security, 0, 255);

  // Line 9 should hold minutes, but one board writes seconds (60 x minutes).
  // Seconds are assumed when the value is more than a day's minutes (1440),
  // or when line 4 names that board (WWIV) and the value is a positive
  // multiple of 60. A minutes value from WWIV that happens to be a multiple
  // of 60 is then read short; any other seconds value of 1440 or less from
  // another board cannot be told from minutes and is taken as minutes.
  std::optional<std::int64_t> time_left = number(lines[9]);
  if (!time_left) return fail("DOOR32.SYS line 9: time left is not a number (the minutes left)");
  std::int64_t minutes = *time_left;
  const bool wwiv = files::lower(files::trim_blanks(lines[4])).starts_with("wwiv");
  // Kept only when it is text: it decides how a socket is spoken.
  if (std::optional<std::string> board = clean_name(files::trim_blanks(lines[4])))
    info.board = *board;
  if (minutes > kMaxMinutes || (wwiv && minutes > 0 && minutes % 60 == 0)) minutes /= 60;
  info.minutes_left = clamp_int(minutes, 0, kMaxMinutes);

  // 1 ANSI, 2 Avatar, 3 RIP, 4 Max graphics: all understand ANSI.
  std::optional<std::int64_t> emulation = number(lines[10]);
  info.graphics = emulation && *emulation >= 1 && *emulation <= 4;
  info.node = sane_node(number(lines[11]));
  return info;
}

files::Result<CallerInfo> parse_door_sys(std::string_view bytes, NamePreference pref) {
  const Lines lines(bytes);
  if (lines.empty()) return fail("DOOR.SYS line 1: the file is empty");
  CallerInfo info;
  // Other programs use the same file name for other layouts.
  if (!looks_like_com_port(lines[1]))
    return fail("DOOR.SYS line 1: not a COM port (COM0: to COMn:)");

  info.node = sane_node(number(lines[4]));

  // Line 36 (the alias) is missing from the short 31-line form.
  std::string what;
  std::optional<std::string> name = choose_name(lines[10], lines[36], pref, &what);
  if (!name) return fail("DOOR.SYS lines 10 and 36: " + what);
  info.name = std::move(*name);

  // Line 14 is the password: never read.
  std::optional<std::int64_t> security = number(lines[15]);
  if (!security) return fail("DOOR.SYS line 15: security level is not a number (0 to 255)");
  info.security = clamp_int(*security, 0, 255);

  // Minutes from line 19 when sane, else the seconds of line 18.
  std::optional<std::int64_t> minutes = number(lines[19]);
  std::optional<std::int64_t> seconds = number(lines[18]);
  if (minutes && *minutes >= 0 && *minutes <= kMaxMinutes) {
    info.minutes_left = static_cast<int>(*minutes);
  } else if (seconds) {
    info.minutes_left = clamp_int(*seconds / 60, 0, kMaxMinutes);
  } else if (minutes) {
    info.minutes_left = clamp_int(*minutes, 0, kMaxMinutes);
  } else {
    return fail("DOOR.SYS lines 18 and 19: time left is not a number (seconds, minutes)");
  }

  // "GR" (or anything starting with G) and "RIP" understand ANSI; "NG" and
  // "7E" do not.
  std::string graphics = files::lower(files::trim_blanks(lines[20]));
  info.graphics = graphics.starts_with("g") || graphics.starts_with("rip");
  info.page_length = sane_page_length(number(lines[21]));
  return info;
}

files::Result<CallerInfo> parse_pcboard_sys(std::string_view bytes) {
  constexpr std::size_t kGraphics = 11;
  constexpr std::size_t kFirstName = 25, kFirstNameSize = 15;
  // Offset 40, 12 bytes: the password, never read.
  constexpr std::size_t kFullName = 84, kFullNameSize = 25;
  constexpr std::size_t kMinutesLeft = 109;
  constexpr std::size_t kNode = 111;
  constexpr std::size_t kMinSize = kNode + 1;

  if (bytes.size() < kMinSize) {
    return fail("PCBOARD.SYS: " + std::to_string(bytes.size()) +
                " bytes, shorter than the 112 it needs");
  }
  CallerInfo info;
  // "Y" is ANSI; "N" is none and "7" (7E1) is a plain terminal without colour.
  switch (bytes[kGraphics]) {
    case 'Y':
    case 'y':
      info.graphics = true;
      break;
    case 'N':
    case 'n':
    case '7':
      info.graphics = false;
      break;
    default:
      return fail("PCBOARD.SYS offset 11: graphics flag is not Y, N or 7");
  }

  std::optional<std::string> full = clean_name(field_at(bytes, kFullName, kFullNameSize));
  std::optional<std::string> first = clean_name(field_at(bytes, kFirstName, kFirstNameSize));
  if (full && !full->empty()) {
    info.name = std::move(*full);
  } else if (first && !first->empty()) {
    info.name = std::move(*first);
  } else {
    return fail("PCBOARD.SYS offsets 84 and 25: no usable caller name");
  }

  info.security = 0;  // not in this file
  info.minutes_left = clamp_int(int16_le_at(bytes, kMinutesLeft), 0, kMaxMinutes);

  // Boards write the node as a binary byte or as an ASCII digit. An ASCII
  // digit or blank is taken as text: a board with 32 or 48 to 57 nodes writing
  // binary is far less likely than one writing a digit.
  auto node = static_cast<unsigned char>(bytes[kNode]);
  if (node >= '0' && node <= '9') {
    info.node = node - '0';
  } else if (node == ' ') {
    info.node = 1;
  } else {
    info.node = node;
  }
  return info;
}

files::Result<CallerInfo> parse_dorinfo_def(std::string_view bytes, int node) {
  const Lines lines(bytes);
  if (lines.empty()) {
    return fail("DORINFO.DEF line 1: the file is empty (no caller name on lines 7 and 8)");
  }
  CallerInfo info;
  std::string joined =
      std::string(files::trim_blanks(lines[7])) + " " + std::string(files::trim_blanks(lines[8]));
  std::optional<std::string> name = clean_name(files::trim_blanks(joined));
  if (!name) return fail("DORINFO.DEF lines 7 and 8: caller name holds control characters");
  if (name->empty()) return fail("DORINFO.DEF lines 7 and 8: no caller name");
  info.name = std::move(*name);

  std::optional<std::int64_t> graphics = number(lines[10]);
  info.graphics = graphics && (*graphics == 1 || *graphics == 2);

  std::optional<std::int64_t> security = number(lines[11]);
  if (!security) return fail("DORINFO.DEF line 11: security level is not a number (0 to 255)");
  info.security = clamp_int(*security, 0, 255);

  std::optional<std::int64_t> minutes = number(lines[12]);
  if (!minutes) return fail("DORINFO.DEF line 12: minutes left is not a number");
  info.minutes_left = clamp_int(*minutes, 0, kMaxMinutes);

  info.node = sane_node(node);
  return info;
}

namespace {

namespace fs = std::filesystem;

enum class Kind { door32, door, pcboard, dorinfo };

struct Candidate {
  Kind kind;
  int order;  // DORINFO1 before other DORINFOn
  int node;   // DORINFOn only
  fs::path path;
};

// The node of a DORINFOn.DEF name: 1 to 9 from the digit, and from 10 on for
// the letters A to Z (boards differ here; A as node 10 is the common reading).
std::optional<int> dorinfo_node(const std::string& lower_name) {
  if (lower_name.size() != 12 || !lower_name.starts_with("dorinfo") ||
      !lower_name.ends_with(".def")) {
    return std::nullopt;
  }
  char c = lower_name[7];
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
  return std::nullopt;
}

std::optional<Candidate> classify(const fs::path& path) {
  const std::string name = files::lower(path.filename().string());
  if (name == "door32.sys") return Candidate{Kind::door32, 0, 0, path};
  if (name == "door.sys") return Candidate{Kind::door, 0, 0, path};
  if (name == "pcboard.sys") return Candidate{Kind::pcboard, 0, 0, path};
  if (std::optional<int> node = dorinfo_node(name)) {
    return Candidate{Kind::dorinfo, *node == 1 ? 0 : 1, *node, path};
  }
  return std::nullopt;
}

// The file's first kMaxFileBytes; an error saying why when it is not a
// file that can be read.
files::Status read_bytes(const fs::path& path, std::string* bytes) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return fail("cannot be read (" + ec.message() + ")");
  if (fs::is_directory(status)) return fail("is a directory, not a file");
  if (!fs::is_regular_file(status)) return fail("is not a regular file");
  bytes->clear();
  files::Result<files::UniqueFd> fd = files::posix_file_system().open(path.string(), O_RDONLY);
  const int error = fd.ok() ? files::read_all(fd->get(), bytes, kMaxFileBytes) : fd.error_number();
  if (error != 0) return fail(std::string("cannot be read (") + std::strerror(error) + ")");
  return {};
}

}  // namespace

files::Result<CallerInfo> read_drop_file(const std::string& dir, NamePreference pref) {
  std::vector<Candidate> found;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return fail("cannot read the drop file directory " + dir + ": " + ec.message());
  // Every entry of a drop file's name counts, a directory or an unreadable
  // file too, so that the report can say what is wrong with it.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (std::optional<Candidate> c = classify(it->path())) found.push_back(std::move(*c));
  }
  if (ec) return fail("cannot read the drop file directory " + dir + ": " + ec.message());

  // Kind first, then DORINFO1 before other nodes, then by name so that two
  // spellings of one file are tried in a fixed order.
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.order != b.order) return a.order < b.order;
    return a.path.filename() < b.path.filename();
  });
  const std::string none =
      "no drop file (DOOR32.SYS, DOOR.SYS, PCBOARD.SYS or DORINFO1.DEF) found in " + dir;
  if (found.empty()) return fail(none);

  std::string problems;
  bool any_file = false;
  for (const Candidate& c : found) {
    std::string bytes;
    std::error_code type_ec;
    if (!fs::is_directory(c.path, type_ec)) any_file = true;
    // The caller, or what is wrong with the entry.
    auto read = [&]() -> files::Result<CallerInfo> {
      if (files::Status status = read_bytes(c.path, &bytes); !status.ok()) return status;
      switch (c.kind) {
        case Kind::door32:
          return parse_door32_sys(bytes, pref);
        case Kind::door:
          return parse_door_sys(bytes, pref);
        case Kind::pcboard:
          return parse_pcboard_sys(bytes);
        case Kind::dorinfo:
          break;
      }
      return parse_dorinfo_def(bytes, c.node);
    };
    files::Result<CallerInfo> info = read();
    if (info.ok()) return info;
    problems += "; " + c.path.filename().string() + ": " + info.message();
  }
  if (!any_file) return fail(none + problems);
  return fail("no usable drop file found in " + dir + problems);
}

}  // namespace pool::services
