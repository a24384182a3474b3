#include "services/colour_codes.h"

#include <array>

#include "services/text_replace.h"

namespace pool::services {
namespace {

// Value of one code digit: 0-9 and upper-case A-F only; -1 otherwise.
int code_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The SGR parts for a PC text attribute nibble; a high background bit means
// blinking. Every code names both colours, grey and white foregrounds and a
// black background included: the reset before them gives the terminal's own
// defaults, which on a light-background terminal are dark text on white, so
// the door's white text and black backgrounds would vanish.
constexpr std::array<std::string_view, 16> kForeground = {
    ";30",   ";34",   ";32",   ";36",   ";31",   ";35",   ";33",   ";37",
    ";1;30", ";1;34", ";1;32", ";1;36", ";1;31", ";1;35", ";1;33", ";1;37"};
constexpr std::array<std::string_view, 16> kBackground = {
    ";40",   ";44",   ";42",   ";46",   ";41",   ";45",   ";43",   ";47",
    ";5;40", ";5;44", ";5;42", ";5;46", ";5;41", ";5;45", ";5;43", ";5;47"};

struct Macro {
  std::string_view name;
  std::string_view sequence;
};

// In the order they are replaced.
constexpr std::array<Macro, 9> kMacros = {{
    {"$RED$", "\x1b[1;31m"},
    {"$GREEN$", "\x1b[1;32m"},
    {"$YELLOW$", "\x1b[1;33m"},
    {"$BLUE$", "\x1b[1;34m"},
    {"$MAGENTA$", "\x1b[1;35m"},
    {"$CYAN$", "\x1b[1;36m"},
    {"$WHITE$", "\x1b[1;37m"},
    // Grey on black, named, like the codes: the board's default colour.
    {"$GRAY$", "\x1b[0;37;40m"},
    {"$DEFAULT$", "\x1b[0;37;40m"},
}};

// Replaces "@X" and the two characters after it by their colour sequence, or
// by nothing without graphics or when the digits are not valid. An "@X" with
// fewer than two characters after it is left as text.
void replace_colour_codes(std::string& text, bool graphics) {
  std::size_t at = text.find("@X");
  while (at != std::string::npos && at + 4 <= text.size()) {
    const std::string sequence =
        graphics ? colour_code_sequence(text[at + 2], text[at + 3]) : std::string();
    text.replace(at, 4, sequence);
    at = text.find("@X", at + sequence.size());
  }
}

}  // namespace

std::string colour_code_sequence(char background, char foreground) {
  const int b = code_digit(background);
  const int f = code_digit(foreground);
  if (b < 0 || f < 0) return {};
  std::string sequence = "\x1b[0";
  sequence += kForeground[static_cast<std::size_t>(f)];
  sequence += kBackground[static_cast<std::size_t>(b)];
  sequence += 'm';
  return sequence;
}

std::string expand_display_string(std::string_view text, bool graphics) {
  std::string result(text.substr(0, kDisplayStringLimit));
  if (result.find_first_of("$@") == std::string::npos) return result;
  for (const Macro& macro : kMacros) {
    replace_all(result, macro.name, graphics ? macro.sequence : std::string_view());
  }
  replace_colour_codes(result, graphics);
  return result;
}

}  // namespace pool::services
