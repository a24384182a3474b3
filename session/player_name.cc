#include "session/player_name.h"

namespace pool::session {

namespace {

bool is_macro_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Position just after the word of macro characters that starts at from.
std::size_t word_end(std::string_view text, std::size_t from) {
  while (from < text.size() && is_macro_char(text[from])) ++from;
  return from;
}

// One pass: codes and whole macros out. True when anything was removed.
bool remove_codes_once(std::string& name) {
  std::string out;
  bool removed = false;
  std::size_t at = 0;
  while (at < name.size()) {
    const char c = name[at];
    if (c == '@' && at + 1 < name.size() && name[at + 1] == 'X') {
      at = std::min(name.size(), at + 4);  // "@X" and its two digits
      removed = true;
      continue;
    }
    if (c == '@' || c == '$') {
      const std::size_t end = word_end(name, at + 1);
      if (end > at + 1 && end < name.size() && name[end] == c) {
        at = end + 1;
        removed = true;
        continue;
      }
    }
    out.push_back(c);
    ++at;
  }
  name = std::move(out);
  return removed;
}

// A "@WORD" or "$WORD" (or a lone "@" or "$") at the end, which the text
// after the name could complete. True when one was removed.
bool remove_open_end(std::string& name) {
  std::size_t start = name.size();
  while (start > 0 && is_macro_char(name[start - 1])) --start;
  if (start == 0) return false;
  const char opener = name[start - 1];
  if (opener != '@' && opener != '$') return false;
  name.resize(start - 1);
  return true;
}

// Blanks at both ends. True when any was removed.
bool trim_blanks(std::string& name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) {
    const bool removed = !name.empty();
    name.clear();
    return removed;
  }
  const std::size_t size = name.size();
  name.erase(0, first);
  name.erase(name.find_last_not_of(' ') + 1);
  return name.size() != size;
}

}  // namespace

std::string plain_player_name(std::string_view board_name) {
  std::string name(board_name);
  // Each step can uncover work for another (trimming "@ " leaves an open
  // "@" at the end), so they go round until none changes anything: a name
  // cleaned once is then left as it is when it is cleaned again.
  while (remove_codes_once(name) || trim_blanks(name) || remove_open_end(name)) {
  }
  return name;
}

bool usable_player_name(std::string_view name) { return !name.empty() && name != "*"; }

}  // namespace pool::session
