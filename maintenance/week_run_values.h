#pragma once
// The values one processing run shares with the result entry before it:
// the week's best score and the last game's two tie-breaker figures. They
// live only as long as the maintenance command (or automatic run) that sets
// them; nothing stores them.

#include <cstdint>

namespace pool::maintenance {

struct WeekRunValues {
  std::int16_t week_high = 0;             // highest week_points of the week
  std::int16_t last_game_total = 0;       // total points of the last game
  std::int16_t last_game_home_score = 0;  // the home team's points in it
};

}  // namespace pool::maintenance
