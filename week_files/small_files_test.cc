// odds.vpm, winsort.vp1/vp2, winners.vpm and the leader files.
#include <gtest/gtest.h>

#include "testing/door_fixture.h"
#include "week_files/leader_file.h"
#include "week_files/odds_file.h"
#include "week_files/winner_candidates.h"
#include "week_files/winners_line.h"

namespace pool::week_files {
namespace {

using pool::testing::crlf_lines;

TEST(OddsFile, WinsAreReadBackAGameAtATime) {
  const std::string bytes = format_odds_file({3, 1, 0, 0, 7});
  EXPECT_EQ(bytes, crlf_lines({"3", "1", "0", "0", "7"}));
  std::vector<GameOdds> odds;
  files::Status error;
  ASSERT_TRUE((error = parse_odds_file(bytes, &odds)).ok()) << error.message();
  // A lone last line pairs with 0, as a read past the end gives.
  EXPECT_EQ(odds, (std::vector<GameOdds>{{3, 1}, {0, 0}, {7, 0}}));

  ASSERT_TRUE((error = parse_odds_file("", &odds)).ok());
  EXPECT_TRUE(odds.empty());

  EXPECT_FALSE((error = parse_odds_file(crlf_lines({"3", "1", "x"}), &odds)).ok());
  EXPECT_NE(error.message().find("line 3"), std::string::npos) << error.message();
}

TEST(WinnerCandidates, ThreeLinesACandidate) {
  const std::vector<WinnerCandidate> candidates = {{"JOHN Q PUBLIC", 44, 21}, {"AMY", 0, 0}};
  const std::string bytes = format_winner_candidates(candidates);
  EXPECT_EQ(bytes, crlf_lines({"JOHN Q PUBLIC", "44", "21", "AMY", "0", "0"}));
  std::vector<WinnerCandidate> read;
  files::Status error;
  ASSERT_TRUE((error = parse_winner_candidates(bytes, &read)).ok()) << error.message();
  EXPECT_EQ(read, candidates);

  ASSERT_TRUE((error = parse_winner_candidates("", &read)).ok());
  EXPECT_TRUE(read.empty());

  // Names are read as 25 characters.
  ASSERT_TRUE(
      (error = parse_winner_candidates(crlf_lines({std::string(30, 'N'), "1", "2"}), &read)).ok());
  EXPECT_EQ(read[0].name, std::string(25, 'N'));

  EXPECT_FALSE((error = parse_winner_candidates(crlf_lines({"AMY", "44", "many"}), &read)).ok());
  EXPECT_NE(error.message().find("line 3"), std::string::npos) << error.message();
}

TEST(WinnersLine, FieldsOfTwentyFourFiveAndFive) {
  EXPECT_EQ(format_winners_file("JOHN Q PUBLIC", 9, 31),
            std::string(11, ' ') + "JOHN Q PUBLIC" + "    9" + "   31" + "\r\n");
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  EXPECT_EQ(format_winners_file(name, 10, 100), name + "   10  100\r\n");
}

TEST(LeaderFile, NameAndValue) {
  struct Row {
    const char* name;
    std::string bytes;
    LeaderEntry leader;
    std::optional<std::int32_t> number;
  } const rows[] = {
      {"written by the run",
       format_leader_file("JOHN Q PUBLIC", 185),
       {"JOHN Q PUBLIC", "185"},
       185},
      {"empty file: no leader", "", {"", ""}, 0},
      {"name cut to 25",
       crlf_lines({std::string(30, 'N'), "12"}),
       {std::string(25, 'N'), "12"},
       12},
      {"negative amount", format_leader_file("AMY", -20), {"AMY", "-20"}, -20},
      {"value not a number", crlf_lines({"AMY", "lots"}), {"AMY", "lots"}, std::nullopt},
  };
  for (const Row& row : rows) {
    const LeaderEntry leader = parse_leader_file(row.bytes);
    EXPECT_EQ(leader, row.leader) << row.name;
    EXPECT_EQ(leader_number(leader), row.number) << row.name;
  }
  EXPECT_EQ(format_leader_file("AMY", 7), "AMY\r\n7\r\n");
}

}  // namespace
}  // namespace pool::week_files
