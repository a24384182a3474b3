#include "services/colour_codes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pool::services {
namespace {

const std::string kEsc = "\x1b";

struct ExpandCase {
  std::string name;
  std::string text;
  bool graphics;
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const ExpandCase& row) {
  return os << row.name << (row.graphics ? " (graphics)" : " (no graphics)");
}

TEST(ColourCodes, ExpandsDisplayStrings) {
  const std::string a236(236, 'a');
  const std::string a238(238, 'a');
  const std::vector<ExpandCase> cases = {
      // Colour codes.
      {"bright yellow on black", "@X0E", true, kEsc + "[0;1;33;40m"},
      {"bright yellow on blue", "@X1E", true, kEsc + "[0;1;33;44m"},
      {"blinking bright red on black", "@X8C", true, kEsc + "[0;1;31;5;40m"},
      {"grey on black names both", "@X07", true, kEsc + "[0;37;40m"},
      {"black on black", "@X00", true, kEsc + "[0;30;40m"},
      {"white on black", "@X0F", true, kEsc + "[0;1;37;40m"},
      {"grey on blue", "@X17", true, kEsc + "[0;37;44m"},
      {"black on grey", "@X70", true, kEsc + "[0;30;47m"},
      {"white on red", "@X4F", true, kEsc + "[0;1;37;41m"},
      {"blinking green on blue", "@X9A", true, kEsc + "[0;1;32;5;44m"},
      {"blinking grey background", "@XF7", true, kEsc + "[0;37;5;47m"},
      {"brown on cyan", "@X36", true, kEsc + "[0;33;46m"},
      {"code inside text", "ab@X1Ecd", true, "ab" + kEsc + "[0;1;33;44mcd"},
      {"code inside text, no graphics", "ab@X1Ecd", false, "abcd"},
      {"codes back to back", "@X0A@X0B", true, kEsc + "[0;1;32;40m" + kEsc + "[0;1;36;40m"},
      {"lower-case hex digit removed", "a@X1eb", true, "ab"},
      {"lower-case hex digit removed, no graphics", "a@X1eb", false, "ab"},
      {"letter beyond F removed", "a@XG0b", true, "ab"},
      {"blank digit removed", "a@X 0b", true, "ab"},
      {"lower-case x is not a code", "@x0E", true, "@x0E"},
      {"one character after @X kept", "ab@X0", true, "ab@X0"},
      {"nothing after @X kept", "ab@X", false, "ab@X"},
      // Colour macros.
      {"$RED$", "$RED$", true, kEsc + "[1;31m"},
      {"$GREEN$", "$GREEN$", true, kEsc + "[1;32m"},
      {"$YELLOW$", "$YELLOW$", true, kEsc + "[1;33m"},
      {"$BLUE$", "$BLUE$", true, kEsc + "[1;34m"},
      {"$MAGENTA$", "$MAGENTA$", true, kEsc + "[1;35m"},
      {"$CYAN$", "$CYAN$", true, kEsc + "[1;36m"},
      {"$WHITE$", "$WHITE$", true, kEsc + "[1;37m"},
      {"$GRAY$", "$GRAY$", true, kEsc + "[0;37;40m"},
      {"$DEFAULT$", "$DEFAULT$", true, kEsc + "[0;37;40m"},
      {"$RED$", "x$RED$y", false, "xy"},
      {"$GREEN$", "x$GREEN$y", false, "xy"},
      {"$YELLOW$", "x$YELLOW$y", false, "xy"},
      {"$BLUE$", "x$BLUE$y", false, "xy"},
      {"$MAGENTA$", "x$MAGENTA$y", false, "xy"},
      {"$CYAN$", "x$CYAN$y", false, "xy"},
      {"$WHITE$", "x$WHITE$y", false, "xy"},
      {"$GRAY$", "x$GRAY$y", false, "xy"},
      {"$DEFAULT$", "x$DEFAULT$y", false, "xy"},
      {"macro then text", "$YELLOW$Go", true, kEsc + "[1;33mGo"},
      {"macro keeps the background set before it", "@X1E$YELLOW$Go", true,
       kEsc + "[0;1;33;44m" + kEsc + "[1;33mGo"},
      {"macro used twice", "$RED$a$RED$b", true, kEsc + "[1;31ma" + kEsc + "[1;31mb"},
      {"mixed, no graphics", "$RED$Pick @X0Anow$WHITE$!", false, "Pick now!"},
      {"lower-case macro is text", "$red$", true, "$red$"},
      {"unfinished macro is text", "$RED x", true, "$RED x"},
      // Other text.
      {"plain text unchanged", "Plain text, 100% sure.", true, "Plain text, 100% sure."},
      {"dollar and at sign without codes", "Cost $5 @ noon", true, "Cost $5 @ noon"},
      {"other board macros stay", "@USER@ has @TIMELEFT@", true, "@USER@ has @TIMELEFT@"},
      {"control bytes and high bytes kept", "\r\n\x07\xc4\xb3@X0E", true,
       "\r\n\x07\xc4\xb3" + kEsc + "[0;1;33;40m"},
      {"empty", "", true, ""},
      // The cut at 240 characters comes before expansion.
      {"300 plain characters", std::string(300, 'x'), false, std::string(240, 'x')},
      {"code ending at character 240 expands", a236 + "@X0E" + std::string(60, 'b'), true,
       a236 + kEsc + "[0;1;33;40m"},
      {"code cut by the limit stays as text", a238 + "@X0E" + std::string(60, 'b'), true,
       a238 + "@X"},
      {"macro cut by the limit stays as text", a236 + "$RED$", true, a236 + "$RED"},
  };
  for (const ExpandCase& row : cases) {
    EXPECT_EQ(expand_display_string(row.text, row.graphics), row.expected) << row;
  }
}

// Every one of the 256 codes names a foreground (30-37) and a background
// (40-47) after its reset, so nothing is left to the terminal's defaults;
// bold comes with the bright foregrounds and blink with the high background
// digits.
TEST(ColourCodes, EveryCodeNamesBothColours) {
  const char digits[] = "0123456789ABCDEF";
  for (int b = 0; b < 16; ++b) {
    for (int f = 0; f < 16; ++f) {
      const std::string code = std::string("@X") + digits[b] + digits[f];
      const std::string sequence = colour_code_sequence(digits[b], digits[f]);
      ASSERT_EQ(sequence.substr(0, 4), kEsc + "[0;") << code;
      ASSERT_EQ(sequence.back(), 'm') << code;
      std::vector<int> parameters;
      std::string rest = sequence.substr(2, sequence.size() - 3);  // "0;...;..."
      for (std::size_t at = 0; at < rest.size();) {
        const std::size_t end = rest.find(';', at);
        parameters.push_back(std::stoi(rest.substr(at, end - at)));
        at = end == std::string::npos ? rest.size() : end + 1;
      }
      int foregrounds = 0, backgrounds = 0;
      bool bold = false, blink = false;
      for (const int p : parameters) {
        if (p >= 30 && p <= 37) ++foregrounds;
        if (p >= 40 && p <= 47) ++backgrounds;
        bold |= p == 1;
        blink |= p == 5;
      }
      EXPECT_EQ(foregrounds, 1) << code << " " << sequence.substr(1);
      EXPECT_EQ(backgrounds, 1) << code << " " << sequence.substr(1);
      EXPECT_EQ(bold, f >= 8) << code;
      EXPECT_EQ(blink, b >= 8) << code;
      EXPECT_EQ(expand_display_string(code, true), sequence) << code;
    }
  }
}

}  // namespace
}  // namespace pool::services
