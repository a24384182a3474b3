#pragma once
// What a harness asserts about the code under test, beyond "does not
// crash": a property that fails prints what was expected and aborts, so
// libFuzzer keeps the input that made it fail.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pool::fuzz {

// The bytes as C escapes, for the report of a failed property.
inline std::string escaped(std::string_view bytes) {
  std::string out;
  char hex[5];
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      out.push_back(static_cast<char>(c));
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}

// As require, with the two values that should have been equal.
inline void require_equal(std::string_view got, std::string_view expected, const char* property) {
  if (got == expected) return;
  std::fprintf(stderr, "property failed: %s\n  got      \"%s\"\n  expected \"%s\"\n", property,
               escaped(got).c_str(), escaped(expected).c_str());
  std::abort();
}

inline std::string_view as_text(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pool::fuzz
