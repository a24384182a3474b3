#pragma once
// Ranking of the scores and cash bulletins: the raw form the processing run
// writes (five "1 " lines, then a display line and a key line per player)
// becomes the titled table, highest key first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standings/sort_standings.h"
#include "visit_state/pool_state.h"

namespace pool::standings {

enum class StandingsKind { points, cash };

// The ranked file: the six header lines of the kind for this week, then
// entries from the last to the first (sort ascending, written descending).
// Every player is ranked, however many there are.
std::string format_ranked_standings(StandingsKind kind, std::int16_t week,
                                    const std::vector<StandingEntry>& sorted);

// Pure: the raw form's entries, sorted with sort_standings and formatted.
// false when a key line is not a number; *error names the line.
bool rank_standings_text(StandingsKind kind, std::int16_t week, std::string_view raw,
                         std::string* ranked, std::string* error);

// Reads the bulletin of the kind (configuration line 7 or 8) and rewrites it
// ranked. A bad key line ends the door, naming the file and line.
void rank_standings(PoolState& state, StandingsKind kind);

}  // namespace pool::standings
