// The name cleaner: a cleaned name is left as it is when cleaned again,
// keeps no blank at either end, only loses characters, and is shown as the
// characters it is: the display expands nothing in it, nor in it and any
// text shown after it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "services/colour_codes.h"
#include "session/player_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pool::fuzz::require;
  using pool::fuzz::require_equal;
  using pool::services::expand_display_string;
  using pool::session::plain_player_name;
  const std::string_view board_name = pool::fuzz::as_text(data, size);
  const std::string once = plain_player_name(board_name);
  require_equal(plain_player_name(once), once, "cleaning a clean name changes nothing");
  require(once.size() <= board_name.size(), "cleaning only takes out");
  require(once.empty() || (once.front() != ' ' && once.back() != ' '), "no blank at either end");

  FuzzedDataProvider provider(data, size);
  const std::string name = plain_player_name(provider.ConsumeRandomLengthString(60));
  const std::string after = provider.ConsumeRandomLengthString(100);
  require_equal(expand_display_string(name, false), name, "a clean name shows as it is");
  require_equal(expand_display_string(name + after, false).substr(0, name.size()), name,
                "the text after a clean name cannot complete a code in it");
  return 0;
}
