#include "players/appended_enrolment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "players/player_index.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "testing/door_fixture.h"

namespace pool::players {
namespace {

using pool::testing::read_file;
using pool::testing::write_file;

PlayerRecord named(const std::string& name) {
  PlayerRecord record = blank_record();
  record.name = name;
  return record;
}

ino_t inode_of(const char* name) {
  struct stat info {};
  return ::stat(name, &info) == 0 ? info.st_ino : 0;
}

class AppendedEnrolmentTest : public pool::testing::DoorTest {
 protected:
  void lay_out_board() {
    write_file(kPlayerFile, encode_record(named("ANN")) + encode_record(named("BEARS")) +
                                encode_record(named("BOB")));
    write_file(kRosterFile, "ANN\r\nBOB\r\n");
    rebuild_index(door().files());
  }
  std::optional<AppendedEnrolment> enrol(const std::string& name) {
    files::FileLock held = door().files().lock_exclusive();
    return enrol_by_append(door().files(), named(name), name);
  }
};

TEST_F(AppendedEnrolmentTest, TheRecordAndTheLineAreAppendedAndNeitherFileIsRewritten) {
  lay_out_board();
  const std::string pool = read_file(kPlayerFile);
  const ino_t pool_inode = inode_of(kPlayerFile);
  const ino_t roster_inode = inode_of(kRosterFile);

  const std::optional<AppendedEnrolment> enrolled = enrol("CAT");
  ASSERT_TRUE(enrolled);
  EXPECT_EQ(enrolled->record_no, 3);
  EXPECT_TRUE(enrolled->created);
  EXPECT_EQ(read_file(kPlayerFile), pool + encode_record(named("CAT")));
  EXPECT_EQ(read_file(kRosterFile), "ANN\r\nBOB\r\nCAT\r\n");
  EXPECT_EQ(inode_of(kPlayerFile), pool_inode);
  EXPECT_EQ(inode_of(kRosterFile), roster_inode);
  EXPECT_FALSE(std::filesystem::exists(files::kJournalFile));

  // The index knows the new name, so the next look-up needs no scan, and
  // the same name again is the record already there.
  const std::optional<AppendedEnrolment> again = enrol("CAT");
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->created);
  EXPECT_EQ(again->record_no, 3);
  EXPECT_EQ(read_file(kRosterFile), "ANN\r\nBOB\r\nCAT\r\n");
  files::FileLock held = door().files().lock_shared();
  EXPECT_TRUE(stamp_holds(door().files()));
}

// Where more than an append is asked for, or the index cannot be trusted,
// nothing is written and the enrolment takes the long way.
TEST_F(AppendedEnrolmentTest, AnythingButAPlainAppendIsLeftToTheLongWay) {
  const struct {
    const char* what;
    std::function<void()> lay_out;
  } rows[] = {
      {"no stamp", [] { std::filesystem::remove(kStampFile); }},
      {"a free record to reuse",
       [this] {
         write_file(kPlayerFile, read_file(kPlayerFile) + encode_record(named("*")));
         rebuild_index(door().files());
       }},
      {"a roster whose last line has no line end",
       [this] {
         write_file(kRosterFile, "ANN\r\nBOB");
         rebuild_index(door().files());
       }},
      {"a roster that ends in Ctrl-Z",
       [this] {
         write_file(kRosterFile, "ANN\r\nBOB\r\n\x1a");
         rebuild_index(door().files());
       }},
      {"a torn last record",
       [this] {
         write_file(kPlayerFile, read_file(kPlayerFile) + std::string(100, 'x'));
         rebuild_index(door().files());
       }},
      {"files changed since the stamp",
       [] { write_file(kRosterFile, read_file(kRosterFile) + "DAN\r\n"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    lay_out_board();
    row.lay_out();
    const std::string pool = read_file(kPlayerFile);
    const std::string roster = read_file(kRosterFile);
    EXPECT_EQ(enrol("CAT"), std::nullopt);
    EXPECT_EQ(read_file(kPlayerFile), pool);
    EXPECT_EQ(read_file(kRosterFile), roster);
  }
}

}  // namespace
}  // namespace pool::players
