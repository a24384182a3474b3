#pragma once
// Code page 437, the door's own character set, and UTF-8 for callers whose
// terminals want it.

#include <optional>
#include <string>
#include <string_view>

namespace pool::services {

// Appends the code point c in UTF-8.
void append_utf8(std::string& out, char32_t c);

// Every byte as its code page 437 character in UTF-8. Control bytes below
// 32 (ESC, CR, LF, BEL, BS, ...) and DEL stay as they are.
std::string cp437_to_utf8(std::string_view bytes);

// Text for a report on the sysop's console or in a log, every byte shown as
// a character and none as a control: bytes below 32 and DEL, which a
// terminal would obey, become "<1B>"-style hex. With utf8 the bytes from 128
// on become their code page 437 characters in UTF-8; without it they stay,
// but for 128 to 159, which a terminal that is not code page 437 takes as
// controls (0x9B is a CSI), shown as hex too.
std::string console_text(std::string_view text, bool utf8);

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

}  // namespace pool::services
