/*
 * Checks the backup format by writing backups and reading them back, by damaging a written one,
 * and by turning names into numbers. The tests share sample_backup, whose entries cover a file
 * that was changed, one made, one removed and one that was empty before and after.
 */
#include "files/run_backup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace pool::files {
namespace {

using ::testing::HasSubstr;

RunBackup sample_backup() {
  RunBackup backup;
  backup.label = "2027-01-03 21:00  node 1  SAM SYSOP  week 1 run";
  // The length is given because the text holds a zero byte, at which a plain conversion from the
  // literal would stop.
  backup.files.push_back({"pool.vpm", std::string("\x09SAM\0\n\r\nbytes", 13), content_hash("x")});
  backup.files.push_back({"results.vpm", std::nullopt, content_hash("H\r\n")});       // made by it
  backup.files.push_back({"results.tmp", std::string("H\r\n45\r\n"), std::nullopt});  // removed
  // Must come back as an empty string, not as a file that did not exist.
  backup.files.push_back({"/bbs/text/scores.asc", std::string(), content_hash("")});
  return backup;
}

// An absent optional and one holding an empty string compare unequal, so the round trip would
// notice if the two were mixed up.
bool operator==(const BackedUpFile& a, const BackedUpFile& b) {
  return a.name == b.name && a.before == b.before && a.after_hash == b.after_hash;
}

TEST(RunBackupTest, AWrittenBackupReadsAsTheSameBackup) {
  const RunBackup backup = sample_backup();
  RunBackup read;
  const Status status = parse_backup(format_backup(backup), &read);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(read.label, backup.label);
  ASSERT_EQ(read.files.size(), backup.files.size());
  for (std::size_t i = 0; i < backup.files.size(); ++i) {
    EXPECT_TRUE(read.files[i] == backup.files[i]) << backup.files[i].name;
  }
}

// The check line follows the last kept bytes at once: those of a record
// file end in no line end, and the backup still reads.
TEST(RunBackupTest, ABackupReadsWhateverItsLastKeptBytesEndIn) {
  // The last case looks like the start of a check line; it does no harm, as the parser finds the
  // real one by counting back from the end.
  for (const std::string& last : {std::string("H\r\n"), std::string("\x09SAM\0", 5),
                                  std::string("\r"), std::string("CHECK 0")}) {
    SCOPED_TRACE(last);
    RunBackup backup = sample_backup();
    backup.files.push_back({"users.vpm", last, content_hash(last)});
    RunBackup read;
    const Status status = parse_backup(format_backup(backup), &read);
    ASSERT_TRUE(status.ok()) << status.message();
    ASSERT_EQ(read.files.size(), backup.files.size());
    EXPECT_EQ(read.files.back().before, last);
  }
}

// Any damage refuses the whole backup: an undo acts on all of it or none.
TEST(RunBackupTest, DamagedBackupsAreRefusedSayingWhy) {
  const std::string good = format_backup(sample_backup());
  std::string flipped = good;
  // The first "SAM" is in the label, which is free text, so only the hash can notice the change.
  flipped[good.find("SAM")] = 'T';
  std::string other_version = good;
  // The heading is 15 characters long. The check line is not made anew, so the hash refuses this
  // text before its heading is read.
  other_version.replace(0, 15, "POOLDOOR UNDO 2");
  const struct {
    const char* label;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty", "", "cut short"},
      {"cut in the kept bytes", good.substr(0, good.size() / 2), "cut short"},
      {"no check line", good.substr(0, good.rfind("CHECK")), "cut short"},
      {"a flipped byte", flipped, "its check does not match"},
      {"garbage after the check", good + "x\n", "cut short"},
      {"another format", other_version, "its check does not match"},
  };
  for (const auto& row : cases) {
    RunBackup read;
    const Status status = parse_backup(row.bytes, &read);
    EXPECT_FALSE(status.ok()) << row.label;
    EXPECT_THAT(status.message(), HasSubstr(row.why)) << row.label;
    // The check is verified before any file line is read, so nothing has been filled in.
    EXPECT_TRUE(read.files.empty()) << row.label;
  }
}

TEST(RunBackupTest, BackupNamesCountUpAndNothingElseIsOne) {
  EXPECT_EQ(backup_file_name(7), "undo0007.vpm");
  EXPECT_EQ(backup_number("undo0007.vpm"), 7);
  // "undoabcd.vpm" has the right length and fails on its digits; the other names fail on their
  // length.
  for (const char* other : {"undo0007.vpm.cmt", "undo7.vpm", "undoabcd.vpm", "pool.vpm", ""}) {
    EXPECT_EQ(backup_number(other), 0) << other;
  }
}

}  // namespace
}  // namespace pool::files
