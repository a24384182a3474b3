#pragma once
// points.vpm: one display line on the total score of the scored week's last
// game, shown under last week's results.

#include <cstdint>
#include <string>
#include <string_view>

namespace pool::week_files {

inline constexpr const char* kNoGamesScheduled = "    @X0CNo Games Scheduled!";

// The line without its CR LF. total_line is the total line of results.vpm:
// its first three characters are quoted as they stand ("45", "7", "1234"
// gives "123"). In week 0 (the season reset) the no-games line instead.
std::string format_last_game_points(std::int16_t current_week, std::string_view total_line);

// The whole file: that line and CR LF.
std::string format_last_game_points_file(std::int16_t current_week, std::string_view total_line);

// Pure: the first line of the file (up to 255 characters), "" when empty.
std::string parse_last_game_points(std::string_view bytes);

}  // namespace pool::week_files
