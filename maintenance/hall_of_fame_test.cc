/*
 * Checks the hall of fame at two levels. The HallOfFame tests call the merge, parse and format
 * functions on values in memory. The UpdateHallOfFameTest cases write the season's leader files,
 * run update_hall_of_fame through a visit, and compare the list files and the screen file it
 * leaves. They build their expected files with the same formatting functions in places, which is
 * why the list format is first pinned to literal text.
 */
#include "maintenance/hall_of_fame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "session/session.h"
#include "testing/door_fixture.h"
#include "visit_state/visit.h"

namespace pool::maintenance {
namespace {

using pool::testing::crlf_lines;
using pool::testing::exit_code_of;
using pool::testing::read_file;
using pool::testing::write_file;
using ::testing::HasSubstr;

// Names follow the order of the values: the first is "OLD A", the tenth "OLD J". Nothing is
// sorted, so the values must be given best first, as the merge expects.
HallOfFameList list_of(std::initializer_list<std::int32_t> values) {
  HallOfFameList list;
  char name = 'A';
  for (std::int32_t value : values) list.push_back({std::string("OLD ") + name++, value});
  return list;
}

// Reduces a merged list to its order, which is what the merge table compares; the values are not
// checked there.
std::vector<std::string> names_of(const HallOfFameList& list) {
  std::vector<std::string> names;
  for (const HallOfFameEntry& entry : list) names.push_back(entry.name);
  return names;
}

// Each row merges one leader called "NEW" into a list. With 50 against 100 down to 10, "OLD F"
// also has 50 and is not smaller, so the first smaller entry is "OLD G" with 40: "NEW" takes
// seventh place and "OLD J" drops off the end.
TEST(HallOfFame, MergeTable) {
  const auto ten = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
  struct Row {
    const char* what;
    HallOfFameList list;
    std::int32_t leader;
    std::vector<std::string> names;
  } const rows[] = {
      {"equal to the 10th is not added",
       list_of(ten),
       10,
       {"OLD A", "OLD B", "OLD C", "OLD D", "OLD E", "OLD F", "OLD G", "OLD H", "OLD I", "OLD J"}},
      {"above the 10th takes its place",
       list_of(ten),
       11,
       {"OLD A", "OLD B", "OLD C", "OLD D", "OLD E", "OLD F", "OLD G", "OLD H", "OLD I", "NEW"}},
      {"above every entry goes first",
       list_of(ten),
       101,
       {"NEW", "OLD A", "OLD B", "OLD C", "OLD D", "OLD E", "OLD F", "OLD G", "OLD H", "OLD I"}},
      {"equal to a middle entry goes behind it",
       list_of(ten),
       50,
       {"OLD A", "OLD B", "OLD C", "OLD D", "OLD E", "OLD F", "NEW", "OLD G", "OLD H", "OLD I"}},
      {"an empty leader exceeds none of a new list", new_hall_of_fame_list(), 0,
       std::vector<std::string>(10, "NO ONE")},
      {"anything above 0 heads a new list",
       new_hall_of_fame_list(),
       1,
       {"NEW", "NO ONE", "NO ONE", "NO ONE", "NO ONE", "NO ONE", "NO ONE", "NO ONE", "NO ONE",
        "NO ONE"}},
      {"signed: 0 is above a loss", list_of({5, -5, -9}), 0, {"OLD A", "NEW", "OLD B", "OLD C"}},
      {"a short list gains no place below its last", list_of({5, 3}), 1, {"OLD A", "OLD B"}},
  };
  // The row's text is attached to the failure message, since all rows share this one check.
  for (const Row& row : rows) {
    const HallOfFameList merged = merge_into_hall_of_fame(row.list, {"NEW", row.leader});
    EXPECT_EQ(names_of(merged), row.names) << row.what;
  }
}

// Parsing and formatting must be exact opposites here, because a list is read, merged and
// rewritten as a whole at each update.
TEST(HallOfFame, ListFileRoundTripAndBadNumber) {
  const std::string text = crlf_lines({"ACE", "42", "NO ONE", "0"});
  HallOfFameList list;
  std::string error;
  ASSERT_TRUE(parse_hall_of_fame_list(text, true, &list, &error)) << error;
  EXPECT_EQ(list, (HallOfFameList{{"ACE", 42}, {"NO ONE", 0}}));
  EXPECT_EQ(format_hall_of_fame_list(list), text);
  // Points keep 16 bits, money all 32.
  ASSERT_TRUE(parse_hall_of_fame_list(crlf_lines({"X", "70000"}), true, &list, &error));
  // 70000 - 65536 = 4464, the low 16 bits that remain.
  EXPECT_EQ(list[0].value, 4464);
  ASSERT_TRUE(parse_hall_of_fame_list(crlf_lines({"X", "70000"}), false, &list, &error));
  EXPECT_EQ(list[0].value, 70000);
  EXPECT_FALSE(parse_hall_of_fame_list(crlf_lines({"A", "1", "B", "lots"}), false, &list, &error));
  EXPECT_EQ(error, "line 4");
  // A number looked for over empty lines: the line of the word is named.
  EXPECT_FALSE(
      parse_hall_of_fame_list(crlf_lines({"A", "1", "B", "", "", "lots"}), false, &list, &error));
  EXPECT_EQ(error, "line 6");
}

class UpdateHallOfFameTest : public pool::testing::DoorTest {
 protected:
  // The visit is built on first use, so a test can put its files in place beforehand; later calls
  // return the same one.
  visit_state::Visit& visit() {
    if (!visit_) visit_.emplace(visit_state::Visit{door(), session});
    return *visit_;
  }
  session::Session session;

 private:
  std::optional<visit_state::Visit> visit_;
};

// With no list on file, each leader is merged into ten "NO ONE" entries of 0. Both 42 and 1530
// exceed 0, so each leader goes first and the last "NO ONE" drops out, leaving ten.
TEST_F(UpdateHallOfFameTest, FirstSeasonCreatesBothListsAndTheScreen) {
  write_file("high.vpm", crlf_lines({"ACE", "42"}));
  write_file("cash.vpm", crlf_lines({"MONEYBAGS", "1530"}));
  update_hall_of_fame(visit());
  EXPECT_EQ(
      read_file("hofpts.vpm"),
      crlf_lines({"ACE",    "42", "NO ONE", "0", "NO ONE", "0", "NO ONE", "0", "NO ONE", "0",
                  "NO ONE", "0",  "NO ONE", "0", "NO ONE", "0", "NO ONE", "0", "NO ONE", "0"}));
  // Seventeen characters cover the first entry: nine for the name, four for the number and two for
  // each of the two line ends.
  EXPECT_EQ(read_file("hofcash.vpm").substr(0, 17), "MONEYBAGS\r\n1530\r\n");
  // Names are padded on the left to 26 characters and numbers to 5, so "NO ONE" follows 20 blanks
  // and "0" follows 4.
  const std::string no_one =
      "@X0A                    NO ONE@X0C    0@X0A                    NO ONE @X0D $    0";
  EXPECT_EQ(read_file("hof.vpm"),
            crlf_lines({
                "",
                "@X0A                            Last Season's Results",
                "",
                "@X0C     ACE@X0E finished as Champion winning@X0C 42@X0E games.",
                "",
                "     @X0EThe high money winner was@X0D MONEYBAGS@X0E with a total of@X0D $1530.",
                "@X0C                         Top 10 all time Hall of Fame",
                "",
                "@X0B            High Season Game Winners           High Cash Money Winners",
                "",
                std::string("@X0E  1@X0A                       ACE@X0C   42@X0A") +
                    "                 MONEYBAGS @X0D $ 1530",
                "@X0E  2" + no_one,
                "@X0E  3" + no_one,
                "@X0E  4" + no_one,
                "@X0E  5" + no_one,
                "@X0E  6" + no_one,
                "@X0E  7" + no_one,
                "@X0E  8" + no_one,
                "@X0E  9" + no_one,
                "@X0E 10" + no_one,
            }));
  // No work file is left behind.
  EXPECT_EQ(
      pool::testing::directory_entries(),
      (std::vector<std::string>{"cash.vpm", "high.vpm", "hof.vpm", "hofcash.vpm", "hofpts.vpm"}));
}

// An empty leader file counts as a value of 0, which is not above 10 or the 0 of a new list, so
// neither list gains an entry. The missing cash list is still created.
TEST_F(UpdateHallOfFameTest, EmptyLeadersAddNobodyAndShowAnEmptyName) {
  write_file("high.vpm", "");
  write_file("cash.vpm", "");
  const std::string points = format_hall_of_fame_list(list_of({30, 20, 10}));
  write_file("hofpts.vpm", points);
  update_hall_of_fame(visit());
  EXPECT_EQ(read_file("hofpts.vpm"), points);
  EXPECT_EQ(read_file("hofcash.vpm"), format_hall_of_fame_list(new_hall_of_fame_list()));
  const std::string screen = read_file("hof.vpm");
  EXPECT_THAT(screen,
              HasSubstr("\r\n@X0C     @X0E finished as Champion winning@X0C 0@X0E games.\r\n"));
  EXPECT_THAT(screen, HasSubstr("winner was@X0D @X0E with a total of@X0D $0.\r\n"));
  // One place line for each entry of the points list.
  EXPECT_EQ(pool::testing::count_of(screen, "\r\n@X0E "), 3u);
}

// A list file without entries must behave like a missing one. Merged as it stands, it would stay
// empty for good, since a leader is only placed in front of a smaller entry.
TEST_F(UpdateHallOfFameTest, AnEmptiedListIsANewOne) {
  write_file("high.vpm", crlf_lines({"ACE", "42"}));
  write_file("cash.vpm", crlf_lines({"MONEYBAGS", "1530"}));
  // "\x1a" is the DOS end-of-file character; a file holding only that has no entries either. The
  // leader files are written once, as the update only reads them.
  for (const char* emptied : {"", "\x1a"}) {
    SCOPED_TRACE(::testing::Message() << "list \"" << emptied << "\"");
    write_file("hofpts.vpm", emptied);
    write_file("hofcash.vpm", emptied);
    update_hall_of_fame(visit());
    HallOfFameList expected = new_hall_of_fame_list();
    // The expected list is built by hand rather than with the merge function, so a mistake in
    // merging cannot hide itself.
    expected.insert(expected.begin(), HallOfFameEntry{"ACE", 42});
    expected.pop_back();
    EXPECT_EQ(read_file("hofpts.vpm"), format_hall_of_fame_list(expected));
    EXPECT_EQ(read_file("hofcash.vpm").substr(0, 17), "MONEYBAGS\r\n1530\r\n");
    EXPECT_EQ(pool::testing::count_of(read_file("hof.vpm"), "\r\n@X0E "), 10u);
  }
}

// Both lists are parsed before either is written, so the bad number ends the run with the cash
// list still as it was.
TEST_F(UpdateHallOfFameTest, BadNumberInAListIsFatalAndNamesTheFile) {
  write_file("high.vpm", crlf_lines({"ACE", "42"}));
  write_file("cash.vpm", crlf_lines({"MONEYBAGS", "1530"}));
  write_file("hofcash.vpm", crlf_lines({"RICH", "$900"}));
  EXPECT_EQ(exit_code_of([&] { update_hall_of_fame(visit()); }), 99);
  EXPECT_THAT(console.str(), HasSubstr("line 2 of file hofcash.vpm"));
  EXPECT_EQ(read_file("hofcash.vpm"), crlf_lines({"RICH", "$900"}));
}

}  // namespace
}  // namespace pool::maintenance
