// The board's drop files: every reader over the same bytes. Whatever they
// hold, a caller that is read keeps the bounds the door relies on.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "services/drop_file.h"

namespace {

using pool::door::CallerInfo;
using pool::door::NamePreference;
using pool::fuzz::require;

void require_sane(const std::optional<CallerInfo>& info) {
  if (!info) return;
  require(!info->name.empty(), "a caller has a name");
  require(info->name.size() <= 30, "a name is at most 30 characters");
  require(info->name.back() != ' ', "a name has no trailing blank");
  require(info->security >= 0 && info->security <= 255, "security is 0..255");
  require(info->minutes_left >= 0 && info->minutes_left <= 1440, "minutes are 0..1440");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  std::string error;
  for (NamePreference pref : {NamePreference::real, NamePreference::alias}) {
    require_sane(pool::door::parse_door32_sys(bytes, pref, &error));
    require_sane(pool::door::parse_door_sys(bytes, pref, &error));
  }
  require_sane(pool::door::parse_pcboard_sys(bytes, &error));
  require_sane(pool::door::parse_dorinfo_def(bytes, 1 + static_cast<int>(size % 9), &error));
  return 0;
}
