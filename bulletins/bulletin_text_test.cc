#include "bulletins/bulletin_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/door_fixture.h"

namespace pool::bulletins {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;

// The colour sequences, spelled out here so a wrong constant shows.
#define ESC "\x1b"
constexpr const char* kW = ESC "[1;37m";
constexpr const char* kR = ESC "[1;31m";
constexpr const char* kB = ESC "[1;34m";
constexpr const char* kG = ESC "[1;32m";
constexpr const char* kY = ESC "[1;33m";
constexpr const char* kM = ESC "[1;35m";
constexpr const char* kC = ESC "[1;36m";
constexpr const char* kReset = ESC "[0m";

std::string s(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

// The ranked standings of week 3 with two players, as the door writes them.
const std::string kScores = crlf_lines({
    "",
    "         @X0E         Current Player Standing's   Week 3",
    "",
    "         @X09               Games      Winning     Last     Total ",
    "         @X09      Name     Played    Percentage   Week     Points ",
    "@X0D       --------------------------------------------------------",
    "@X0A       JOHN Q PUBLIC @X0B      20@X0F       75.00%   @X0A    8  @X0C      15",
    "@X0A                  AL @X0B       4@X0F        0.00%   @X0A    0  @X0C       0",
});
const std::string kCash = crlf_lines({
    "",
    "         @X0E          Top Cash Money Winner's    Week 3",
    "",
    "         @X09              Games    Winning    Last Week    Total ",
    "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money",
    "@X0D       --------------------------------------------------------",
    "@X0A       JOHN Q PUBLIC @X0B    20@X0F     75.00% @X0A    120@X0C    35 @X0D  $ 1185",
    "@X0A                  AL @X0B     4@X0F      0.00% @X0A     10@X0C     0 @X0D  $ 1010",
});

TEST(BulletinText, SmallStandingsPairMakesAllFourBulletins) {
  const Bulletins made = make_bulletins(kScores, kCash);
  EXPECT_EQ(made.ascii_points,
            crlf_lines({
                "",
                "                  Current Player Standing's   Week 3",
                "",
                "                        Games      Winning     Last     Total",
                "               Name     Played    Percentage   Week     Points",
                "       -------------------------------------------------------- ",
                "       JOHN Q PUBLIC       20       75.00%       8        15",
                "                  AL        4        0.00%       0         0",
            }));
  EXPECT_EQ(made.ansi_points,
            crlf_lines({
                "",
                s({"          ", kY, "        Current Player Standing's   Week 3"}),
                "",
                s({kB, "                        Games      Winning     Last     Total"}),
                s({kB, "               Name     Played    Percentage   Week     Points"}),
                s({kM, "       --------------------------------------------------------"}),
                s({kG, "       JOHN Q PUBLIC ", kC, "      20", kW, "       75.00%   ", kG,
                   "    8  ", kR, "      15"}),
                s({kG, "                  AL ", kC, "       4", kW, "        0.00%   ", kG,
                   "    0  ", kR, "       0", kReset}),
            }));
  EXPECT_EQ(made.ascii_cash, crlf_lines({
                                 "",
                                 "                   Top Cash Money Winner's    Week 3",
                                 "",
                                 "                       Games    Winning    Last Week    Total",
                                 "               Name    Played   Percent    Won  Lost    Money",
                                 "       -------------------------------------------------------- ",
                                 "       JOHN Q PUBLIC     20     75.00%     120    35   $ 1185",
                                 "                  AL      4      0.00%      10     0   $ 1010",
                             }));
  EXPECT_EQ(made.ansi_cash,
            crlf_lines({
                "",
                s({"          ", kY, "         Top Cash Money Winner's    Week 3"}),
                "",
                s({kB, "                       Games    Winning    Last Week    Total"}),
                s({kB, "               Name    Played   Percent    ", kG, "Won  ", kR, "Lost    ",
                   kB, "Money"}),
                s({kM, "       -------------------------------------------------------- "}),
                s({kG, "       JOHN Q PUBLIC ", kC, "    20", kW, "     75.00% ", kG, "    120", kR,
                   "    35 ", kM, "  $ 1185"}),
                s({kG, "                  AL ", kC, "     4", kW, "      0.00% ", kG, "     10", kR,
                   "     0 ", kM, "  $ 1010", kReset}),
            }));
}

TEST(BulletinText, SeasonStartFormGivesTitlesAndHeadingsOnly) {
  const std::string empty_scores =
      crlf_lines({"", "         @X0C      Sorry, no scores yet!", "", "", ""});
  const std::string empty_cash =
      crlf_lines({"", "         @X0C      Sorry, no money won yet!", "", "", ""});
  const Bulletins made = make_bulletins(empty_scores, empty_cash);
  EXPECT_EQ(made.ascii_points,
            crlf_lines({
                "",
                "               Sorry, no scores yet!",
                "",
                "                        Games      Winning     Last     Total",
                "               Name     Played    Percentage   Week     Points",
                "       -------------------------------------------------------- ",
            }));
  EXPECT_EQ(made.ansi_cash,
            crlf_lines({
                "",
                s({"          ", kY, "     Sorry, no money won yet!"}),
                "",
                s({kB, "                       Games    Winning    Last Week    Total"}),
                s({kB, "               Name    Played   Percent    ", kG, "Won  ", kR, "Lost    ",
                   kB, "Money"}),
                s({kM, "       -------------------------------------------------------- ", kReset}),
            }));
  EXPECT_TRUE(made.ansi_points.ends_with(
      s({kM, "       --------------------------------------------------------", kReset, "\r\n"})));
  EXPECT_EQ(count_of(made.ansi_points, "\r\n"), 6u);
  EXPECT_EQ(count_of(made.ascii_cash, "\r\n"), 6u);
}

// Standings written before the door cut names to their column hold longer
// names whole, and the ranking cut each such line at 72 characters before
// its key. The bulletins put them back into the columns: the name cut to
// 19, every figure in its field, and the Lost figure, which lost one digit
// or more (a 25-character name left none of it), blank rather than wrong.
TEST(BulletinText, LongNamesOfOlderStandingsKeepTheColumns) {
  for (const std::size_t length : {20u, 22u, 25u}) {
    const std::string name = std::string("ABCDEFGHIJKLMNOPQRSTUVWXY").substr(0, length);
    SCOPED_TRACE(name);
    const std::string shown = name.substr(0, 19);
    const std::string raw_scores =
        "@X0A " + name + " @X0B      20@X0F       50.00%   @X0A    3  @X0C ";
    const std::string raw_cash =
        "@X0A " + name + " @X0B    20@X0F     50.00% @X0A    120@X0C    35";
    std::string scores = kScores;
    scores.insert(scores.find("@X0A                  AL"),
                  raw_scores.substr(0, 72) + "      10\r\n");
    std::string cash = kCash;
    cash.insert(cash.find("@X0A                  AL"),
                raw_cash.substr(0, 72) + " @X0D  $  940\r\n");
    const Bulletins made = make_bulletins(scores, cash);
    EXPECT_TRUE(made.ascii_points.ends_with(crlf_lines({
        "       JOHN Q PUBLIC       20       75.00%       8        15",
        " " + shown + "       20       50.00%       3        10",
        "                  AL        4        0.00%       0         0",
    }))) << made.ascii_points;
    EXPECT_TRUE(made.ascii_cash.ends_with(crlf_lines({
        "       JOHN Q PUBLIC     20     75.00%     120    35   $ 1185",
        " " + shown + "     20     50.00%     120         $  940",
        "                  AL      4      0.00%      10     0   $ 1010",
    }))) << made.ascii_cash;
    EXPECT_NE(made.ansi_points.find(s({kG, " " + shown + " ", kC, "      20", kW,
                                       "       50.00%   ", kG, "    3  ", kR, "      10"})),
              std::string::npos)
        << made.ansi_points;
    for (const std::string* out :
         {&made.ascii_points, &made.ansi_points, &made.ascii_cash, &made.ansi_cash}) {
      EXPECT_EQ(out->find("@X"), std::string::npos) << *out;
    }
  }
}

TEST(BulletinText, RankingOf250PlayersGives256LinesEach) {
  std::string scores = kScores.substr(0, kScores.find("@X0A       JOHN"));
  std::string cash = kCash.substr(0, kCash.find("@X0A       JOHN"));
  for (int i = 250; i >= 1; --i) {
    std::string name = "PLAYER " + std::to_string(i);
    name.insert(0, 19 - name.size(), ' ');
    std::string points = std::to_string(i);
    points.insert(0, 8 - points.size(), ' ');
    scores += "@X0A " + name + " @X0B      17@X0F       50.00%   @X0A    4  @X0C" + points + "\r\n";
    cash += "@X0A " + name + " @X0B    17@X0F     50.00% @X0A     20@X0C    10 @X0D  $ 1010\r\n";
  }
  const Bulletins made = make_bulletins(scores, cash);
  for (const std::string* out :
       {&made.ascii_points, &made.ansi_points, &made.ascii_cash, &made.ansi_cash}) {
    EXPECT_EQ(count_of(*out, "\r\n"), 256u);
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = made.ascii_points.find("\r\n", at)) != std::string::npos;
       at = end + 2) {
    lines.push_back(made.ascii_points.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines[6], "          PLAYER 250       17       50.00%       4       250");
  EXPECT_EQ(lines[255], "            PLAYER 1       17       50.00%       4         1");
}

TEST(BulletinText, CutFieldsRunsOutOnShortLines) {
  const std::size_t lengths[] = {2, 3, 4};
  struct Row {
    const char* line;
    std::vector<std::string> fields;
  } const rows[] = {
      {"abcdefghijXYZ", {"ab", "cde", "fghi"}},  // the rest is dropped
      {"abcd", {"ab", "cd", ""}},
      {"", {"", "", ""}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(cut_fields(row.line, lengths), row.fields) << row.line;
  }
  EXPECT_EQ(title_of("         @X0E  T"), " T");
  EXPECT_EQ(title_of("short"), "");
}

TEST(BulletinText, OddInputsGiveHeadingsAndTheirLines) {
  struct Row {
    const char* what;
    std::string scores;
    std::size_t lines;  // of the ASCII points ranking
  } const rows[] = {
      {"an empty file", "", 6},
      {"LF line ends", "\n         @X0E    T\n\n\n\n\n@X0A short\n", 7},
      {"a Ctrl-Z ends the text", kScores + "\x1a@X0A after the end\r\n", 8},
      {"an empty line after the players", kScores + "\r\n", 9},
  };
  for (const Row& row : rows) {
    const Bulletins made = make_bulletins(row.scores, "");
    EXPECT_EQ(count_of(made.ascii_points, "\r\n"), row.lines) << row.what;
    EXPECT_EQ(count_of(made.ansi_cash, "\r\n"), 6u) << row.what;
  }
  EXPECT_EQ(make_bulletins(rows[1].scores, "").ascii_points.substr(0, 18),
            "\r\n             T\r\n");
}

}  // namespace
}  // namespace pool::bulletins
