#include "bulletins/bulletin_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "testing/door_fixture.h"
#include "testing/failing_file_system.h"

namespace pool::bulletins {
namespace {

using pool::testing::directory_entries;
using pool::testing::FileCall;
using pool::testing::read_file;
using pool::testing::write_file;

using BulletinFilesTest = pool::testing::DoorTest;

// A bulletin is rewritten the way the door rewrites its files: on the disk
// before it replaces the old one, which a failure of any step leaves alone.
TEST_F(BulletinFilesTest, ABulletinIsOnTheDiskBeforeItReplacesTheOldOne) {
  const struct {
    const char* name;
    std::optional<FileCall> call;
    bool written;
  } rows[] = {
      {"written", std::nullopt, true},
      {"failed sync", FileCall::sync, false},
      {"failed write", FileCall::write, false},
      {"failed rename", FileCall::rename, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    file_system.clear();
    console.str("");
    write_file("pts.asc", "old bulletin");
    if (row.call) file_system.fail(*row.call, ".tmp", EIO);
    BulletinFiles files(door().files(), false);
    const int syncs_before = file_system.calls(FileCall::sync);
    EXPECT_EQ(files.write("pts.asc", "new bulletin"), row.written);
    EXPECT_EQ(read_file("pts.asc"), row.written ? "new bulletin" : "old bulletin");
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"pts.asc"});
    if (row.written) {
      EXPECT_EQ(file_system.calls(FileCall::sync), syncs_before + 1);
      EXPECT_EQ(console.str(), "");
    } else {
      EXPECT_EQ(console.str(),
                " DOS error [INPUT/OUTPUT ERROR] on file [pts.asc] during [write]\n");
    }
  }
}

}  // namespace
}  // namespace pool::bulletins
