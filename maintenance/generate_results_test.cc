/*
 * Checks the draws of game results and of the last game's figures in three ways: fixed r values at
 * the edges of the result table, shares over many seeded draws, and a hand-listed sequence of
 * draws for the home score. The random source is passed in as RandomDraws, so the same functions
 * run on SeededDraws for ranges and shares and on ListedDraws for exact values. The fixed seeds
 * make the statistical checks repeatable.
 */
#include "maintenance/generate_results.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pool::maintenance {
namespace {

TEST(DrawGameResult, TheTableAtItsEdges) {
  struct Row {
    std::int16_t visitor, home;
    int r;
    const char* result;
  } const rows[] = {
      {3, 1, 200, "H"}, {3, 1, 201, "V"}, {3, 1, 1000, "V"}, {3, 1, 888, "V"},
      {1, 3, 900, "H"}, {1, 3, 901, "V"}, {1, 3, 888, "H"},  {2, 2, 675, "H"},
      {2, 2, 676, "V"}, {2, 2, 888, "T"}, {2, 2, 1, "H"},    {0, 0, 1000, "V"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(draw_game_result(row.visitor, row.home, row.r), row.result)
        << row.visitor << "-" << row.home << " r " << row.r;
  }
}

// Shares of many draws with a fixed seed against the table.
TEST(DrawGameResult, SharesFollowTheTable) {
  SeededDraws draws(12345);
  constexpr int kDraws = 200000;
  struct Row {
    std::int16_t visitor, home;
    double v, h, t;
  } const rows[] = {{5, 2, 0.80, 0.20, 0.0}, {2, 5, 0.10, 0.90, 0.0}, {3, 3, 0.324, 0.675, 0.001}};
  for (const Row& row : rows) {
    std::map<std::string, int> counts;
    for (int i = 0; i < kDraws; ++i) {
      // random(1000) gives 0 to 999; the + 1 shifts it to the 1 to 1000 that draw_game_result
      // expects.
      ++counts[draw_game_result(row.visitor, row.home, draws.random(1000) + 1)];
    }
    EXPECT_NEAR(counts["V"] / double(kDraws), row.v, 0.005) << row.visitor << "-" << row.home;
    EXPECT_NEAR(counts["H"] / double(kDraws), row.h, 0.005) << row.visitor << "-" << row.home;
    // A tie needs r = 888 exactly, about 200 of the 200000 draws, so its tolerance is ten times
    // tighter than the others.
    EXPECT_NEAR(counts["T"] / double(kDraws), row.t, 0.0005) << row.visitor << "-" << row.home;
    if (row.t == 0.0) {
      // Unequal records have no tie at all, so the count must be exactly 0 and not merely near it.
      EXPECT_EQ(counts["T"], 0);
    }
  }
}

TEST(DrawLastGame, TotalsAndHomeScoresStayInTheirRanges) {
  SeededDraws draws(2026);
  std::map<int, int> totals;
  for (int i = 0; i < 50000; ++i) {
    const std::int16_t total = draw_last_game_total(draws);
    const std::int16_t home = draw_last_game_home_score(total, draws);
    ASSERT_GE(total, 7);
    ASSERT_LE(total, 61);
    ASSERT_LE(home, total);
    ASSERT_TRUE(home >= 10 || home == total) << total << "/" << home;
    ++totals[total];
  }
  EXPECT_EQ(totals.begin()->first, 7);  // 3 is raised to 7
  // The highest draws give 3 x 3 + 7 x 7 + 3 = 61.
  EXPECT_EQ(totals.rbegin()->first, 61);
}

// Fixed draws for the home score's chain of tests.
class ListedDraws final : public RandomDraws {
 public:
  explicit ListedDraws(std::vector<int> values) : values_(std::move(values)) {}
  // The bound is ignored. at() throws once the list is used up, so a row also limits how many
  // draws the function may take.
  int random(int) override { return values_.at(next_++); }

 private:
  std::vector<int> values_;
  std::size_t next_ = 0;
};

TEST(DrawLastGame, HomeScoreChain) {
  struct Row {
    std::int16_t total;
    std::vector<int> draws;
    std::int16_t home;
  } const rows[] = {
      {20, {2}, 14},           // total - 3 x 2
      {12, {1}, 12},           // 9 is below 10: the total
      {35, {2, 1}, 28},        // over 30: total - 7
      {45, {0, 1, 2}, 33},     // over 40: total - 12
      {55, {0, 0, 0, 7}, 34},  // over 50: total - 21
      {61, {0, 0, 0, 0, 3}, 40},
  };
  for (const Row& row : rows) {
    ListedDraws draws(row.draws);
    EXPECT_EQ(draw_last_game_home_score(row.total, draws), row.home) << row.total;
  }
}

}  // namespace
}  // namespace pool::maintenance
