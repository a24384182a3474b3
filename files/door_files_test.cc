#include "files/door_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "files/record_file.h"
#include "files/text_file.h"
#include "testing/door_fixture.h"
#include "testing/failing_file_system.h"
#include "testing/fake_clock.h"

namespace pool::files {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::directory_entries;
using pool::testing::DoorTest;
using pool::testing::exit_code_of;
using pool::testing::FileCall;
using pool::testing::read_file;
using pool::testing::write_file;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

using DoorFilesTest = DoorTest;

// Found as written first; otherwise every part of the path without regard
// to letter case; from the first part that matches nothing on, as written.
TEST_F(DoorFilesTest, ResolveNameFoldsTheCaseOfEveryPart) {
  std::filesystem::create_directories("Bull/Week");
  write_file("Bull/Week/Scores.BLT", "x");
  write_file("both", "x");
  write_file("BOTH", "x");
  const std::string root = dir.path().string();
  const struct {
    std::string asked;
    std::string found;
  } cases[] = {
      {"Bull/Week/Scores.BLT", "Bull/Week/Scores.BLT"},
      {"bull/week/scores.blt", "Bull/Week/Scores.BLT"},
      {"BULL/WEEK/SCORES.BLT  ", "Bull/Week/Scores.BLT"},
      {"./bull/WEEK/scores.blt", "./Bull/Week/Scores.BLT"},
      {root + "/BULL/week/scores.blt", root + "/Bull/Week/Scores.BLT"},
      {"bull/week/new.blt", "Bull/Week/new.blt"},  // a new file in the directory found
      {"bull/other/Scores.BLT", "Bull/other/Scores.BLT"},
      {"Both", "BOTH"},  // several match: the first in name order
      {"both", "both"},  // as written when it exists
  };
  for (const auto& row : cases) {
    EXPECT_EQ(door().files().resolve_name(row.asked), row.found) << row.asked;
  }
}

// A rewrite that fails at any step leaves the old file whole, removes its
// temporary file and reports the file's own name, then ends the door.
TEST_F(DoorFilesTest, FailedRewriteKeepsTheOldFileAndNamesIt) {
  const struct {
    const char* name;
    FileCall call;
    int error;
    const char* reason;
  } cases[] = {
      {"refused open", FileCall::open, EACCES, "ACCESS DENIED"},
      {"disk full on write", FileCall::write, ENOSPC, "28"},
      {"failed sync", FileCall::sync, EIO, "5"},
      {"failed rename", FileCall::rename, EACCES, "ACCESS DENIED"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write_file("cash.vpm", "old\r\n");
    std::filesystem::remove("$door.err");
    console.str("");
    file_system.clear();
    file_system.fail(row.call, "cash.vpm", row.error);
    make_door(pool::testing::test_settings());  // each its own first fatal error
    TextFile file(door().files());
    file.assign("CASH.VPM");
    file.create();
    file.write_line("new");
    EXPECT_EQ(exit_code_of([&] { file.close(); }), 99);
    EXPECT_EQ(read_file("cash.vpm"), "old\r\n");
    EXPECT_TRUE(contains(console.str(), " DOS error [" + std::string(row.reason) +
                                            "] on file [cash.vpm] during [write]"))
        << console.str();
    EXPECT_TRUE(contains(read_file("$door.err"), "Unable to write file cash.vpm"));
    EXPECT_EQ(pool::testing::directory_entries(),
              (std::vector<std::string>{"$door.err", "cash.vpm"}));
  }
}

TEST_F(DoorFilesTest, FailedRecordWriteNamesTheFile) {
  write_file("pool.vpm", std::string(20, 'x'));
  file_system.fail(FileCall::write, "pool.vpm", EIO);
  RecordFile file(door().files());
  ASSERT_TRUE(file.open("pool.vpm", 1, 10));
  EXPECT_EQ(exit_code_of([&] { file.write("yyyyyyyyyy"); }), 99);
  EXPECT_TRUE(contains(console.str(), " DOS error [5] on file [pool.vpm] during [write]"));
  EXPECT_EQ(read_file("pool.vpm"), std::string(20, 'x'));
}

TEST_F(DoorFilesTest, FailedRenameIsFatalNamingBothFiles) {
  write_file("results.tmp", "x");
  file_system.fail(FileCall::rename, "results.tmp", EACCES);
  EXPECT_EQ(exit_code_of([&] { door().files().rename("results.tmp", "results.vpm"); }), 99);
  EXPECT_TRUE(contains(console.str(), " DOS error [ACCESS DENIED] on file [results.tmp]"));
  EXPECT_TRUE(contains(read_file("$door.err"), "Unable to rename results.tmp to results.vpm"));
  EXPECT_TRUE(std::filesystem::exists("results.tmp"));
}

// A directory where a file of the door belongs ends the door naming it as
// a directory, whichever operation meets it, and is not tried again.
TEST_F(DoorFilesTest, ADirectoryWhereAFileBelongsIsNamedAsOne) {
  const struct {
    const char* name;
    std::function<void(DoorFiles&)> operation;
  } cases[] = {
      {"read whole", [](DoorFiles& files) { read_whole_file(files, "options.def"); }},
      {"text file read",
       [](DoorFiles& files) {
         TextFile file(files);
         file.assign("OPTIONS.DEF");
         file.open_read();
       }},
      {"text file rewritten",
       [](DoorFiles& files) { write_whole_text_file(files, "options.def", "100\r\nY\r\n"); }},
      {"created empty", [](DoorFiles& files) { files.create_empty("options.def"); }},
      {"renamed over", [](DoorFiles& files) { files.rename("options.tmp", "options.def"); }},
      {"record written",
       [](DoorFiles& files) {
         RecordFile file(files);
         EXPECT_FALSE(file.open("options.def", 1, 10));
         file.write("yyyyyyyyyy");
       }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove("$door.err");
    std::filesystem::create_directory("options.def");
    write_file("options.tmp", "x");
    console.str("");
    make_door(pool::testing::test_settings());
    EXPECT_EQ(exit_code_of([&] { row.operation(door().files()); }), 99);
    EXPECT_TRUE(contains(read_file("$door.err"), "options.def is a directory, not a file"))
        << read_file("$door.err");
    EXPECT_LE(count_of(console.str(), "DOS error"), 1u) << console.str();
    EXPECT_TRUE(std::filesystem::is_directory("options.def"));
  }
}

// A lock the system refuses (not one another node holds) ends the door,
// naming the lock file.
TEST_F(DoorFilesTest, RefusedLockIsFatalNamingTheLockFile) {
  file_system.fail(FileCall::lock, kLockFile, ENOLCK);
  EXPECT_EQ(exit_code_of([&] { FileLock held = door().files().lock_exclusive(); }), 99);
  EXPECT_TRUE(contains(console.str(), std::string(" DOS error [") + std::to_string(ENOLCK) +
                                          "] on file [pool.lck] during [lock]"))
      << console.str();
  EXPECT_TRUE(contains(read_file("$door.err"), "Unable to lock file pool.lck"));
}

// A lock another node holds is waited for: after the patience the caller is
// told to wait, once, and the door goes on once it has the lock. The waits
// sleep; none spins.
TEST_F(DoorFilesTest, BusyLockTellsTheCallerToWaitAndKeepsTrying) {
  const struct {
    const char* name;
    int busy_tries;
    bool told;
  } cases[] = {{"free at once", 0, false}, {"soon free", 5, false}, {"long held", 400, true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    file_system.clear();
    file_system.fail(FileCall::lock, kLockFile, EAGAIN, row.busy_tries);
    const int calls_before = file_system.calls(FileCall::lock);
    const std::size_t sent_before = caller.output().size();
    const std::int64_t slept_before = clock.slept_ms();
    {
      FileLock held = door().files().lock_shared();
      EXPECT_TRUE(door().files().holds_lock());
    }
    EXPECT_FALSE(door().files().holds_lock());
    EXPECT_EQ(file_system.calls(FileCall::lock) - calls_before, row.busy_tries + 1);
    const std::string shown = caller.output().substr(sent_before);
    EXPECT_EQ(count_of(shown, "Please wait..."), row.told ? 1u : 0u) << shown;
    if (row.busy_tries > 0) {
      EXPECT_GT(clock.slept_ms(), slept_before);
    }
    EXPECT_EQ(console.str(), "");
  }
}

// Locks nest within one process: the inner one neither waits on the outer
// nor lets it go.
TEST_F(DoorFilesTest, LocksNestAndGoWithTheOutermost) {
  DoorFiles& files = door().files();
  {
    FileLock outer = files.lock_exclusive();
    {
      FileLock inner = files.lock_shared();
      FileLock again = files.lock_exclusive();
    }
    EXPECT_TRUE(files.holds_lock());
  }
  EXPECT_FALSE(files.holds_lock());
}

// The fatal path lets the locks go before it tells anyone (a local sysop
// may take 15 seconds to read it); the locks' holders then do nothing.
TEST_F(DoorFilesTest, FatalErrorLetsTheLocksGo) {
  FileLock outer = door().files().lock_exclusive();
  FileLock inner = door().files().lock_shared();
  EXPECT_EQ(exit_code_of([&] { door().fatal_error("Unable to write file pool.vpm"); }), 99);
  EXPECT_FALSE(door().files().holds_lock());
  inner.release();
  EXPECT_FALSE(door().files().holds_lock());
  FileLock again = door().files().lock_exclusive();
  outer.release();
  EXPECT_TRUE(door().files().holds_lock()) << "a lock from before the fatal path took a new one";
}

// What killed processes left: temporaries of processes that are gone and
// the named work files go; a live process's temporary and other files stay.
TEST_F(DoorFilesTest, CleanUpRemovesOnlyWhatDeadProcessesLeft) {
  const std::string mine = "teams.vpm.tmp" + std::to_string(::getpid());
  write_file("users.vpm.tmp999999999", "dead");
  write_file("users.bak", "work");
  write_file(mine, "live");
  write_file("pool.vpm", "");
  write_file("week.tmp", "not a temporary of ours");
  door().files().clean_up_leftovers({"users.bak"});
  EXPECT_EQ(pool::testing::directory_entries(),
            (std::vector<std::string>{"pool.lck", "pool.vpm", mine, "week.tmp"}));
}

// A program without a caller uses the files alone: reports go to its
// console, a fatal error to "$door.err" under its title.
TEST(DoorFilesAlone, ReportsGoToTheConsoleAndTheLog) {
  pool::testing::TempDir dir;
  pool::testing::FakeClock clock;
  std::ostringstream out;
  ConsoleFileReports reports(out, posix_file_system(), clock, "poolbull");
  DoorFiles files(posix_file_system(), clock, reports, {1, false});
  write_file("POOL.CNF", crlf_lines({"line"}));
  EXPECT_EQ(read_whole_file(files, "pool.cnf"), "line\r\n");
  std::filesystem::create_directory("cash.bul");
  EXPECT_EQ(exit_code_of([&] { files.create_empty("cash.bul"); }), 99);
  // The error number as the report has always given it, then the system's
  // own words for it.
  EXPECT_TRUE(
      contains(out.str(), " DOS error [21] on file [cash.bul] during [create]: Is a directory\n"))
      << out.str();
  const std::string log = read_file("$door.err");
  EXPECT_TRUE(contains(log, "  Node 0    poolbull  cash.bul is a directory, not a file\r\n"))
      << log;
}

TEST(DoorFilesAlone, ErrorReportsAddTheSystemsWordsForTheError) {
  pool::testing::TempDir dir;
  pool::testing::FakeClock clock;
  std::ostringstream out;
  ConsoleFileReports reports(out, posix_file_system(), clock, "poolbull");
  DoorFiles files(posix_file_system(), clock, reports, {1, false});
  const struct {
    int error;
    const char* line;
  } cases[] = {
      {ENOSPC, " DOS error [28] on file [pool.vpm] during [write]: No space left on device\n"},
      {EACCES, " DOS error [ACCESS DENIED] on file [pool.vpm] during [write]: Permission denied\n"},
      {ENOENT,
       " DOS error [FILE NOT FOUND] on file [pool.vpm] during [write]: No such file or "
       "directory\n"},
      {EIO, " DOS error [5] on file [pool.vpm] during [write]: Input/output error\n"},
  };
  for (const auto& row : cases) {
    out.str("");
    files.report_error(row.error, "pool.vpm", "write");
    EXPECT_EQ(out.str(), row.line);
  }
}

// The door's file operations on names in any letter case.
TEST_F(DoorFilesTest, FileExists) {
  write_file("Pool.VPM", "x");
  std::filesystem::create_directory("sub");
  write_file("sub/Week3", "x");
  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {"Pool.VPM", true},   {"pool.vpm", true},        {"POOL.VPM   ", true}, {"", false},
      {"   ", false},       {"pool.vp", false},        {"pool.vpmx", false},  {"sub/WEEK3", true},
      {"sub/week4", false}, {"nodir/pool.vpm", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE("[" + row.name + "]");
    EXPECT_EQ(door().files().exists(row.name), row.exists);
  }
  EXPECT_EQ(console.str(), "");
}

TEST_F(DoorFilesTest, CreateEmptyFile) {
  write_file("Maint.VPM", "old contents");
  door().files().create_empty("maint.vpm");
  door().files().create_empty("new.vpm");
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"Maint.VPM", "new.vpm"}));
  EXPECT_EQ(std::filesystem::file_size("Maint.VPM"), 0u);
  EXPECT_EQ(std::filesystem::file_size("new.vpm"), 0u);
}

TEST_F(DoorFilesTest, CreateEmptyFileInAMissingDirectoryIsFatal) {
  EXPECT_EQ(exit_code_of([&] { door().files().create_empty("nodir/x.vpm"); }), 99);
  EXPECT_EQ(count_of(console.str(), " DOS error [DIR NOT FOUND] on file [nodir/x.vpm]"), 1u)
      << console.str();
}

TEST_F(DoorFilesTest, DeleteFile) {
  write_file("Picks.VPM", "x");
  EXPECT_TRUE(door().files().remove("picks.vpm"));
  EXPECT_EQ(directory_entries(), std::vector<std::string>{});
  EXPECT_FALSE(door().files().remove("picks.vpm"));
  EXPECT_FALSE(door().files().remove(""));
}

TEST_F(DoorFilesTest, RenameFileOverAnExistingNameInAnotherCase) {
  write_file("pool.vpm", "old");
  write_file("Work.TMP", "new");
  door().files().rename("work.tmp", "POOL.VPM");
  EXPECT_EQ(directory_entries(), std::vector<std::string>{"pool.vpm"});
  EXPECT_EQ(read_file("pool.vpm"), "new");
}

TEST_F(DoorFilesTest, RenameFileToANewName) {
  write_file("work.tmp", "new");
  door().files().rename("WORK.TMP", "results.vpm");
  EXPECT_EQ(directory_entries(), std::vector<std::string>{"results.vpm"});
}

TEST_F(DoorFilesTest, RenameOfAMissingFileIsFatal) {
  EXPECT_EQ(exit_code_of([&] { door().files().rename("missing.tmp", "pool.vpm"); }), 99);
  EXPECT_TRUE(contains(console.str(), " DOS error [FILE NOT FOUND] on file [missing.tmp] during ["))
      << console.str();
  EXPECT_TRUE(contains(read_file("$door.err"), "missing.tmp"));
}

TEST_F(DoorFilesTest, DiskFree) {
  const struct {
    const char* name;
    int drive;
    std::int64_t measured;
    std::int32_t result;
  } cases[] = {
      {"current drive", 0, 123456789, 123456789},
      {"no space", 0, 0, 0},
      {"more than 32 bits hold", 0, 5'000'000'000, std::numeric_limits<std::int32_t>::max()},
      {"measuring failed", 0, -1, -1},
      {"drive A", 1, 123456789, -1},
      {"drive C", 3, 123456789, -1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    file_system.set_free_space(row.measured);
    EXPECT_EQ(door().files().disk_free(row.drive), row.result);
  }
}

TEST_F(DoorFilesTest, DiskFreeMeasuresTheCurrentDirectory) {
  EXPECT_GE(door().files().disk_free(0), 0);
}

}  // namespace
}  // namespace pool::files
