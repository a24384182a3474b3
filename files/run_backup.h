#pragma once
// What the weekly run, the season reset and the season's end keep of the
// files they replace, so that the sysop can put the last one back
// (`poolsetup undo`), and the run log where each of them leaves one line.
//
// A backup is one file of the door directory, "undoNNNN.vpm" (NNNN counts
// up), written in the same commit as the change it keeps: for each file the
// change wrote or removed, its bytes before the change (or that it did not
// exist) and a hash of its bytes after it (or that it is gone), so that an
// undo can tell whether anything changed it since. Its text:
//
//   POOLDOOR UNDO 1                 heading and format version
//   LABEL                           the run log line of the change
//   COUNT                           how many files follow
//   NAME<TAB>BEFORE<TAB>AFTER       COUNT lines: BEFORE is the length of the
//                                   kept bytes or "-" (no such file), AFTER
//                                   the hash in hex or "-" (removed)
//   the kept bytes of each file, in the order of the lines, one after another
//   CHECK <hash of everything above>
//
// Lines end in LF; the kept bytes are copied as they were. A backup whose
// check or counts do not hold is refused whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"

namespace pool::files {

inline constexpr const char* kRunLogFile = "runs.log";

struct BackedUpFile {
  std::string name;
  std::optional<std::string> before;        // nothing: the change made it
  std::optional<std::uint64_t> after_hash;  // nothing: the change removed it
};

struct RunBackup {
  std::string label;
  std::vector<BackedUpFile> files;
};

// A 64-bit FNV-1a hash: a check against damage, not a signature.
std::uint64_t content_hash(std::string_view bytes);

std::string format_backup(const RunBackup& backup);

// The same text made in pieces, so that the kept bytes can be read straight
// into it (a large pool.vpm is then held once, not twice): the heading and
// the file lines, then each kept file's bytes appended in the order of the
// lines, then the check line.
struct BackupEntry {
  std::string name;
  std::optional<std::size_t> before_size;   // nothing: no such file before
  std::optional<std::uint64_t> after_hash;  // nothing: removed
};
std::string format_backup_heading(std::string_view label, const std::vector<BackupEntry>& files);
void append_backup_check(std::string* text);
// An error (what is wrong, with the line where there is one) when bytes
// are no whole backup.
Status parse_backup(std::string_view bytes, RunBackup* backup);

// "undo0007.vpm" for 7; the number of such a name, or 0 for any other.
std::string backup_file_name(int number);
int backup_number(std::string_view name);

}  // namespace pool::files
