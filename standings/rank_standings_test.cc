#include "standings/rank_standings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/door_fixture.h"

namespace pool::standings {
namespace {

using pool::testing::crlf_lines;

const std::string kScoresHeader = crlf_lines({
    "",
    "         @X0E         Current Player Standing's   Week 4",
    "",
    "         @X09               Games      Winning     Last     Total ",
    "         @X09      Name     Played    Percentage   Week     Points ",
    "@X0D       --------------------------------------------------------",
});

TEST(RankStandings, SinglePlayerGivesTheHeaderAndOneLine) {
  const std::string raw = crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 ", "LINE OF ANN", "12"});
  std::string ranked, error;
  ASSERT_TRUE(rank_standings_text(StandingsKind::points, 4, raw, &ranked, &error)) << error;
  EXPECT_EQ(ranked, kScoresHeader + crlf_lines({"LINE OF ANN      12"}));
}

TEST(RankStandings, HighestFirstWithTheCashForm) {
  const std::string raw =
      crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 ", "LOW", "-40", "HIGH", "2500", "MID", "1000"});
  std::string ranked, error;
  ASSERT_TRUE(rank_standings_text(StandingsKind::cash, 11, raw, &ranked, &error)) << error;
  EXPECT_EQ(ranked,
            crlf_lines({
                "",
                "         @X0E          Top Cash Money Winner's    Week 11",
                "",
                "         @X09              Games    Winning    Last Week    Total ",
                "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money",
                "@X0D       --------------------------------------------------------",
                "HIGH @X0D  $ 2500",
                "MID @X0D  $ 1000",
                "LOW @X0D  $  -40",
            }));
}

TEST(RankStandings, TextIsCutTo72AndEveryPlayerIsRanked) {
  std::string raw = crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 "});
  const std::string long_text(80, 'x');
  for (int i = 0; i < 300; ++i) raw += crlf_lines({long_text, std::to_string(i)});
  std::string ranked, error;
  ASSERT_TRUE(rank_standings_text(StandingsKind::points, 1, raw, &ranked, &error)) << error;
  EXPECT_EQ(pool::testing::count_of(ranked, "\r\n"), 306u);
  EXPECT_NE(ranked.find(std::string(72, 'x') + "     299\r\n"), std::string::npos);
  EXPECT_EQ(ranked.find(std::string(73, 'x')), std::string::npos);
}

// The ranking sorts keys with their line numbers, not the lines: ties come
// out exactly as sort_standings leaves whole entries, for both kinds.
TEST(RankStandings, TiesComeOutAsTheEntrySortLeavesThem) {
  std::string raw = crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 "});
  std::vector<StandingEntry> entries;
  std::uint32_t draw = 12345;
  for (int i = 0; i < 2000; ++i) {
    draw = draw * 1103515245u + 12345u;
    const std::int32_t key = static_cast<std::int32_t>((draw >> 16) % 7) - 2;  // many ties
    const std::string text = "PLAYER " + std::to_string(i);
    raw += crlf_lines({text, std::to_string(key)});
    entries.push_back({key, text});
  }
  sort_standings(entries, 0, static_cast<int>(entries.size()) - 1);
  for (const StandingsKind kind : {StandingsKind::points, StandingsKind::cash}) {
    std::string ranked, error;
    ASSERT_TRUE(rank_standings_text(kind, 3, raw, &ranked, &error)) << error;
    EXPECT_EQ(ranked, format_ranked_standings(kind, 3, entries));
  }
}

TEST(RankStandings, BadKeyLineIsNamed) {
  const std::string raw = crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 ", "ANN", "12", "BOB", "x1"});
  std::string ranked, error;
  EXPECT_FALSE(rank_standings_text(StandingsKind::points, 1, raw, &ranked, &error));
  EXPECT_NE(error.find("line 9"), std::string::npos) << error;
}

}  // namespace
}  // namespace pool::standings
