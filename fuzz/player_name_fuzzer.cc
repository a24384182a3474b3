// The name cleaner: a cleaned name is left as it is when cleaned again,
// keeps no blank at either end, and only loses characters.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "session/player_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pool::door::session::plain_player_name;
  const std::string_view board_name = pool::fuzz::as_text(data, size);
  const std::string once = plain_player_name(board_name);
  pool::fuzz::require_equal(plain_player_name(once), once, "cleaning a clean name changes nothing");
  pool::fuzz::require(once.size() <= board_name.size(), "cleaning only takes out");
  pool::fuzz::require(once.empty() || (once.front() != ' ' && once.back() != ' '),
                      "no blank at either end");
  return 0;
}
