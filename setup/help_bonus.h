#pragma once
// The help files' sentence on the bonus ("Guess the last game's total
// points exactly for 3 bonus points."), which names the figure of
// configuration line 15. "poolsetup new" and "poolsetup set bonus" write the
// configured figure into it; "poolsetup check" warns when the two differ. A
// help file of the sysop's own without the sentence is left as it is.

#include <optional>
#include <string>
#include <string_view>

namespace pool::setup {

// The help files a caller may be shown: "help" (manual mode), "help2"
// (Auto-Magic mode) and their graphics forms with "G" appended.
inline constexpr const char* kHelpFiles[] = {"help", "helpG", "help2", "help2G"};

struct HelpBonus {
  int line = 0;          // 1-based line of the sentence
  int figure = 0;        // the bonus it names
  std::size_t at = 0;    // where the figure's digits begin in the text
  std::size_t size = 0;  // how many bytes, from the digits to the end of "point(s)"
};

// The first "exactly for N bonus point(s)" of the text, on one line.
std::optional<HelpBonus> find_help_bonus(std::string_view text);

// The text with the sentence naming points ("1 bonus point", "5 bonus
// points"); nothing when the text holds no such sentence.
std::optional<std::string> with_help_bonus(std::string_view text, int points);

}  // namespace pool::setup
