#pragma once
// Number and text helpers of the door services.

#include <cstdint>
#include <string>
#include <string_view>

namespace pool::door {

// The number formed by the digits of text (of its first 128 characters);
// every other character, a minus sign included, is ignored. No digits: 0.
// The value wraps as a 32-bit (or 16-bit) signed integer would.
std::int32_t digits_value(std::string_view text);
std::int16_t digits_value16(std::string_view text);

// Decimal, no leading blanks or zeros, at most 8 characters (a longer
// result keeps its first 8).
std::string int_text(std::int16_t value);
std::string long_text(std::int32_t value);

// a to z become A to Z; nothing else changes.
void upcase(std::string& text);
// A to Z become a to z; nothing else changes.
std::string lower(std::string_view text);
// Replaces every occurrence of what, left to right; the scan goes on after
// each replacement, so a replacement is never scanned again.
void replace_all(std::string& text, std::string_view what, std::string_view with);
// Removes leading blanks and control characters.
void strip_leading(std::string& text);

}  // namespace pool::door
