/*
 * Finds the first bonus figure in a text by the fixed words around it, and builds a copy with
 * another figure there. The rewrite replaces just the span the search reports, so the rest stays
 * as it was.
 */
#include "setup/help_bonus.h"

namespace pool::setup {

namespace {

constexpr std::string_view kBefore = "exactly for ";
constexpr std::string_view kAfter = " bonus point";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<HelpBonus> find_help_bonus(std::string_view text) {
  for (std::size_t from = text.find(kBefore); from != std::string_view::npos;
       from = text.find(kBefore, from + 1)) {
    const std::size_t digits = from + kBefore.size();
    // Six digits at most: at a seventh, kAfter does not match and the search goes on.
    std::size_t end = digits;
    while (end < text.size() && end - digits < 6 && is_digit(text[end])) ++end;
    if (end == digits || text.substr(end, kAfter.size()) != kAfter) continue;
    std::size_t sentence_end = end + kAfter.size();
    if (sentence_end < text.size() && text[sentence_end] == 's') ++sentence_end;
    HelpBonus found;
    // In "exactly for 5 bonus points", at is 12 and size 14: the span takes in the plural "s", so
    // a rewrite to 1 drops it.
    found.at = digits;
    found.size = sentence_end - digits;
    for (std::size_t i = digits; i < end; ++i) found.figure = found.figure * 10 + (text[i] - '0');
    found.line = 1;
    for (std::size_t i = 0; i < digits; ++i) {
      if (text[i] == '\n') ++found.line;
    }
    return found;
  }
  return std::nullopt;
}

std::optional<std::string> with_help_bonus(std::string_view text, int points) {
  const std::optional<HelpBonus> found = find_help_bonus(text);
  if (!found) return std::nullopt;
  std::string out(text.substr(0, found->at));
  out += std::to_string(points) + std::string(kAfter) + (points == 1 ? "" : "s");
  out += text.substr(found->at + found->size);
  return out;
}

}  // namespace pool::setup
