#pragma once
// Last week's listing with the actual results (viewold.vpm), made by the
// processing run from the week's view.vpm, results.vpm and every player's
// points after scoring.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "week_files/results_file.h"

namespace pool::maintenance {

// "@X0CACTUAL RESULTS@X0A" (33), game A (14), B to N (2 each), the total
// (4), "/", the home score (2), "@X0C WINS"; without CR LF.
std::string format_actual_results_line(const week_files::ResultSlots& slots,
                                       std::int16_t home_score);

// Pure: the first three lines of view, the results line, then for every
// player (week_points in roster order) the next line of view (100
// characters) with "@X0C  " and the points.
std::string format_view_results(std::string_view view, std::string_view results,
                                std::int16_t home_score,
                                const std::vector<std::int16_t>& week_points);

}  // namespace pool::maintenance
