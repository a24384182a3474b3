#pragma once
// The all-time hall of fame: hofpts.vpm (season champions by points) and
// hofcash.vpm (money leaders by the amount won over the $1000 start), ten
// entries of a name line and a number line each, best first, kept across
// seasons; and hof.vpm, the display file that shows both side by side with
// the season just ended. Written at the end of an Auto-Magic season.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "visit_state/pool_state.h"

namespace pool::maintenance {

inline constexpr const char* kHallOfFamePoints = "hofpts.vpm";
inline constexpr const char* kHallOfFameCash = "hofcash.vpm";
inline constexpr const char* kHallOfFame = "hof.vpm";
inline constexpr std::size_t kHallOfFamePlaces = 10;

struct HallOfFameEntry {
  std::string name;        // up to 25 characters
  std::int32_t value = 0;  // points (16-bit in hofpts.vpm) or dollars

  bool operator==(const HallOfFameEntry&) const = default;
};
using HallOfFameList = std::vector<HallOfFameEntry>;

// Ten entries "NO ONE" with 0: a list that does not exist yet.
HallOfFameList new_hall_of_fame_list();

// Pure: entries up to the end of the text (name cut to 25 characters, then a
// number line; points keep their low 16 bits). false when a number line is
// not a number; *error then names the line.
bool parse_hall_of_fame_list(std::string_view bytes, bool points, HallOfFameList* list,
                             std::string* error);
std::string format_hall_of_fame_list(const HallOfFameList& list);

// Pure: the leader goes in front of the first entry with a smaller value
// (signed), once; on equal values the older entry stays in front, and a
// leader who exceeds no entry is not added. The first ten entries are kept.
HallOfFameList merge_into_hall_of_fame(const HallOfFameList& list, const HallOfFameEntry& leader);

// Pure: hof.vpm for the season's champion and money leader and the merged
// lists, one place line for every entry of the points list.
std::string format_hall_of_fame_screen(const HallOfFameEntry& champion,
                                       const HallOfFameEntry& money_leader,
                                       const HallOfFameList& points, const HallOfFameList& cash);

// Merges the champion of high.vpm and the money leader of cash.vpm (an empty
// file counts as an empty name and 0) into both lists, creating a missing
// list first, and writes hof.vpm. A number line that is not a number in any
// of these files is fatal.
void update_hall_of_fame(visit_state::PoolState& state);

}  // namespace pool::maintenance
