#pragma once
// The journal of a staged commit, pool.jnl: the files a decided group puts
// in place and removes, as text the next start reads back. Anyone who can
// write into the door's directory can write this file, so the door obeys it
// only when all of it holds:
//
//   POOLDOOR COMMIT
//   VERSION 2
//   P NAME           NAME.cmt is renamed over NAME (any number of lines)
//   R NAME           NAME is removed
//   T SIZE NAME      NAME is cut back to SIZE bytes: an append that had not
//                    ended when the door was killed is taken back
//   CRC-32 xxxxxxxx  of every byte above this line, eight lower-case digits
//
// and every NAME is one the door's commits write: a file of the door's
// directory itself (no '/', not "." or "..", not the journal, the lock
// file, a log or a ".cmt" file), or exactly one of the paths the caller
// allows (the configuration and the bulletins it names).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"

namespace pool::files {

inline constexpr const char* kJournalFile = "pool.jnl";
inline constexpr const char* kCommitSuffix = ".cmt";
inline constexpr int kJournalVersion = 2;

// A file cut back to the size it had before an append.
struct CutBack {
  std::string name;
  std::int64_t size = 0;

  bool operator==(const CutBack&) const = default;
};

struct Journal {
  std::vector<std::string> put;     // NAME.cmt renamed over NAME
  std::vector<std::string> remove;  // NAME removed
  std::vector<CutBack> cut{};       // NAME cut back to SIZE

  bool operator==(const Journal&) const = default;
};

// CRC-32 (the polynomial of zip and PNG) of bytes.
std::uint32_t crc32_of(std::string_view bytes);

std::string format_journal(const Journal& journal);

// true when a journal may name name: a file of the door's directory, or
// one of allowed exactly.
bool journal_may_name(std::string_view name, const std::vector<std::string>& allowed);

// The journal text holds, or the error saying what is wrong with it (a
// sentence that begins with the journal's name).
Result<Journal> parse_journal(std::string_view text, const std::vector<std::string>& allowed);

}  // namespace pool::files
