#pragma once
// weekly.vpm: the winners by week, a display file. Five header lines from
// the season reset, then one line per processing run. The run writes the new
// list as weekly.new, copies it to the weekly winners bulletin (configuration
// line 9) and renames it to weekly.vpm.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pool::week_files {

inline constexpr std::size_t kWeeklyLineChars = 100;  // lines are copied keeping this many
inline constexpr const char* kNoWinner = "NO ONE";

// The five header lines, each with CR LF.
std::string format_weekly_header();

// One week's line without CR LF: "@X0A" + name (width 34) + "@X0B" + week
// (width 10) + "@X0C" + score (width 10), right-aligned, longer values whole.
std::string format_weekly_winner_line(std::string_view name, std::int16_t week, std::int16_t score);

// Pure: every line up to the end of the text, each cut to 100 characters.
std::vector<std::string> parse_weekly_lines(std::string_view bytes);

// The new list: the old lines, each cut to 100 characters, then line.
std::string append_weekly_winner(std::string_view old_list, std::string_view line);

// The bulletin copy of a list: its lines cut to 100 characters.
std::string copy_weekly_lines(std::string_view list);

}  // namespace pool::week_files
