#pragma once
// The pick that follows a pick when the caller types a game's letter on the
// pick sheet.

#include <string>
#include <string_view>

namespace pool::picking {

// " " -> "H" -> "V" -> "T" -> "H"; any other value comes back unchanged.
std::string cycle_pick(std::string_view pick);

}  // namespace pool::picking
