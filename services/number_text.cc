#include "services/number_text.h"

#include <cstddef>

namespace pool::services {
namespace {

constexpr std::size_t kDigitsScanLimit = 128;
constexpr std::size_t kNumberTextLimit = 8;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Unsigned arithmetic wraps modulo 2^n, which is how the door's 16- and 32-bit
// integers overflow; the caller converts to its signed width.
template <typename Unsigned>
Unsigned accumulate_digits(std::string_view text) {
  Unsigned value = 0;
  for (char c : text.substr(0, kDigitsScanLimit)) {
    if (is_digit(c)) value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(c - '0'));
  }
  return value;
}

std::string cut_number_text(std::string text) {
  if (text.size() > kNumberTextLimit) text.resize(kNumberTextLimit);
  return text;
}

}  // namespace

std::int32_t digits_value(std::string_view text) {
  return static_cast<std::int32_t>(accumulate_digits<std::uint32_t>(text));
}

std::int16_t digits_value16(std::string_view text) {
  return static_cast<std::int16_t>(accumulate_digits<std::uint16_t>(text));
}

std::string int_text(std::int16_t value) { return cut_number_text(std::to_string(value)); }

std::string long_text(std::int32_t value) { return cut_number_text(std::to_string(value)); }

}  // namespace pool::services
