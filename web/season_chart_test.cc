// The leaders' chart from the season ledger's text.

#include "web/season_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "web/standings_page.h"

namespace pool::web {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string ledger(std::initializer_list<std::string_view> lines) {
  std::string out = "week,name,picked,correct,bonus,points,won,lost,cash,rank\r\n";
  for (std::string_view line : lines) out += std::string(line) + "\r\n";
  return out;
}

// name, rank and season points of each leader.
std::vector<std::tuple<std::string, int, std::vector<std::int64_t>>> leaders(const ChartData& c) {
  std::vector<std::tuple<std::string, int, std::vector<std::int64_t>>> out;
  for (const ChartLeader& l : c.leaders) out.emplace_back(l.name, l.rank, l.season_points);
  return out;
}

TEST(SeasonChart, TheTopTenOfTheLatestWeekWithTheirSeasonPoints) {
  // Twelve players in week 2; only the ten ranked first are drawn, best
  // first. LATE joined in week 2; a name guarded against a spreadsheet
  // formula reads back without its '.
  std::string text = ledger({
      R"(1,"ANN",3,2,0,2,0,0,1000,2)",
      R"(1,"'=BOB",3,3,3,6,0,0,1000,1)",
  });
  // P0 to P8 get the ranks 3 to 11, so P7 is the tenth leader and P8 lies just past the last one.
  for (int i = 0; i < 9; ++i) {
    text += "2,\"P" + std::to_string(i) + "\",3,1,0,1,0,0,1000," + std::to_string(i + 3) + "\r\n";
  }
  // ANN and =BOB come after lower ranked players, so the leaders' order has to come from the rank
  // and not from the ledger's order.
  text +=
      "2,\"ANN\",3,3,0,3,0,0,1000,1\r\n2,\"'=BOB\",3,0,0,0,0,0,1000,2\r\n"
      "2,\"LATE\",3,0,0,0,0,0,1000,12\r\n";
  const ChartData chart = chart_of_ledger(text, "ledger.csv");
  ASSERT_EQ(chart.error, "");
  EXPECT_THAT(chart.weeks, ElementsAre(1, 2));
  ASSERT_EQ(chart.leaders.size(), 10u);
  EXPECT_EQ(leaders(chart)[0],
            std::make_tuple(std::string("ANN"), 1, std::vector<std::int64_t>{2, 5}));
  EXPECT_EQ(leaders(chart)[1],
            std::make_tuple(std::string("=BOB"), 2, std::vector<std::int64_t>{6, 6}));
  // P0 first played in week 2.
  EXPECT_EQ(leaders(chart)[2],
            std::make_tuple(std::string("P0"), 3, std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(std::get<0>(leaders(chart)[9]), "P7");

  // On the page: a line per leader, a point per week.
  PageData data;
  data.chart = chart;
  const std::string html = format_standings_page(data, "");
  std::size_t lines = 0;
  for (std::size_t at = html.find("<polyline"); at != std::string::npos;
       at = html.find("<polyline", at + 1)) {
    ++lines;
    const std::size_t points = html.find("points=\"", at) + 8;
    const std::string coords = html.substr(points, html.find('"', points) - points);
    // A point is written as x,y with a blank before the next one, so the commas count the points:
    // one for each of the two weeks.
    EXPECT_EQ(std::count(coords.begin(), coords.end(), ','), 2) << coords;
  }
  EXPECT_EQ(lines, 10u);
  EXPECT_THAT(html, HasSubstr("data-name=\"=BOB\""));
}

TEST(SeasonChart, ANewSeasonStartsAfreshAndAWeekScoredAgainReplacesTheWeeksFromIt) {
  // Week 1 is not above 17, the first week of OLD's season, so that season is cleared. The second
  // week 2 is above the first week 1, so only weeks 2 and 3 are erased before it is put in: 1
  // point, then 1 + 3 = 4.
  const ChartData chart = chart_of_ledger(ledger({
                                              R"(17,"OLD",3,3,0,3,0,0,1000,1)",
                                              R"(1,"ANN",3,1,0,1,0,0,1000,1)",
                                              R"(2,"ANN",3,1,0,1,0,0,1000,1)",
                                              R"(3,"ANN",3,1,0,1,0,0,1000,1)",
                                              R"(2,"ANN",3,3,0,3,0,0,1000,1)",
                                          }),
                                          "ledger.csv");
  EXPECT_THAT(chart.weeks, ElementsAre(1, 2));
  ASSERT_EQ(chart.leaders.size(), 1u);
  EXPECT_THAT(chart.leaders[0].season_points, ElementsAre(1, 4));
}

TEST(SeasonChart, ADamagedOrMissingLedgerGivesNoChart) {
  // BOB is ranked 1 in the last week, so his line is parsed in full and the x in his points is
  // found; in the line of a player who is no leader it would be passed over.
  const ChartData damaged = chart_of_ledger(
      ledger({R"(1,"ANN",3,1,0,1,0,0,1000,1)", R"(2,"BOB",3,1,0,x,0,0,1000,1)"}), "LEDGER.CSV");
  EXPECT_THAT(damaged.error, HasSubstr("LEDGER.CSV line 3"));
  EXPECT_TRUE(damaged.leaders.empty());
  PageData data;
  data.chart = damaged;
  EXPECT_THAT(format_standings_page(data, ""), HasSubstr("No chart: LEDGER.CSV line 3"));

  // An empty text has no header record and no open quote, so the chart has neither weeks nor an
  // error, and the page words that differently from a damaged ledger.
  const ChartData none = chart_of_ledger("", "ledger.csv");
  EXPECT_EQ(none.error, "");
  EXPECT_TRUE(none.weeks.empty());
  data.chart = none;
  EXPECT_THAT(format_standings_page(data, ""),
              HasSubstr("No week has been scored this season yet."));
}

}  // namespace
}  // namespace pool::web
