#include "standings/sort_standings.h"

namespace pool::standings {

void sort_standings(std::vector<StandingEntry>& entries, int low, int high) {
  sort_by_key(entries, low, high);
}

}  // namespace pool::standings
