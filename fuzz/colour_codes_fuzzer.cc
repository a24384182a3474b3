// The display-string expander. Without graphics it only takes codes and
// macros out of the first 240 characters; with graphics it never fails.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "services/colour_codes.h"

namespace {

// true when every character of part appears in whole, in order.
bool is_subsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pool::services::expand_display_string;
  using pool::services::kDisplayStringLimit;
  const std::string_view text = pool::fuzz::as_text(data, size);
  const std::string cut(text.substr(0, kDisplayStringLimit));
  const std::string plain = expand_display_string(text, false);
  pool::fuzz::require(is_subsequence(plain, cut),
                      "without graphics, only codes and macros are taken out");
  expand_display_string(text, true);
  return 0;
}
