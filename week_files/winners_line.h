#pragma once
// winners.vpm: rewritten each time a player is scored, one line: the name
// (width 24), the week's points (width 5), the season's points (width 5).
// Nothing reads it.

#include <cstdint>
#include <string>
#include <string_view>

namespace pool::week_files {

// The whole file, line and CR LF; fields right-aligned, longer values whole.
std::string format_winners_file(std::string_view name, std::int16_t week_points,
                                std::int16_t season_points);

}  // namespace pool::week_files
