// The board's drop files: every reader over the same bytes. Whatever they
// hold, a caller that is read keeps the bounds the door relies on; and the
// same bytes in a drop file directory read as the reader of their kind
// reads them.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "services/drop_file.h"

namespace {

using pool::fuzz::require;
using pool::services::CallerInfo;
using pool::services::NamePreference;

void require_sane(const std::optional<CallerInfo>& info) {
  if (!info) return;
  require(!info->name.empty(), "a caller has a name");
  require(info->name.size() <= 30, "a name is at most 30 characters");
  require(info->name.back() != ' ', "a name has no trailing blank");
  require(std::none_of(info->name.begin(), info->name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
          "a name holds no control character");
  require(info->security >= 0 && info->security <= 255, "security is 0..255");
  require(info->minutes_left >= 0 && info->minutes_left <= 1440, "minutes are 0..1440");
}

// The caller a read gave, if any.
std::optional<CallerInfo> caller_of(const pool::files::Result<CallerInfo>& read) {
  return read.ok() ? std::optional<CallerInfo>(*read) : std::nullopt;
}

bool same(const std::optional<CallerInfo>& a, const std::optional<CallerInfo>& b) {
  if (!a || !b) return !a && !b;
  return a->name == b->name && a->security == b->security && a->graphics == b->graphics &&
         a->minutes_left == b->minutes_left && a->node == b->node &&
         a->page_length == b->page_length && a->comm_type == b->comm_type &&
         a->comm_handle == b->comm_handle && a->board == b->board;
}

// A directory of this process's own for the drop file (removed at exit).
const std::string& drop_directory() {
  static const std::string dir = [] {
    char name[] = "/tmp/drop_file_fuzzer.XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    return std::string(name);
  }();
  static const struct Remover {
    ~Remover() { std::remove(dir.c_str()); }
  } remover;
  return dir;
}

void write_file(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::abort();
  }
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  std::optional<CallerInfo> read[4];
  for (NamePreference pref : {NamePreference::real, NamePreference::alias}) {
    read[0] = caller_of(pool::services::parse_door32_sys(bytes, pref));
    read[1] = caller_of(pool::services::parse_door_sys(bytes, pref));
    require_sane(read[0]);
    require_sane(read[1]);
  }
  read[2] = caller_of(pool::services::parse_pcboard_sys(bytes));
  read[3] = caller_of(pool::services::parse_dorinfo_def(bytes, 1));
  require_sane(read[2]);
  require_sane(read[3]);
  require_sane(caller_of(pool::services::parse_dorinfo_def(bytes, static_cast<int>(size % 10))));

  // The same bytes as the one drop file of a directory, its name in the
  // letter case a board might use.
  static const char* const kNames[] = {"door32.sys", "DOOR.SYS", "PCBoard.sys", "DORINFO1.DEF"};
  const std::size_t kind = size % 4;
  const std::string path = drop_directory() + "/" + kNames[kind];
  write_file(path, bytes);
  const pool::files::Result<CallerInfo> from_file =
      pool::services::read_drop_file(drop_directory(), NamePreference::alias);
  std::remove(path.c_str());
  require(same(caller_of(from_file), read[kind]), "a drop file reads as its bytes do");
  require(from_file.ok() || !from_file.message().empty(),
          "a drop file that does not read says why");
  return 0;
}
