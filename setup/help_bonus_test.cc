/*
 * Runs find_help_bonus and with_help_bonus over one table of help texts and checks that the two
 * agree. A row with no found_line expects both to return nothing. The other rows check the line
 * and figure found, then the whole rewritten text, byte for byte, so that an altered line ending
 * or colour code would show.
 */
#include "setup/help_bonus.h"

#include <gtest/gtest.h>

#include <string>

namespace pool::setup {
namespace {

// Keeps its CR LF, so a rewrite must leave the line ending alone.
const std::string kSentence =
    "@X07  tie.  Guess the last game's total points exactly for 3 bonus points.\r\n";

TEST(HelpBonus, TheSentenceNamesTheFigureGiven) {
  const struct {
    const char* name;
    std::string text;
    int points;
    std::optional<int> found_line;  // nothing: the text has no such sentence
    int figure;                     // the figure found
    std::string written;
  } cases[] = {
      {"the sample's sentence", "SCORING\r\n" + kSentence, 5, 2, 3,
       "SCORING\r\n@X07  tie.  Guess the last game's total points exactly for 5 bonus "
       "points.\r\n"},
      {"one point is singular", kSentence, 1, 1, 3,
       "@X07  tie.  Guess the last game's total points exactly for 1 bonus point.\r\n"},
      {"from one point back to many", "exactly for 1 bonus point.\r\n", 12, 1, 1,
       "exactly for 12 bonus points.\r\n"},
      {"the first sentence only", kSentence + kSentence, 0, 1, 3,
       "@X07  tie.  Guess the last game's total points exactly for 0 bonus points.\r\n" +
           kSentence},
      {"the same figure changes nothing", kSentence, 3, 1, 3, kSentence},
      {"a help of the sysop's own", "Bonus: 3 points for the exact total.\r\n", 5, std::nullopt, 0,
       ""},
      {"no figure", "exactly for bonus points\r\n", 5, std::nullopt, 0, ""},
      {"the sentence broken over two lines", "exactly for 3\r\nbonus points.\r\n", 5, std::nullopt,
       0, ""},
  };
  // The trace names the failing row, as the expectations are shared.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<HelpBonus> found = find_help_bonus(row.text);
    const std::optional<std::string> written = with_help_bonus(row.text, row.points);
    if (!row.found_line) {
      EXPECT_FALSE(found);
      EXPECT_FALSE(written);
      continue;
    }
    // An assertion, not an expectation, because the next lines dereference found.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->line, *row.found_line);
    EXPECT_EQ(found->figure, row.figure);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, row.written);
    // Reads the rewritten text back, so a figure that grew from one digit to two, as from 1 to 12,
    // must still be found whole.
    EXPECT_EQ(find_help_bonus(*written)->figure, row.points);
  }
}

}  // namespace
}  // namespace pool::setup
