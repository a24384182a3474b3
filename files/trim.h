#pragma once
// Text without the blanks and tabs at either end, as fields typed by a
// sysop or written by a board are compared.

#include <string_view>

namespace pool::files {

inline std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace pool::files
