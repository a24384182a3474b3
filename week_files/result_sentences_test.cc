#include "week_files/result_sentences.h"

#include <gtest/gtest.h>

#include "testing/door_fixture.h"
#include "week_files/last_game_points.h"

namespace pool::week_files {
namespace {

using pool::testing::crlf_lines;

TEST(ResultSentences, EachResultHasItsSentenceWithNamesUpperCased) {
  struct Row {
    const char* result;
    std::optional<std::string> line;
  } const rows[] = {
      {"H", "@X0AARMY @X0E defeated @X0C NAVY @X0E at home......................"},
      {"V", "@X0ANAVY @X0E defeated @X0C ARMY @X0E on the road.................."},
      {"T", "@X0ANAVY @X0E and @X0C ARMY @X0E tied..............................."},
      {"Home", "@X0AARMY @X0E defeated @X0C NAVY @X0E at home......................"},
      {"0", std::nullopt},  // week 0
      {"N", std::nullopt},
      {"h", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(format_result_sentence(row.result, "navy", "Army"), row.line) << row.result;
  }
}

TEST(ResultSentences, LinesAreCutAtSeventyCharacters) {
  const auto line = format_result_sentence("V", "Southern Methodist", "Texas Christian");
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "@X0ASOUTHERN METHODIST @X0E defeated @X0C TEXAS CHRISTIAN @X0E on the ");
  EXPECT_EQ(line->size(), 70u);

  const auto short_line = format_result_sentence("H", "A", "B");
  ASSERT_TRUE(short_line);
  EXPECT_EQ(*short_line, "@X0AB @X0E defeated @X0C A @X0E at home......................");
}

TEST(ResultSentences, FileHasALinePerKnownResultThenAnEmptyLine) {
  const std::string bytes = format_result_sentences(
      {{"H", "Navy", "Army"}, {"X", "Rice", "Duke"}, {"T", "Iowa", "Ohio"}});
  EXPECT_EQ(bytes, crlf_lines({*format_result_sentence("H", "Navy", "Army"),
                               *format_result_sentence("T", "Iowa", "Ohio"), ""}));
  // Week 0: only the closing empty line.
  EXPECT_EQ(format_result_sentences({{"0", "Navy", "Army"}}), "\r\n");

  const auto read = parse_result_sentences(bytes + std::string(80, 'x') + "\r\n", 5);
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(read[0], *format_result_sentence("H", "Navy", "Army"));
  EXPECT_EQ(read[2], "");
  EXPECT_EQ(read[3], std::string(70, 'x'));
  EXPECT_EQ(read[4], "");  // past the end
}

TEST(LastGamePoints, TotalLineIsQuotedAsItStands) {
  struct Row {
    std::int16_t week;
    const char* total_line;
    const char* line;
  } const rows[] = {
      {3, "45", "@X0ETotal score in the last game was @X0C45 @X0EPoints."},
      {3, "7", "@X0ETotal score in the last game was @X0C7 @X0EPoints."},
      {3, "1234", "@X0ETotal score in the last game was @X0C123 @X0EPoints."},
      {3, "", "@X0ETotal score in the last game was @X0C @X0EPoints."},
      {0, "45", "    @X0CNo Games Scheduled!"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(format_last_game_points(row.week, row.total_line), row.line)
        << row.week << " " << row.total_line;
    const std::string bytes = format_last_game_points_file(row.week, row.total_line);
    EXPECT_EQ(bytes, std::string(row.line) + "\r\n");
    EXPECT_EQ(parse_last_game_points(bytes), row.line);
  }
  EXPECT_EQ(parse_last_game_points(""), "");
}

}  // namespace
}  // namespace pool::week_files
