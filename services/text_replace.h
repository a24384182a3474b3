#pragma once
// Replacing the macros of a display text (@TIMEUSED@, $RED$ and the like).

#include <string>
#include <string_view>

namespace pool::services {

// Replaces every occurrence of what, left to right; the scan goes on after
// each replacement, so a replacement is never scanned again.
void replace_all(std::string& text, std::string_view what, std::string_view with);

}  // namespace pool::services
