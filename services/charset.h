#pragma once
// Code page 437, the door's own character set, and UTF-8 for callers whose
// terminals want it.

#include <optional>
#include <string>
#include <string_view>

namespace pool::door {

// Appends the code point c in UTF-8.
void append_utf8(std::string& out, char32_t c);

// Every byte as its code page 437 character in UTF-8. Control bytes below
// 32 (ESC, CR, LF, BEL, BS, ...) and DEL stay as they are.
std::string cp437_to_utf8(std::string_view bytes);

// Turns UTF-8 key bytes back into code page 437, one byte at a time.
// Characters code page 437 lacks come out as '?'; bytes below 128 at once.
class Utf8KeyDecoder {
 public:
  // Feeds one byte; gives the code page 437 byte once a character is whole.
  std::optional<unsigned char> feed(unsigned char byte);

 private:
  char32_t partial_ = 0;
  int pending_ = 0;
};

}  // namespace pool::door
