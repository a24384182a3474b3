#include "standings/rank_standings.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/door_fixture.h"

namespace pool::standings {
namespace {

using door::testing::crlf_lines;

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
  EXPECT_EQ(door::testing::count_of(ranked, "\r\n"), 306u);
  EXPECT_NE(ranked.find(std::string(72, 'x') + "     299\r\n"), std::string::npos);
  EXPECT_EQ(ranked.find(std::string(73, 'x')), std::string::npos);
}

TEST(RankStandings, BadKeyLineIsNamed) {
  const std::string raw = crlf_lines({"1 ", "1 ", "1 ", "1 ", "1 ", "ANN", "12", "BOB", "x1"});
  std::string ranked, error;
  EXPECT_FALSE(rank_standings_text(StandingsKind::points, 1, raw, &ranked, &error));
  EXPECT_NE(error.find("line 9"), std::string::npos) << error;
}

}  // namespace
}  // namespace pool::standings
