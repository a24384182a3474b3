#pragma once
// Whether a text is a plain decimal number as the door's files write one.

#include <algorithm>
#include <string_view>

namespace pool::files {

// One or more of 0 to 9 and nothing else (no sign, no blank).
inline bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace pool::files
