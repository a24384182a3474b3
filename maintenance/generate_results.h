#pragma once
// Auto-Magic mode: the week's results drawn at random, weighted by the
// teams' won games, and the last game's total and home score.

#include <cstdint>
#include <string>

#include "maintenance/random_draws.h"

namespace pool::maintenance {

// One game's result for r from 1 to 1000: a visitor with more wins takes it
// on r > 200, a home team with more wins loses it only on r > 900; equal
// records tie on r = 888, else the visitor wins on r > 675.
std::string draw_game_result(std::int16_t visitor_wins, std::int16_t home_wins, int r);

// 3 x random(4) + 7 x random(8) + 3, at least 7: from 7 to 61.
std::int16_t draw_last_game_total(RandomDraws& draws);
// The home score: the total less a small amount, at least 10 unless it is
// the total itself, never above it.
std::int16_t draw_last_game_home_score(std::int16_t total, RandomDraws& draws);

}  // namespace pool::maintenance
