#pragma once
// odds.vpm (Auto-Magic mode): the won games of every team of the week, one a
// line in teams.vpm order (visitor, home, visitor, home, ...). Read back a
// game at a time to draw its result, then deleted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"

namespace pool::week_files {

struct GameOdds {
  std::int16_t visitor_wins = 0;
  std::int16_t home_wins = 0;

  bool operator==(const GameOdds&) const = default;
};

// One line per team, in decimal.
std::string format_odds_file(const std::vector<std::int16_t>& team_wins);

// Pure: two number lines at a time up to the end of the text (a lone last
// line pairs with 0). An error naming the line when a line is not a decimal
// number. Numbers keep their low 16 bits.
files::Status parse_odds_file(std::string_view bytes, std::vector<GameOdds>* odds);

}  // namespace pool::week_files
