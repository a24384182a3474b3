#pragma once
// Display strings: "@X" colour codes and "$RED$"-style macros.

#include <string>
#include <string_view>

namespace pool::services {

inline constexpr std::size_t kDisplayStringLimit = 240;

// Expands a display string: cuts it to 240 characters, then replaces the
// colour macros and "@X" codes by ANSI sequences (graphics) or by nothing
// (no graphics). A code with digits that are not 0-9 or A-F is removed.
// Every code sends both of its colours ("@X07" is ESC[0;37;40m, never a
// bare reset to the terminal's defaults); "$GRAY$" and "$DEFAULT$" give grey
// on black. Other text is kept byte for byte.
std::string expand_display_string(std::string_view text, bool graphics);

// The sequence for one "@X" code given its two digits; empty when either
// digit is not valid hexadecimal (upper case only).
std::string colour_code_sequence(char background, char foreground);

}  // namespace pool::services
