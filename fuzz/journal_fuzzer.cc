// pool.jnl, the journal a commit cut short leaves for the next start. The
// door renames and removes what a journal that parses names, so such a
// journal names only files a commit of the door writes: one file of the
// door's own directory (no '/', not "." or "..", no control byte, none of
// the journal, lock, log or ".cmt" files) or one of the allowed paths
// exactly. A journal that parses is written back the same.
//
// An input whose first byte is odd is the journal as it stands; one whose
// first byte is even is the lines after the version line, made a journal
// with its CRC-32 right, so the names themselves are reached.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/commit_journal.h"
#include "fuzz/fuzz_check.h"

namespace {

const std::vector<std::string> kAllowed{"/bbs/gen/scores.txt", "bull/cash.txt",
                                        "../board/winners.txt", "pool.cnf"};

bool door_file(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name[0] == '$') return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || byte < 0x20 || byte == 0x7f) return false;
  }
  if (name == "pool.jnl" || name == "pool.jnl.tmp" || name == "pool.lck") return false;
  return name.size() < 4 || name.compare(name.size() - 4, 4, ".cmt") != 0;
}

bool allowed(const std::string& name) {
  if (door_file(name)) return true;
  for (const std::string& path : kAllowed) {
    if (name == path) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::files;
  if (size == 0) return 0;
  std::string text(pool::fuzz::as_text(data + 1, size - 1));
  if ((data[0] & 1) == 0) {
    text = "POOLDOOR COMMIT\nVERSION 2\n" + text;
    if (!text.empty() && text.back() != '\n') text += '\n';
    char check[9];
    std::snprintf(check, sizeof check, "%08x", crc32_of(text));
    text += std::string("CRC-32 ") + check + "\n";
  }
  const Result<Journal> journal = parse_journal(text, kAllowed);
  if (!journal.ok()) {
    pool::fuzz::require(journal.message().rfind("pool.jnl ", 0) == 0,
                        "a refused journal is named in its fault");
    return 0;
  }
  std::vector<std::string> named = journal->put;
  named.insert(named.end(), journal->remove.begin(), journal->remove.end());
  for (const CutBack& cut : journal->cut) {
    named.push_back(cut.name);
    pool::fuzz::require(cut.size >= 0, "a file is cut back to a size of 0 or more");
  }
  for (const std::string& name : named) {
    if (!allowed(name)) {
      pool::fuzz::require_equal(name, "(a file a commit writes)",
                                "a journal that parses names only files a commit writes");
    }
  }
  const Result<Journal> again = parse_journal(format_journal(*journal), kAllowed);
  pool::fuzz::require(again.ok() && *again == *journal, "a journal written back reads the same");
  return 0;
}
