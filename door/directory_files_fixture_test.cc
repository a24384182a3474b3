// The kill tests compare the files a run leaves with those of a run made
// earlier: a run backup made in another hour must compare equal but for
// what the run itself changed.

#include "door/testing/directory_files_fixture.h"

#include <gtest/gtest.h>

#include <string>

#include "files/run_backup.h"

namespace pool::door::testing {
namespace {

// A pool.cnf whose line 23 (the visit's date and hour) is stamp.
std::string configuration(const std::string& stamp) {
  std::string text;
  for (int line = 1; line <= 24; ++line) {
    text += (line == 23 ? stamp : "LINE " + std::to_string(line)) + "\r\n";
  }
  return text;
}

Files backup_of(const std::string& stamp, const std::string& label, const std::string& players) {
  const std::string before = configuration(stamp);
  const std::string after = "WEEK 2\r\n" + before;
  files::RunBackup backup{label,
                          {{"pool.cnf", before, files::content_hash(after)},
                           {"pool.vpm", players, files::content_hash(players + "X")}}};
  return {{"undo0001.vpm", files::format_backup(backup)}};
}

TEST(DirectoryFilesTest, BackupsOfRunsInOtherHoursAreTheSameButForWhatTheyKept) {
  const Files first = backup_of("27010501", "2027-01-05 01:59  node 1  week 1 run", "PLAYERS");
  EXPECT_TRUE(
      same(first, backup_of("27010502", "2027-01-05 02:00  node 1  week 1 run", "PLAYERS")));
  EXPECT_FALSE(
      same(first, backup_of("27010502", "2027-01-05 02:00  node 1  week 1 run", "OTHERS!")));
  EXPECT_FALSE(
      same(first, backup_of("27010501", "2027-01-05 01:59  node 1  week 2 run", "PLAYERS")));
}

}  // namespace
}  // namespace pool::door::testing
