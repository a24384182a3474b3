#pragma once
// Letter case as the door's files and callers know it: ASCII letters only;
// every other byte (code page 437 letters above 127 among them) stays as it
// is.

#include <string>
#include <string_view>

namespace pool::files {

// a to z become A to Z; nothing else changes.
void upcase(std::string& text);
// A copy with a to z made A to Z; nothing else changes.
std::string upper(std::string_view text);
// A to Z become a to z; nothing else changes.
std::string lower(std::string_view text);

}  // namespace pool::files
