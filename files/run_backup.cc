/*
 * Turns a set of replaced files into one text that ends in a hash, and reads it back.
 * format_backup is built from format_backup_heading and append_backup_check, which a caller can
 * also use itself in the order heading, kept bytes, check. parse_backup starts from the end: it
 * takes the check line by its fixed length, verifies the hash of everything before it, and only
 * then reads the names and lengths and cuts out the bytes.
 */
#include "files/run_backup.h"

#include <charconv>
#include <cstdio>

namespace pool::files {

namespace {

constexpr std::string_view kHeading = "POOLDOOR UNDO 1";
constexpr std::string_view kCheck = "CHECK ";
constexpr std::size_t kMaxFiles = 10000;

std::string hex(std::uint64_t value) {
  // Sixteen digits and the closing zero byte.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Exactly as written: 16 lower-case hex digits, a length without a leading
// zero, so that a backup that reads is the one bytes of its content.
bool parse_hex(std::string_view text, std::uint64_t* value) {
  if (text.size() != 16) return false;
  for (char c : text) {
    // from_chars alone would also take upper-case digits, which would give one hash several
    // spellings.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

bool parse_length(std::string_view text, std::size_t* value) {
  // "0" passes and "07" does not.
  if (text.empty() || text.size() > 12 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// Reads the line at *at (without its LF) and moves past it.
bool next_line(std::string_view bytes, std::size_t* at, std::string_view* line) {
  const std::size_t end = bytes.find('\n', *at);
  // A line without its LF is refused, not taken as the rest of the text.
  if (end == std::string_view::npos) return false;
  *line = bytes.substr(*at, end - *at);
  *at = end + 1;
  return true;
}

Status fail(std::string message) { return Status::error(std::move(message)); }

// One file's line: NAME TAB BEFORE TAB AFTER.
bool parse_file_line(std::string_view line, BackedUpFile* file, std::size_t* kept) {
  const std::size_t tab1 = line.find('\t');
  // Without a first tab, tab2 becomes npos too, so one test covers either tab missing.
  const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos || tab1 == 0) return false;
  file->name = std::string(line.substr(0, tab1));
  const std::string_view before = line.substr(tab1 + 1, tab2 - tab1 - 1);
  const std::string_view after = line.substr(tab2 + 1);
  *kept = 0;
  if (before != "-" && !parse_length(before, kept)) return false;
  // The empty string marks a file that existed, so a length of "0" stays distinct from "-";
  // parse_backup puts the bytes in once it has read all the lines.
  if (before != "-") file->before = std::string();
  if (after == "-") return true;
  std::uint64_t hash = 0;
  // A third tab on the line ends up in AFTER and is refused here, as it is no hex digit.
  if (!parse_hex(after, &hash)) return false;
  file->after_hash = hash;
  return true;
}

}  // namespace

std::uint64_t content_hash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  // Taken as unsigned, so that a byte above 127 is not sign-extended into the high bits of the
  // hash.
  for (unsigned char c : bytes) {
    // The exclusive-or comes before the multiplication; the other order gives other hashes, and
    // backups already written would fail their check.
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string format_backup_heading(std::string_view label, const std::vector<BackupEntry>& files) {
  std::string text(kHeading);
  text += "\n" + std::string(label) + "\n" + std::to_string(files.size()) + "\n";
  for (const BackupEntry& file : files) {
    text += file.name + "\t" + (file.before_size ? std::to_string(*file.before_size) : "-") + "\t" +
            (file.after_hash ? hex(*file.after_hash) : "-") + "\n";
  }
  return text;
}

void append_backup_check(std::string* text) {
  // Covers all the text so far, so this must be the last step, after the kept bytes have been
  // appended.
  const std::uint64_t check = content_hash(*text);
  *text += std::string(kCheck) + hex(check) + "\n";
}

std::string format_backup(const RunBackup& backup) {
  std::vector<BackupEntry> entries;
  for (const BackedUpFile& file : backup.files) {
    // An empty file has a size of 0 here and is written "0"; a file that did not exist is written
    // "-".
    entries.push_back({file.name,
                       file.before ? std::optional<std::size_t>(file.before->size()) : std::nullopt,
                       file.after_hash});
  }
  std::string text = format_backup_heading(backup.label, entries);
  for (const BackedUpFile& file : backup.files) {
    if (file.before) text += *file.before;
  }
  append_backup_check(&text);
  return text;
}

Status parse_backup(std::string_view bytes, RunBackup* backup) {
  *backup = RunBackup();
  // The check line, of a fixed length, is the last; everything before it is
  // what it checks. The kept bytes before it need not end a line (a record
  // file's do not).
  constexpr std::size_t kCheckLine = kCheck.size() + 16 + 1;
  // kCheckLine is 23: six characters of "CHECK ", 16 digits and the LF.
  if (bytes.size() < kCheckLine || bytes.back() != '\n') {
    return fail("cut short: no check line");
  }
  const std::size_t body_size = bytes.size() - kCheckLine;
  const std::string_view check_line = bytes.substr(body_size, bytes.size() - body_size - 1);
  std::uint64_t check = 0;
  if (!check_line.starts_with(kCheck) || !parse_hex(check_line.substr(kCheck.size()), &check)) {
    return fail("cut short: no check line");
  }
  const std::string_view body = bytes.substr(0, body_size);
  if (content_hash(body) != check) return fail("damaged: its check does not match");

  std::size_t at = 0;
  std::string_view line;
  if (!next_line(body, &at, &line) || line != kHeading) {
    return fail("line 1: not a backup of this door's format 1");
  }
  if (!next_line(body, &at, &line)) return fail("line 2: missing");
  backup->label = std::string(line);
  std::size_t count = 0;
  // The count is limited before it sizes the vector below.
  if (!next_line(body, &at, &line) || !parse_length(line, &count) || count > kMaxFiles) {
    return fail("line 3: not a count of files");
  }
  std::vector<std::size_t> kept(count);
  for (std::size_t i = 0; i < count; ++i) {
    BackedUpFile file;
    if (!next_line(body, &at, &line) || !parse_file_line(line, &file, &kept[i])) {
      return fail("line " + std::to_string(4 + i) + ": not NAME, length and hash");
    }
    backup->files.push_back(std::move(file));
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!backup->files[i].before) continue;
    // at does not pass body.size(), so this subtraction cannot wrap.
    if (kept[i] > body.size() - at) return fail("cut short in " + backup->files[i].name);
    backup->files[i].before = std::string(body.substr(at, kept[i]));
    at += kept[i];
  }
  // The lengths must account for the body to its last byte.
  if (at != body.size()) return fail("bytes after the last file");
  return {};
}

std::string backup_file_name(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "undo%04d.vpm", number);
  return name;
}

int backup_number(std::string_view name) {
  if (name.size() != 12 || !name.starts_with("undo") || !name.ends_with(".vpm")) return 0;
  int number = 0;
  const std::string_view digits = name.substr(4, 4);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + 4, number);
  // from_chars stops at the first character that is no digit, so "00a7" ends early and gives 0.
  if (error != std::errc() || end != digits.data() + 4) return 0;
  return number;
}

}  // namespace pool::files
