#pragma once
// Numbers as the door reads and writes them in text: the digits of a typed
// or stored line, and the decimal form of a 16- or 32-bit value.

#include <cstdint>
#include <string>
#include <string_view>

namespace pool::services {

// The number formed by the digits of text (of its first 128 characters);
// every other character, a minus sign included, is ignored. No digits: 0.
// The value wraps as a 32-bit (or 16-bit) signed integer would.
std::int32_t digits_value(std::string_view text);
std::int16_t digits_value16(std::string_view text);

// Decimal, no leading blanks or zeros, at most 8 characters (a longer
// result keeps its first 8).
std::string int_text(std::int16_t value);
std::string long_text(std::int32_t value);

}  // namespace pool::services
