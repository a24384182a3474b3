#pragma once
// Text of the door's files made fit for a web page and for JSON: code page
// 437 bytes turned into UTF-8, the board's colour codes taken out, and the
// escapes of HTML and of JSON strings. Pure.

#include <string>
#include <string_view>

namespace pool::web {

// The bytes as code page 437 characters in UTF-8, blanks at both ends
// dropped. Control bytes (below 32, and DEL) are kept; the escapes below
// deal with them.
std::string utf8_of(std::string_view cp437);

// Without the board's colour codes ("@X" and two hexadecimal digits).
std::string without_colour_codes(std::string_view text);

// UTF-8 text as HTML text or attribute value: & < > " ' escaped, a control
// character shown as U+FFFD (HTML allows none).
void append_html(std::string& out, std::string_view utf8);
std::string html(std::string_view utf8);

// UTF-8 text as a JSON string, quotes included: " and \ escaped, control
// characters as \u00XX.
void append_json_string(std::string& out, std::string_view utf8);

}  // namespace pool::web
