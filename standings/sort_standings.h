#pragma once
// The ranking table's sort: the partition sort the standings have always
// been ranked with. Equal keys come out in the order this procedure leaves
// them in, which the ranked bulletins show, so no other sort will do.

#include <cstdint>
#include <string>
#include <vector>

namespace pool::standings {

// One line of the ranking table.
struct StandingEntry {
  std::int32_t key = 0;
  std::string text;  // the first 72 characters of the display line

  bool operator==(const StandingEntry&) const = default;
};

// Sorts entries low to high (indexes into entries, inclusive) in ascending
// order of key: pivot the middle entry, walk i up and j down, exchange whole
// entries, recurse on both sides.
void sort_standings(std::vector<StandingEntry>& entries, int low, int high);

}  // namespace pool::standings
