#include "maintenance/generate_results.h"

namespace pool::maintenance {

std::string draw_game_result(std::int16_t visitor_wins, std::int16_t home_wins, int r) {
  if (visitor_wins > home_wins) return r > 200 ? "V" : "H";
  if (visitor_wins < home_wins) return r > 900 ? "V" : "H";
  if (r == 888) return "T";
  return r > 675 ? "V" : "H";
}

std::int16_t draw_last_game_total(RandomDraws& draws) {
  int total = 3 * draws.random(4) + 7 * draws.random(8) + 3;
  if (total < 7) total = 7;
  return static_cast<std::int16_t>(total);
}

std::int16_t draw_last_game_home_score(std::int16_t total, RandomDraws& draws) {
  int home = total - 3 * draws.random(3);
  if (total > 30) home = total - 7 * draws.random(2);
  if (total > 40) home = total - 6 * draws.random(3);
  if (total > 50) home = total - 3 * draws.random(8);
  if (total > 60) home = total - 7 * draws.random(4);
  if (home > total) home = total;
  if (home < 10) home = total;
  return static_cast<std::int16_t>(home);
}

}  // namespace pool::maintenance
