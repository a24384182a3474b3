#include "services/text_ops.h"

#include <cstddef>

namespace pool::door {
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

void upcase(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void strip_leading(std::string& text) {
  std::size_t keep_from = 0;
  while (keep_from < text.size() && static_cast<unsigned char>(text[keep_from]) <= ' ') {
    ++keep_from;
  }
  text.erase(0, keep_from);
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void replace_all(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace pool::door
