#pragma once
// The ranking table's sort: the partition sort the standings have always
// been ranked with. Equal keys come out in the order this procedure leaves
// them in, which the ranked bulletins show, so no other sort will do.

#include <cstdint>
#include <string>
#include <utility>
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

// The same procedure over any entries with a key: the order it leaves them
// in depends on the keys alone, so a large board sorts small stand-ins
// (key and line number) and moves no line.
template <typename Entry>
void sort_by_key(std::vector<Entry>& entries, int low, int high) {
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
  if (low < j) sort_by_key(entries, low, j);
  if (i < high) sort_by_key(entries, i, high);
}

}  // namespace pool::standings
