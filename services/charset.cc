#include "services/charset.h"

#include <array>
#include <cstddef>

namespace pool::services {
namespace {

// Code page 437, bytes 128 to 255, as Unicode code points.
// clang-format off
constexpr std::array<char32_t, 128> kHighHalf = {
    // 80: accented letters
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 90: accented letters, currency
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // A0: accented letters, punctuation, fractions
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // B0: shades, box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // C0: box drawing
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // D0: box drawing, blocks
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // E0: Greek, mathematics
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // F0: mathematics, degree, square, no-break space
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

unsigned char to_cp437(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return '?';
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Marks a sequence already known to be bad while its remaining bytes are
// taken in; beyond Unicode, so it comes out as '?'.
constexpr char32_t kRefused = 0x110000;

// An overlong form (a character written with more bytes than it needs) shows
// in the first continuation byte: after lead E0 it must be A0 or more, after
// F0 it must be 90 or more. Lead bits 0 with two bytes to come can only mean
// E0 (after a four-byte lead's first continuation the bits are 0x10 or more);
// with three to come, F0.
bool overlong(char32_t lead_bits, int pending, unsigned char first_continuation) {
  if (lead_bits != 0) return false;
  if (pending == 2) return first_continuation < 0xA0;
  if (pending == 3) return first_continuation < 0x90;
  return false;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string cp437_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      out += ch;  // ASCII, and the control bytes the line needs as they are
    } else {
      append_utf8(out, kHighHalf[byte - 0x80]);
    }
  }
  return out;
}

std::string console_text(std::string_view text, bool utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    const bool control = byte < 0x20 || byte == 0x7F || (!utf8 && byte >= 0x80 && byte < 0xA0);
    if (control) {
      out += '<';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
      out += '>';
    } else if (utf8 && byte >= 0x80) {
      append_utf8(out, kHighHalf[byte - 0x80]);
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<unsigned char> Utf8KeyDecoder::feed(unsigned char byte) {
  if (pending_ > 0) {
    if (is_continuation(byte)) {
      if (overlong(partial_, pending_, byte)) partial_ = kRefused;
      if (partial_ != kRefused) partial_ = (partial_ << 6) | (byte & 0x3F);
      --pending_;
      if (pending_ > 0) return std::nullopt;
      return to_cp437(partial_);
    }
    // A sequence broken off: forget it and take this byte as a new start, so
    // a key typed after the damage still arrives.
    pending_ = 0;
  }
  if (byte < 0x80) return byte;
  if (byte >= 0xC2 && byte <= 0xDF) {
    partial_ = byte & 0x1F;
    pending_ = 1;
    return std::nullopt;
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    partial_ = byte & 0x0F;
    pending_ = 2;
    return std::nullopt;
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    partial_ = byte & 0x07;
    pending_ = 3;
    return std::nullopt;
  }
  // A stray continuation byte, or a lead byte UTF-8 never uses.
  return '?';
}

}  // namespace pool::services
