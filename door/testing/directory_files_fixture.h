#pragma once
// The files of the current directory as name and bytes, for tests that
// compare what a run left behind with what it should have left: taken,
// put back, and compared but for the clock.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "files/derived_files.h"
#include "files/door_files.h"
#include "files/run_backup.h"
#include "testing/door_fixture.h"

namespace pool::door::testing {

using Files = std::map<std::string, std::string>;

// The run log's lines and a backup's label begin with the date and time of
// the change ("2027-01-03 21:46"), and a backup's check covers its label:
// set aside too.
inline std::string without_change_stamps(const std::string& name, std::string bytes) {
  const bool backup = files::backup_number(name) > 0;
  if (name != files::kRunLogFile && !backup) return bytes;
  constexpr std::size_t kStampChars = 16;
  std::size_t at = backup ? bytes.find('\n') : 0;
  if (backup && at != std::string::npos) ++at;
  while (at != std::string::npos && at + kStampChars <= bytes.size()) {
    bytes.replace(at, kStampChars, "(clock)");
    if (backup) break;
    at = bytes.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (backup) {
    const std::size_t check = bytes.rfind("CHECK ");
    if (check != std::string::npos) bytes.replace(check, std::string::npos, "CHECK (clock)\n");
  }
  return bytes;
}

// The configuration's line 23 (the visit's date and hour) and maint.vpm's
// date depend on when the door ran, not on what it did: they are set
// aside so runs minutes apart compare byte for byte.
inline std::string backup_without_the_clock(const std::string& bytes);

inline std::string without_the_clock(const std::string& name, std::string bytes) {
  if (files::backup_number(name) > 0) return backup_without_the_clock(bytes);
  bytes = without_change_stamps(name, std::move(bytes));
  const auto line_start = [&bytes](int line) {
    std::size_t at = 0;
    for (int n = 1; n < line && at != std::string::npos; ++n) {
      at = bytes.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    return at;
  };
  const int line = name == "pool.cnf" ? 23 : name == "maint.vpm" ? 1 : 0;
  if (line == 0) return bytes;
  const std::size_t from = line_start(line);
  if (from == std::string::npos || from >= bytes.size()) return bytes;
  const std::size_t to = bytes.find('\r', from);
  if (to == std::string::npos) return bytes;
  return bytes.replace(from, to - from, "(clock)");
}

// A backup keeps the bytes of pool.cnf and maint.vpm before the run and a
// hash of them after it, clock and all: a run an hour later keeps another
// line 23 and hashes another. Its label's stamp, the kept files' clocks,
// those two hashes and the check that covers them are set aside.
inline std::string backup_without_the_clock(const std::string& bytes) {
  files::RunBackup backup;
  if (!files::parse_backup(bytes, &backup).ok())
    return without_change_stamps("undo0001.vpm", bytes);
  std::string out = without_change_stamps(files::kRunLogFile, backup.label) + "\n";
  for (const files::BackedUpFile& file : backup.files) {
    const bool clocked = file.name == "pool.cnf" || file.name == "maint.vpm";
    out += file.name + "\t" + (file.before ? without_the_clock(file.name, *file.before) : "-") +
           "\t" +
           (!file.after_hash ? "-"
            : clocked        ? "(clock)"
                             : std::to_string(*file.after_hash)) +
           "\n";
  }
  return out;
}

// Every regular file of the directory but the lock file, the logs ("$"
// names), the derived files (files/derived_files.h) and those of left_out.
inline Files directory_files(const std::set<std::string>& left_out) {
  Files files;
  for (const std::string& name : pool::testing::directory_entries()) {
    if (name == files::kLockFile || name[0] == '$' || left_out.contains(name) ||
        name == files::kPlayerIndexFile || name == files::kPlayerStampFile ||
        !std::filesystem::is_regular_file(name)) {
      continue;
    }
    files[name] = pool::testing::read_file(name);
  }
  return files;
}

// Equal but for the clock (see without_the_clock).
inline bool same(const Files& a, const Files& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, bytes] : a) {
    const auto other = b.find(name);
    if (other == b.end() ||
        without_the_clock(name, bytes) != without_the_clock(name, other->second)) {
      return false;
    }
  }
  return true;
}

// Removes every regular file of the directory but the lock file and those
// of kept, then writes files.
inline void lay_down_files(const Files& files, const std::set<std::string>& kept) {
  for (const std::string& name : pool::testing::directory_entries()) {
    if (name != files::kLockFile && !kept.contains(name) &&
        std::filesystem::is_regular_file(name)) {
      std::filesystem::remove(name);
    }
  }
  for (const auto& [name, bytes] : files) pool::testing::write_file(name, bytes);
}

}  // namespace pool::door::testing
