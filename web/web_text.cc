/*
 * Turns the door's bytes into text for the page and the JSON. Colour codes are matched as plain
 * bytes, utf8_of trims and converts, and the escapers work on the UTF-8 that results. Escaping
 * comes last and once: a second pass would turn &amp; into &amp;amp;.
 */
#include "web/web_text.h"

#include <cctype>

#include "services/charset.h"

namespace pool::web {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }
// The cast matters: isxdigit is undefined for negative values, which code page 437 bytes above 127
// become where char is signed.
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string utf8_of(std::string_view cp437) {
  while (!cp437.empty() && is_blank(cp437.front())) cp437.remove_prefix(1);
  while (!cp437.empty() && is_blank(cp437.back())) cp437.remove_suffix(1);
  return services::cp437_to_utf8(cp437);
}

std::string without_colour_codes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A code needs all four characters, so one cut short at the end of the text is copied as it
    // stands.
    if (text[i] == '@' && i + 3 < text.size() && (text[i + 1] == 'X' || text[i + 1] == 'x') &&
        is_hex(text[i + 2]) && is_hex(text[i + 3])) {
      i += 3;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

void append_html(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Tab and line ends count as control characters too. Bytes of multi-byte UTF-8 characters
        // are all 0x80 or more and pass through unchanged.
        if (is_control(static_cast<unsigned char>(c))) {
          out += "\xEF\xBF\xBD";
        } else {
          out.push_back(c);
        }
    }
  }
}

std::string html(std::string_view utf8) {
  std::string out;
  append_html(out, utf8);
  return out;
}

void append_json_string(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t plain = 0;  // the start of the bytes not yet appended
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // Plain bytes are only passed over here; the whole run is appended when an escape or the end
    // is reached.
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(utf8.substr(plain, i - plain));
    plain = i + 1;
    if (byte == '"' || byte == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(byte));
    } else {
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    }
  }
  out.append(utf8.substr(plain));
  out.push_back('"');
}

}  // namespace pool::web
