/*
 * Checks the index and stamp of the player files against real files in the door's working
 * directory. The first test works on stamp text alone; the others lay out a small board, change
 * one of its files and ask two separate questions: does the stamp still hold, and what does a
 * look-up answer. Look-ups do not test the stamp themselves, so a stale index can be put before
 * them on purpose. Expected record numbers follow from the order of the names given to pool_of,
 * counted from 0.
 */
#include "players/player_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/commit_journal.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "testing/door_fixture.h"

namespace pool::players {
namespace {

using pool::testing::read_file;
using pool::testing::write_file;
using Answer = IndexedName::Answer;

// A blank record already bears the name "*", so record_of("*") gives a free record and any other
// name a record in use.
std::string record_of(const std::string& name) {
  PlayerRecord record = blank_record();
  record.name = name;
  return encode_record(record);
}

// A name's place in the list is its record number, and n names give exactly n * 308 bytes.
std::string pool_of(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) bytes += record_of(name);
  return bytes;
}

std::string roster_of(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

// line with the CRC-32 of the stamp's last figure after it.
std::string signed_stamp(const std::string& line) {
  // Eight hex digits and the closing NUL.
  char check[9];
  std::snprintf(check, sizeof check, "%08x", files::crc32_of(line));
  return line + " " + check + "\n";
}

class PlayerIndexTest : public pool::testing::DoorTest {
 public:
  // Public because the change functions in the rows below reach it through a PlayerIndexTest
  // reference; a TEST_F body is a derived class, and C++ refuses it a protected member through a
  // reference to the base.
  files::DoorFiles& files() { return door().files(); }

 protected:
  // The files of a board the door has seen: pool.vpm (two teams, a free
  // record, a name twice), the roster, the index and the stamp made for them.
  void lay_out_board() {
    write_file(kPlayerFile, pool_of({"ANN", "BEARS", "*", "BOB", "ANN", "CAT"}));
    write_file(kRosterFile, roster_of({"ANN", "BOB", "CAT"}));
    rebuild_index(door().files());
  }
  // The shared lock lasts until the answer is made. Do not call this while a test already holds a
  // lock of its own.
  IndexedName look_up(std::string_view name) {
    files::FileLock held = door().files().lock_shared();
    return look_up_indexed(door().files(), name);
  }
  bool holds() {
    files::FileLock held = door().files().lock_shared();
    return stamp_holds(door().files());
  }
};

TEST(PlayerStampTest, AStampReadsBackAsWrittenAndAnyOtherTextIsNone) {
  PlayerFilesStamp stamp;
  // The last figure, modified_ns, must be 0 here: the text has no place for it, which is why three
  // identities of four figures and two tails make thirteen figures and not fourteen.
  stamp.pool = {2049, 1234567, 308 * 3, 0};
  stamp.pool_tail = 0xDEADBEEF;
  // This inode differs from the pool's by one, so the search for "1234567" below can only hit the
  // pool's.
  stamp.roster = {2049, 1234568, 42, 1799023811942624230};
  stamp.roster_tail = 7;
  stamp.index = {2049, 99, 544, 1799023811949272382};
  const std::string text = format_stamp(stamp);
  EXPECT_EQ(parse_stamp(text), stamp);

  std::string one_digit = text;
  // 1234567 becomes 2234567 while the old CRC stays: still a well-formed number, so only the check
  // can give it away.
  one_digit[text.find("1234567")] = '2';
  // The rows built with signed_stamp carry a correct CRC, so they must be refused for their
  // figures and not for the checksum.
  const struct {
    const char* what;
    std::string text;
  } rows[] = {
      {"empty", ""},
      {"cut short", text.substr(0, text.size() - 4)},
      {"without its line end", text.substr(0, text.size() - 1)},
      {"a figure changed", one_digit},
      {"another heading", "POOLDOOR STAMP 2" + text.substr(16)},
      {"a figure too few", signed_stamp("POOLDOOR STAMP 1 1 2 3 4 5 6 7 8 9 10 11 12")},
      {"a figure too many", signed_stamp("POOLDOOR STAMP 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14")},
      {"a figure of no digits", signed_stamp("POOLDOOR STAMP 1 1 2 3 4 5 6 7 8 9 10 11 12 x")},
      {"a negative tail", signed_stamp("POOLDOOR STAMP 1 1 2 3 -4 5 6 7 8 9 10 11 12 13")},
  };
  EXPECT_TRUE(parse_stamp(signed_stamp("POOLDOOR STAMP 1 1 2 3 4 5 6 7 8 9 10 11 12 13")))
      << "the rows differ from a stamp that holds in their fault alone";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(parse_stamp(row.text), std::nullopt);
  }
}

TEST_F(PlayerIndexTest, EachNameIsFoundAtItsFirstRecordAndAMissingOneIsAbsent) {
  lay_out_board();
  ASSERT_TRUE(holds());
  const struct {
    const char* name;
    Answer answer;
    std::int32_t record_no;
    bool on_roster;
  } rows[] = {
      {"ANN", Answer::found, 0, true},  // not record 4, the second ANN
      {"BEARS", Answer::found, 1, false},
      {"BOB", Answer::found, 3, true},
      {"CAT", Answer::found, 5, true},
      {"DAN", Answer::absent, -1, false},
      {"ann", Answer::absent, -1, false},
      {"*", Answer::absent, -1, false},  // a free record is no one's
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const IndexedName got = look_up(row.name);
    EXPECT_EQ(got.answer, row.answer);
    // An absent name has no record number or roster mark to compare.
    if (row.answer != Answer::found) continue;
    EXPECT_EQ(got.record_no, row.record_no);
    EXPECT_EQ(got.on_roster, row.on_roster);
  }
  files::FileLock held = door().files().lock_shared();
  // Record 2 is the one free record of the board.
  EXPECT_EQ(indexed_free_records(door().files()), 1u);
}

// Whatever changed the files, the stamp no longer holds; a save of a record
// (its name the same) leaves it holding.
TEST_F(PlayerIndexTest, TheStampHoldsUntilTheFilesChangeOtherThanBySaves) {
  const struct {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing and get the test
    // passed in.
    void (*change)(PlayerIndexTest&);
    bool holds;
  } rows[] = {
      {"a save of the last record",
       [](PlayerIndexTest& test) {
         PlayerRecord cat = blank_record();
         cat.name = "CAT";
         cat.cash = 5;
         // Only the cash differs: the file keeps its size and the last record its name, which is
         // all the pool's tail covers.
         PlayerStore(test.files()).write(5, cat);
       },
       true},
      {"the last record renamed in place",
       [](PlayerIndexTest&) {
         std::string pool = read_file(kPlayerFile);
         // The last record starts at 5 * 308 = 1540. The size stays 1848, so the CRC of the last
         // name is what must show the change.
         pool.replace(5 * kRecordSize, kRecordSize, record_of("CAX"));
         write_file(kPlayerFile, pool);
       },
       false},
      {"a record appended",
       [](PlayerIndexTest&) { write_file(kPlayerFile, read_file(kPlayerFile) + record_of("DAN")); },
       false},
      {"pool.vpm cut inside a record",
       [](PlayerIndexTest&) { std::filesystem::resize_file(kPlayerFile, 5 * kRecordSize + 100); },
       false},
      {"the roster written again as it was (another file)",
       [](PlayerIndexTest&) {
         const std::string text = read_file(kRosterFile);
         std::filesystem::remove(kRosterFile);
         // Size and tail come out the same as before; the file's identity alone tells the two
         // apart.
         write_file(kRosterFile, text);
       },
       false},
      {"a roster line added",
       [](PlayerIndexTest&) { write_file(kRosterFile, read_file(kRosterFile) + "DAN\r\n"); },
       false},
      {"the index removed", [](PlayerIndexTest&) { std::filesystem::remove(kIndexFile); }, false},
      {"the stamp removed", [](PlayerIndexTest&) { std::filesystem::remove(kStampFile); }, false},
      {"the stamp damaged",
       [](PlayerIndexTest&) {
         std::string text = read_file(kStampFile);
         // Picks a digit that differs from the one there, so the text changes whatever figure
         // stands at this place.
         text[20] = text[20] == '1' ? '2' : '1';
         write_file(kStampFile, text);
       },
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from a fresh board and stamp, so that one row's damage cannot make the next
    // row fail to hold.
    lay_out_board();
    ASSERT_TRUE(holds());
    row.change(*this);
    EXPECT_EQ(holds(), row.holds);
  }
}

// An index that does not agree with pool.vpm is not believed: the name it
// points at is read from the file.
TEST_F(PlayerIndexTest, AnIndexThatDisagreesWithThePlayerFileIsUnusable) {
  lay_out_board();
  std::string pool = read_file(kPlayerFile);
  pool.replace(3 * kRecordSize, kRecordSize, record_of("ROB"));  // BOB's record renamed
  write_file(kPlayerFile, pool);
  // The index still sends BOB to record 3, which now reads ROB. The answer must be unusable and
  // not absent: absent would let a caller take BOB for a new player.
  EXPECT_EQ(look_up("BOB").answer, Answer::unusable);

  lay_out_board();
  // Takes away exactly one slot of 8 bytes, leaving the header and its CRC intact.
  std::filesystem::resize_file(kIndexFile, std::filesystem::file_size(kIndexFile) - 8);
  EXPECT_EQ(look_up("ANN").answer, Answer::unusable) << "an index of the wrong size";

  lay_out_board();
  std::string index = read_file(kIndexFile);
  // Byte 12 is the lowest byte of that count, after the 8-byte heading and the 4-byte number of
  // slots.
  index[12] = 9;  // the count of names, under the header's CRC
  write_file(kIndexFile, index);
  EXPECT_EQ(look_up("ANN").answer, Answer::unusable) << "a header that does not hold";
}

// Names added one by one, past the size where the table doubles, are each
// found at their number, and the stamp holds after each.
TEST_F(PlayerIndexTest, AddedNamesAreFoundAcrossTheTablesGrowth) {
  lay_out_board();
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    const std::string name = "PLAYER " + std::to_string(i);
    files::FileLock held = door().files().lock_exclusive();
    // Counted before the append, so it is the number the new record will get: 6 for the first,
    // after records 0 to 5.
    const auto record_no = static_cast<std::int32_t>(PlayerStore(door().files()).count());
    write_file(kPlayerFile, read_file(kPlayerFile) + record_of(name));
    write_file(kRosterFile, read_file(kRosterFile) + name + "\r\n");
    // Must follow both writes, because it also stamps the files as they are at that moment.
    ASSERT_TRUE(add_to_index(door().files(), name, record_no));
    names.push_back(name);
  }
  ASSERT_TRUE(holds());
  // 32 + 64 * 8 = 544 bytes is a table of 64 slots. The board's 4 different names and the 100
  // added make 104, and with at most half the slots used that needs 256.
  EXPECT_GT(std::filesystem::file_size(kIndexFile), 32u + 64u * 8u) << "the table grew";
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const IndexedName got = look_up(names[i]);
    EXPECT_EQ(got.answer, Answer::found);
    EXPECT_EQ(got.record_no, static_cast<std::int32_t>(6 + i));
  }
  // A name from before the growth must keep its first record when the slots are laid out anew.
  EXPECT_EQ(look_up("ANN").record_no, 0);
  EXPECT_EQ(look_up("PLAYER 100").answer, Answer::absent);
}

// A roster name without a record (a node killed between the two, long
// ago) leaves no stamp: an append would give that name a second line.
TEST_F(PlayerIndexTest, ARosterNameWithoutARecordLeavesNoStamp) {
  write_file(kPlayerFile, pool_of({"ANN"}));
  write_file(kRosterFile, roster_of({"ANN", "BOB"}));
  rebuild_index(door().files());
  EXPECT_FALSE(holds());
  // A stamp that is there but does not match would also fail holds(), so the file itself is looked
  // for.
  EXPECT_FALSE(std::filesystem::exists(kStampFile));
}

}  // namespace
}  // namespace pool::players
