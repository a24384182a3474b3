#include "week_files/season_ledger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pool::week_files {
namespace {

// The figures fit together: 9 correct of 12 picked, and 9 + 3 bonus = 12 points. A test that
// changes picked or correct must keep correct between 0 and picked, or the line no longer parses.
LedgerLine line_of(std::int16_t week, std::string name) {
  LedgerLine line;
  line.week = week;
  line.name = std::move(name);
  line.picked = 12;
  line.correct = 9;
  line.bonus = 3;
  line.points = 12;
  line.won = 250;
  line.lost = 40;
  line.cash = 1210;
  line.rank = 2;
  return line;
}

// The text is spelled out instead of taken from kLedgerHeader, so an edit of that constant fails
// here. parse_ledger would refuse every ledger already written with the old header.
TEST(SeasonLedger, HeaderIsTheAgreedLine) {
  EXPECT_EQ(format_ledger_header(), "week,name,picked,correct,bonus,points,won,lost,cash,rank\r\n");
}

// How a name is written, and that a reader gets the stored name back (less
// its trailing blanks).
TEST(SeasonLedger, NamesAreQuotedAndGuardedAgainstFormulas) {
  // read differs from stored only by the trimmed blanks. The 'QUOTED row shows why a leading
  // apostrophe is guarded too: the reader drops exactly one, so without the added one the name
  // would come back as QUOTED.
  struct Row {
    const char* stored;
    const char* written;  // the name field
    const char* read;
  } const rows[] = {
      {"JOHN Q PUBLIC", "\"JOHN Q PUBLIC\"", "JOHN Q PUBLIC"},
      {"ANN   ", "\"ANN\"", "ANN"},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\"", "SAY \"HI\""},
      {"A,B", "\"A,B\"", "A,B"},
      {"=SUM(A1)", "\"'=SUM(A1)\"", "=SUM(A1)"},
      {"+1", "\"'+1\"", "+1"},
      {"-DASH", "\"'-DASH\"", "-DASH"},
      {"@HOME", "\"'@HOME\"", "@HOME"},
      {"'QUOTED", "\"''QUOTED\"", "'QUOTED"},
      {"\tTAB", "\"'\tTAB\"", "\tTAB"},
      {"\rCR", "\"'\rCR\"", "\rCR"},
      {"MID=DLE", "\"MID=DLE\"", "MID=DLE"},
      {"\x8e\x99", "\"\x8e\x99\"", "\x8e\x99"},  // code page 437 bytes as they are
      {"", "\"\"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    const std::string text = format_ledger_line(line_of(4, row.stored));
    // Everything after the name is line_of's figures in header order, so a mismatch here points to
    // the name field.
    EXPECT_EQ(text, std::string("4,") + row.written + ",12,9,3,12,250,40,1210,2\r\n");
    std::vector<LedgerWeek> weeks;
    std::string error;
    ASSERT_TRUE(parse_ledger(format_ledger_header() + text, &weeks, &error)) << error;
    ASSERT_EQ(weeks.size(), 1u);
    ASSERT_EQ(weeks[0].lines.size(), 1u);
    // The whole line is compared, not just the name: a comma or quote inside the name that shifted
    // the later fields would show in the figures.
    EXPECT_EQ(weeks[0].lines[0], line_of(4, row.read));
  }
}

// picked, correct, bonus and rank sit at the lowest values the parser's rules allow; the other
// figures go to the ends of their types or below zero. points is -32768 beside 0 correct and 0
// bonus, so the parser does not hold points to their sum.
TEST(SeasonLedger, FiguresAtTheEndsOfTheirTypesReadBack) {
  LedgerLine line = line_of(999, "X");
  line.picked = 0;
  line.correct = 0;
  line.bonus = 0;
  line.points = -32768;
  line.won = 2147483647;
  // The lowest 32-bit value is reached by subtraction because 2147483648 itself does not fit a
  // 32-bit int literal.
  line.lost = -2147483647 - 1;
  line.cash = -5;
  line.rank = 1;
  const std::string text = format_ledger_line(line);
  EXPECT_EQ(text, "999,\"X\",0,0,0,-32768,2147483647,-2147483648,-5,1\r\n");
  LedgerLine read;
  std::string error;
  // parse_ledger_line takes the text without its line end, so the two characters CR LF are cut off
  // first.
  ASSERT_TRUE(parse_ledger_line(text.substr(0, text.size() - 2), &read, &error)) << error;
  EXPECT_EQ(read, line);
}

// Lines of one week stay together; a week scored again later is a block
// of its own. A name holding a line end does not split its line, and a
// ledger without its last line end reads whole.
TEST(SeasonLedger, ReadsRunsInFileOrder) {
  // The weeks run 1, 1, 2, 1, 3. The last line is written by hand because format_ledger_line ends
  // its lines with CR LF, and this one must lack it.
  const std::string bytes = format_ledger_header() + format_ledger_line(line_of(1, "ANN")) +
                            format_ledger_line(line_of(1, "BO\r\nB")) +
                            format_ledger_line(line_of(2, "ANN")) +
                            format_ledger_line(line_of(1, "ANN")) + "3,\"CY\",1,1,0,1,0,0,1000,1";
  std::vector<LedgerWeek> weeks;
  std::string error;
  ASSERT_TRUE(parse_ledger(bytes, &weeks, &error)) << error;
  LedgerLine cy = line_of(3, "CY");
  cy.picked = 1;
  cy.correct = 1;
  cy.bonus = 0;
  cy.points = 1;
  cy.won = 0;
  cy.lost = 0;
  cy.cash = 1000;
  cy.rank = 1;
  // Four blocks from five lines: the third line of week 1 comes after week 2, so it opens a new
  // block and does not join the first.
  const std::vector<LedgerWeek> expected = {
      {1, {line_of(1, "ANN"), line_of(1, "BO\r\nB")}},
      {2, {line_of(2, "ANN")}},
      {1, {line_of(1, "ANN")}},
      {3, {cy}},
  };
  EXPECT_EQ(weeks, expected);

  // weeks still holds the four blocks from above, so the empty result also proves that
  // parse_ledger replaces the old content and does not add to it.
  ASSERT_TRUE(parse_ledger("", &weeks, &error));
  EXPECT_TRUE(weeks.empty());
  ASSERT_TRUE(parse_ledger(format_ledger_header(), &weeks, &error));
  EXPECT_TRUE(weeks.empty());
}

// A damaged ledger is refused with the line that holds the fault.
TEST(SeasonLedger, DamageNamesTheFileAndLine) {
  const std::string good = format_ledger_line(line_of(1, "ANN"));
  struct Row {
    std::string bytes;
    std::string error;
  } const rows[] = {
      {"week,name\r\n" + good,
       "ledger.csv line 1: the first line is not the header "
       "\"week,name,picked,correct,bonus,points,won,lost,cash,rank\""},
      {good,
       "ledger.csv line 1: the first line is not the header "
       "\"week,name,picked,correct,bonus,points,won,lost,cash,rank\""},
      {format_ledger_header() + good + "1,\"BOB\",12,9,3,12,250,40,1210\r\n",
       "ledger.csv line 3: the line has 9 fields, not 10"},
      {format_ledger_header() + good + "1,\"BOB\",12,9,3,12,250,40,1210,2,7\r\n",
       "ledger.csv line 3: the line has 11 fields, not 10"},
      {format_ledger_header() + "\r\n", "ledger.csv line 2: the line has 1 field, not 10"},
      {format_ledger_header() + "1,BOB,12,9,3,12,250,40,1210,2\r\n",
       "ledger.csv line 2: the name is not one field in double quotes"},
      {format_ledger_header() + "1,\"BOB\"X,12,9,3,12,250,40,1210,2\r\n",
       "ledger.csv line 2: the name's closing quote is not followed by a comma"},
      {format_ledger_header() + good + "2,\"BO\r\nB,1,1,0,1,0,0,1000,1\r\n",
       "ledger.csv line 3: a name's double quote is not closed before the end of the file"},
      {format_ledger_header() + "x1,\"BOB\",12,9,3,12,250,40,1210,2\r\n",
       "ledger.csv line 2: the week \"x1\" is not a whole number from -32768 to 32767"},
      {format_ledger_header() + "1,\"BOB\",+12,9,3,12,250,40,1210,2\r\n",
       "ledger.csv line 2: the picked count \"+12\" is not a whole number from -32768 to 32767"},
      {format_ledger_header() + "1,\"BOB\",12,9,3,32768,250,40,1210,2\r\n",
       "ledger.csv line 2: the points \"32768\" is not a whole number from -32768 to 32767"},
      {format_ledger_header() + "1,\"BOB\",12,9,3,12,250,40,2147483648,2\r\n",
       "ledger.csv line 2: the cash \"2147483648\" is not a whole number from -2147483648 to "
       "2147483647"},
      {format_ledger_header() + "1,\"BOB\",12,9,3,12, 250,40,1210,2\r\n",
       "ledger.csv line 2: the money won \" 250\" is not a whole number from -2147483648 to "
       "2147483647"},
      {format_ledger_header() + "1,\"BOB\",12,9,3,12,250,,1210,2\r\n",
       "ledger.csv line 2: the money lost \"\" is not a whole number from -2147483648 to "
       "2147483647"},
      {format_ledger_header() + "1,\"BOB\",15,9,3,12,250,40,1210,2\r\n",
       "ledger.csv line 2: the picked count 15 is not 0 to 14"},
      {format_ledger_header() + "1,\"BOB\",8,9,3,12,250,40,1210,2\r\n",
       "ledger.csv line 2: the correct count 9 is not 0 to the 8 picked"},
      {format_ledger_header() + "1,\"BOB\",12,-1,3,12,250,40,1210,2\r\n",
       "ledger.csv line 2: the correct count -1 is not 0 to the 12 picked"},
      {format_ledger_header() + "1,\"BOB\",12,9,-3,12,250,40,1210,2\r\n",
       "ledger.csv line 2: the bonus -3 is below 0"},
      {format_ledger_header() + "1,\"BOB\",12,9,3,12,250,40,1210,0\r\n",
       "ledger.csv line 2: the rank 0 is below 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    std::vector<LedgerWeek> weeks;
    std::string error;
    EXPECT_FALSE(parse_ledger(row.bytes, &weeks, &error));
    EXPECT_EQ(error, row.error);
    // Some rows hold ANN's sound line before the fault; it must not be handed over either, so a
    // caller never works with part of a ledger.
    EXPECT_TRUE(weeks.empty());
  }
}

// The line named is the physical line, counted past names that hold line
// ends.
TEST(SeasonLedger, LineNumbersCountLineEndsInsideNames) {
  const std::string bytes = format_ledger_header() + format_ledger_line(line_of(1, "A\r\nB\nC")) +
                            "1,\"D\",12,9,3,12,250,40,1210\r\n";
  std::vector<LedgerWeek> weeks;
  std::string error;
  EXPECT_FALSE(parse_ledger(bytes, &weeks, &error));
  EXPECT_EQ(error, "ledger.csv line 5: the line has 9 fields, not 10");
}

}  // namespace
}  // namespace pool::week_files
