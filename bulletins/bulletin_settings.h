#pragma once
// NOPCB.CNF, the bulletin generator's own settings in the current directory:
// lines 1 to 4 name the ASCII points, ANSI points, ASCII cash and ANSI cash
// rankings; lines 5 to 9 are a comment block that is never read. Lines end
// in CR LF.

#include <array>
#include <string>
#include <string_view>

namespace pool::bulletins {

inline constexpr std::string_view kSettingsFileName = "NOPCB.CNF";

// The four output file names, in the order of the file's lines.
struct BulletinPaths {
  std::string ascii_points;
  std::string ansi_points;
  std::string ascii_cash;
  std::string ansi_cash;
};

// Lines 1 to 4 are read as up to 255 characters each and used up to their
// 64th character; whatever follows line 4 is ignored. A missing line is "".
BulletinPaths parse_bulletin_settings(std::string_view bytes);

// The prompts for lines 1 to 4, in order.
inline constexpr std::array<std::string_view, 4> kSettingsPrompts = {
    "ASCII Points Ranking Drive\\Path\\Filename >",
    "ANSI Points Ranking Drive\\Path\\Filename >",
    "ASCII Cash Ranking Drive\\Path\\Filename >",
    "ANSI Cash Ranking Drive\\Path\\Filename >",
};

// The whole file: the four answers as lines 1 to 4, then the comment block.
std::string format_bulletin_settings(const std::array<std::string, 4>& answers);

}  // namespace pool::bulletins
