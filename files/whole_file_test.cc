#include "files/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/door_fixture.h"
#include "testing/failing_file_system.h"

namespace pool::files {
namespace {

using pool::testing::directory_entries;
using pool::testing::FileCall;
using pool::testing::read_file;
using pool::testing::write_file;

using WholeFileTest = pool::testing::DoorTest;

TEST_F(WholeFileTest, TheNewBytesAreSyncedBeforeTheyReplaceTheFile) {
  write_file("view.vpm", "old text\r\n");
  const int syncs_before = file_system.calls(FileCall::sync);
  const RewriteResult result = rewrite_whole_file(door().files(), "view.vpm", "new\r\n", "write");
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(read_file("view.vpm"), "new\r\n");
  EXPECT_EQ(file_system.calls(FileCall::sync), syncs_before + 1);
  EXPECT_EQ(directory_entries(), std::vector<std::string>{"view.vpm"}) << "no temporary left";
}

// Whatever step fails, the old file stays as it was and no temporary is
// left; the result names the step and the system's error.
TEST_F(WholeFileTest, AFailedStepKeepsTheOldFile) {
  const struct {
    const char* name;
    FileCall call;
    int error;
    RewriteStep failed;
  } rows[] = {
      {"refused open", FileCall::open, EACCES, RewriteStep::open},
      {"full disk", FileCall::write, ENOSPC, RewriteStep::write},
      {"failed sync", FileCall::sync, EIO, RewriteStep::write},
      {"failed rename", FileCall::rename, EXDEV, RewriteStep::rename},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    file_system.clear();
    write_file("view.vpm", "old text\r\n");
    file_system.fail(row.call, ".tmp", row.error);
    const RewriteResult result = rewrite_whole_file(door().files(), "view.vpm", "new\r\n", "write");
    EXPECT_EQ(result.failed, row.failed);
    EXPECT_EQ(result.status.error_number(), row.error);
    EXPECT_EQ(read_file("view.vpm"), "old text\r\n");
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"view.vpm"});
  }
}

TEST_F(WholeFileTest, AMissingDirectoryIsTold) {
  const RewriteResult result =
      rewrite_whole_file(door().files(), "nodir/view.vpm", "new\r\n", "write");
  EXPECT_EQ(result.failed, RewriteStep::open);
  EXPECT_EQ(result.status.error_number(), ENOTDIR) << "a missing directory, not a missing file";
  EXPECT_TRUE(directory_entries().empty());
}

// The first half alone (a set of files put in place together): the
// temporary is on the disk, the file not yet replaced.
TEST_F(WholeFileTest, TheTemporaryWaitsForItsRename) {
  write_file("teams.vpm", "old\r\n");
  const Rewrite rewrite("teams.vpm");
  const int syncs_before = file_system.calls(FileCall::sync);
  EXPECT_TRUE(write_temporary(door().files(), rewrite, "new\r\n", "write").ok());
  EXPECT_EQ(file_system.calls(FileCall::sync), syncs_before + 1);
  EXPECT_EQ(read_file("teams.vpm"), "old\r\n");
  EXPECT_EQ(read_file(rewrite.temporary), "new\r\n");
  EXPECT_NE(rewrite.temporary, rewrite.path);
}

// A file that is a symbolic link stays one: the file it names is rewritten,
// its temporary made in that file's directory (where a refused open shows
// it), never beside the link.
TEST_F(WholeFileTest, ALinkedFileIsRewrittenWhereTheLinkPoints) {
  std::filesystem::create_directory("board");
  write_file("board/scores.txt", "old\r\n");
  std::filesystem::create_symlink("board/scores.txt", "scores.bul");
  EXPECT_TRUE(rewrite_whole_file(door().files(), "scores.bul", "new\r\n", "write").ok());
  EXPECT_TRUE(std::filesystem::is_symlink("scores.bul"));
  EXPECT_EQ(read_file("board/scores.txt"), "new\r\n");
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"board", "scores.bul"}));

  file_system.fail(FileCall::open, "board/scores.txt.tmp", EACCES);
  const RewriteResult refused =
      rewrite_whole_file(door().files(), "scores.bul", "newer\r\n", "write");
  EXPECT_EQ(refused.failed, RewriteStep::open);
  EXPECT_EQ(read_file("board/scores.txt"), "new\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink("scores.bul"));
}

}  // namespace
}  // namespace pool::files
