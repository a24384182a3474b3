#include "standings/sort_standings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pool::standings {
namespace {

std::vector<StandingEntry> entries(
    std::initializer_list<std::pair<const char*, std::int32_t>> rows) {
  std::vector<StandingEntry> out;
  for (const auto& [text, key] : rows) out.push_back({key, text});
  return out;
}

std::string order(const std::vector<StandingEntry>& sorted) {
  std::string out;
  for (const StandingEntry& e : sorted) out += e.text;
  return out;
}

// Expectations traced by hand through the partition steps: the middle pivot,
// the two walks, whole-entry exchanges and both recursions.
TEST(SortStandings, EqualKeysComeOutInThePartitionOrder) {
  struct Row {
    std::vector<StandingEntry> input;
    const char* ascending;
  } rows[] = {
      // a stable sort would give bdace
      {entries({{"a", 5}, {"b", 3}, {"c", 5}, {"d", 3}, {"e", 5}}), "dbeac"},
      // a stable sort would give ecabd
      {entries({{"a", 5}, {"b", 5}, {"c", 4}, {"d", 5}, {"e", 2}}), "ecadb"},
      {entries({{"a", 1501}, {"b", 1040}, {"c", 1000}, {"d", 1040}, {"e", 1200}}), "cdbea"},
      {entries({{"a", 7}, {"b", 7}}), "ba"},
      {entries({{"a", 7}, {"b", 7}, {"c", 7}}), "cba"},
      {entries({{"a", 9}}), "a"},
  };
  for (Row& row : rows) {
    sort_standings(row.input, 0, static_cast<int>(row.input.size()) - 1);
    EXPECT_EQ(order(row.input), row.ascending);
  }
}

TEST(SortStandings, NegativeKeysSortBelowZero) {
  auto table = entries({{"x", -5}, {"y", 0}, {"z", 7}, {"w", -20}, {"v", -2147483647 - 1}});
  sort_standings(table, 0, 4);
  EXPECT_EQ(order(table), "vwxyz");
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LE(table[i - 1].key, table[i].key);
}

TEST(SortStandings, SortsOnlyTheRangeAndKeepsTextsWithTheirKeys) {
  auto table = entries({{"p", 9}, {"q", 3}, {"r", 1}, {"s", 2}, {"t", 0}});
  sort_standings(table, 1, 3);
  EXPECT_EQ(order(table), "prsqt");
  EXPECT_EQ(table[1].key, 1);
  EXPECT_EQ(table[3].key, 3);
}

}  // namespace
}  // namespace pool::standings
