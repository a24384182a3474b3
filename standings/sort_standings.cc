#include "standings/sort_standings.h"

#include <utility>

namespace pool::standings {

void sort_standings(std::vector<StandingEntry>& entries, int low, int high) {
  // Indexes from 0 pick the same middle entry as indexes from 1 would:
  // (low + 1 + high + 1) / 2 is (low + high) / 2 + 1.
  int i = low;
  int j = high;
  const std::int32_t pivot = entries[static_cast<std::size_t>((low + high) / 2)].key;
  do {
    while (entries[static_cast<std::size_t>(i)].key < pivot) ++i;
    while (pivot < entries[static_cast<std::size_t>(j)].key) --j;
    if (i <= j) {
      std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (low < j) sort_standings(entries, low, j);
  if (i < high) sort_standings(entries, i, high);
}

}  // namespace pool::standings
