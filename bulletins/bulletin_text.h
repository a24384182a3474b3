#pragma once
// The four bulletins for the board, made from the door's two ranked standings
// files (the scores bulletin and the cash bulletin): the points ranking and
// the cash ranking, each once as plain text and once with ANSI colour
// sequences. Pure: works on the files' bytes.
//
// From line 2 of each input the title is kept (the line without its first 14
// characters); lines 1, 3 and 4 to 6 are skipped; every further line is cut
// into fields of fixed length, in order. Fields that hold colour codes are
// dropped. A line too short for its fields leaves the later fields short or
// empty. A line of standings written with a name over 19 characters (older
// files) is first put back into the columns: the name cut to 19, a Lost
// figure the ranking cut short left blank.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pool::bulletins {

// ANSI colour sequences of the generated bulletins. Each ANSI bulletin ends
// with the reset, so the colour of its last piece does not stay on the
// board's next screen.
inline constexpr std::string_view kReset = "\x1b[0m";
inline constexpr std::string_view kWhite = "\x1b[1;37m";
inline constexpr std::string_view kRed = "\x1b[1;31m";
inline constexpr std::string_view kBlue = "\x1b[1;34m";
inline constexpr std::string_view kGreen = "\x1b[1;32m";
inline constexpr std::string_view kYellow = "\x1b[1;33m";
inline constexpr std::string_view kMagenta = "\x1b[1;35m";
inline constexpr std::string_view kCyan = "\x1b[1;36m";

struct Bulletins {
  std::string ascii_points;
  std::string ansi_points;
  std::string ascii_cash;
  std::string ansi_cash;
};

// One player's line of the points ranking and of the cash ranking: the
// fields as they are cut, blanks kept (the bulletins join them as they are).
struct PointsLine {
  std::string name;
  std::string games;
  std::string percent;  // "  33.33%   ": the figure, "% " and blanks
  std::string week;
  std::string total;
};
struct CashLine {
  std::string name;
  std::string games;
  std::string percent;
  std::string won;
  std::string lost;
  std::string money;  // "  $ 1190"
};

// Both rankings as the bulletins show them: the titles and every player's
// line, in the order of the standings files.
struct Rankings {
  std::string points_title;
  std::string cash_title;
  std::vector<PointsLine> points;
  std::vector<CashLine> cash;
};
Rankings read_rankings(std::string_view scores_bulletin, std::string_view cash_bulletin);

// All four bulletins, lines ended by CR LF.
Bulletins make_bulletins(const Rankings& rankings);
Bulletins make_bulletins(std::string_view scores_bulletin, std::string_view cash_bulletin);

// The title of a ranked standings file's line 2: the line from its 15th
// character on ("" when it is shorter).
std::string title_of(std::string_view line);

// Cuts line into consecutive fields of the given lengths; each field takes
// what is left when the line runs out. The rest of the line is dropped.
std::vector<std::string> cut_fields(std::string_view line, std::span<const std::size_t> lengths);

}  // namespace pool::bulletins
