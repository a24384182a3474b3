#pragma once
// lastweek.vpm, high.vpm and cash.vpm: a leader's name and a number, one line
// each (last week's winner and winning score, the season points leader and
// season_points, the money leader and cash less 1000). An empty file means
// no leader yet; it reads as an empty name and 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pool::week_files {

struct LeaderEntry {
  std::string name;   // line 1, up to 25 characters
  std::string value;  // line 2, up to 255 characters

  bool operator==(const LeaderEntry&) const = default;
};

// The two lines with CR LF: name, then value in decimal.
std::string format_leader_file(std::string_view name, std::int32_t value);

// Pure, never fails. An empty text gives an empty name and value.
LeaderEntry parse_leader_file(std::string_view bytes);

// The value line read as a number line: 0 when it is empty; nothing when it
// is not a decimal number.
std::optional<std::int32_t> leader_number(const LeaderEntry& leader);

}  // namespace pool::week_files
