#pragma once
// The season leader's line first: in the ranked scores bulletin every line
// that carries the leader's name (high.vpm) moves to the top of the list,
// under the six header lines, the rest keeping their ranked order.

#include <string>
#include <string_view>

namespace pool::maintenance {

// Pure. Lines 1 and 3 become empty, 2 and 4 to 6 are copied; every line is
// kept to 85 characters after its first 24. A line's name is its
// characters 5 to 24 without leading blanks.
std::string move_leader_first(std::string_view ranked, std::string_view leader_name);

// Removes leading blanks and control characters (a list line's name).
void strip_leading(std::string& text);

}  // namespace pool::maintenance
