#pragma once
// Ranking of the scores and cash bulletins: the raw form the processing run
// writes (five "1 " lines, then a display line and a key line per player)
// becomes the titled table, highest key first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "session/configuration.h"
#include "standings/sort_standings.h"

namespace pool::standings {

enum class StandingsKind { points, cash };

// The ranked file: the six header lines of the kind for this week, then
// entries from the last to the first (sort ascending, written descending).
// Every player is ranked, however many there are.
std::string format_ranked_standings(StandingsKind kind, std::int16_t week,
                                    const std::vector<StandingEntry>& sorted);

// The six header lines of the kind for this week, with CR LF.
void append_ranked_header(std::string& out, StandingsKind kind, std::int16_t week);
// What follows an entry's text in the ranked file: its key (the points
// after blanks to 8 characters, the cash as " @X0D  $" and 5), then CR LF.
void append_ranked_figure(std::string& out, StandingsKind kind, std::int32_t key);

// Pure: the raw form's entries, sorted with sort_standings and formatted.
// false when a key line is not a number; *error names the line.
bool rank_standings_text(StandingsKind kind, std::int16_t week, std::string_view raw,
                         std::string* ranked, std::string* error);

// The bulletin of the kind: configuration line 7 (points) or 8 (cash).
inline const std::string& bulletin_path(const session::Configuration& config, StandingsKind kind) {
  return kind == StandingsKind::points ? config.scores_bulletin : config.cash_bulletin;
}

}  // namespace pool::standings
