// Groups of changes that reach the disk whole or not at all: kept in memory
// until committed, forgotten by a failure, and completed or undone at the
// next start when a commit was cut short.

#include "files/staged_file_system.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/door_files.h"
#include "files/operation_observer.h"
#include "files/record_file.h"
#include "files/text_file.h"
#include "testing/door_fixture.h"
#include "testing/failing_file_system.h"
#include "testing/fake_clock.h"

namespace pool::files {
namespace {

using pool::testing::directory_entries;
using pool::testing::exit_code_of;
using pool::testing::FileCall;
using pool::testing::read_file;
using pool::testing::write_file;

using Files = std::map<std::string, std::string>;

Files files_here() {
  Files files;
  for (const std::string& name : directory_entries()) {
    if (name != kLockFile && std::filesystem::is_regular_file(name)) files[name] = read_file(name);
  }
  return files;
}

// Rewrites a text file, appends to another, writes record 1 of a record
// file, removes one file and creates another: the changes a run makes.
void change_everything(DoorFiles& files) {
  TextFile text(files);
  text.assign("text.vpm");
  text.create();
  text.write_line("NEW TEXT");
  text.close();
  text.assign("log.vpm");
  text.append();
  text.write_line("MORE");
  text.close();
  RecordFile records(files);
  ASSERT_TRUE(records.open("records.vpm", 1, 4));
  records.seek(1);
  records.write("BBBB");
  records.close();
  files.remove("gone.vpm");
  files.create_empty("new.vpm");
}

class StagedFilesTest : public pool::testing::DoorTest {
 protected:
  StagedFilesTest() {
    write_file("text.vpm", "OLD TEXT\r\n");
    write_file("log.vpm", "FIRST\r\n");
    write_file("records.vpm", "aaaabbbbcccc");
    write_file("gone.vpm", "going");
    before = files_here();
  }

  Files before;
};

TEST_F(StagedFilesTest, NothingReachesTheDiskBeforeTheCommitAndEverythingAfter) {
  DoorFiles& files = door().files();
  FileLock held = files.lock_exclusive();
  files.begin_changes();
  change_everything(files);
  // Read back through the group: the changes are there.
  EXPECT_EQ(read_whole_file(files, "text.vpm"), "NEW TEXT\r\n");
  EXPECT_EQ(read_whole_file(files, "log.vpm"), "FIRST\r\nMORE\r\n");
  EXPECT_FALSE(files.exists("gone.vpm"));
  EXPECT_TRUE(files.exists("new.vpm"));
  EXPECT_EQ(files_here(), before) << "the disk is untouched";

  files.commit_changes();
  Files after = before;
  after["text.vpm"] = "NEW TEXT\r\n";
  after["log.vpm"] = "FIRST\r\nMORE\r\n";
  after["records.vpm"] = "aaaaBBBBcccc";
  after.erase("gone.vpm");
  after["new.vpm"] = "";
  EXPECT_EQ(files_here(), after) << "and no .cmt file or journal is left";
  EXPECT_FALSE(files.changing());
}

// Bytes handed over (write_all_moved) make the same file as bytes copied,
// inside a group and outside one: a file opened afresh takes them whole, a
// file with bytes in it gets them appended, never replaced.
TEST_F(StagedFilesTest, BytesHandedOverAreWrittenAsCopiedOnes) {
  for (const bool staged : {true, false}) {
    SCOPED_TRACE(staged ? "in a group" : "outside a group");
    DoorFiles& files = door().files();
    FileLock held = files.lock_exclusive();
    if (staged) files.begin_changes();
    write_whole_text_file_moved(files, "text.vpm", std::string("HANDED OVER\r\n"));
    FileSystem& system = files.system();
    Result<UniqueFd> fd = system.open("log.vpm", O_WRONLY | O_APPEND);
    ASSERT_TRUE(fd.ok()) << fd.error_number();
    EXPECT_TRUE(system.write_all_moved(fd->get(), std::string("MORE\r\n")).ok());
    fd->reset();
    EXPECT_EQ(read_whole_file(files, "text.vpm"), "HANDED OVER\r\n");
    EXPECT_EQ(read_whole_file(files, "log.vpm"), "FIRST\r\nMORE\r\n");
    if (staged) files.commit_changes();
    EXPECT_EQ(read_file("text.vpm"), "HANDED OVER\r\n");
    EXPECT_EQ(read_file("log.vpm"), "FIRST\r\nMORE\r\n");
    write_file("text.vpm", "OLD TEXT\r\n");
    write_file("log.vpm", "FIRST\r\n");
  }
}

TEST_F(StagedFilesTest, ADiscardedGroupOrTheFatalPathLeavesEveryFile) {
  DoorFiles& files = door().files();
  {
    FileLock held = files.lock_exclusive();
    files.begin_changes();
    change_everything(files);
    files.discard_changes();
  }
  EXPECT_EQ(files_here(), before);
  {
    FileLock held = files.lock_exclusive();
    files.begin_changes();
    change_everything(files);
    EXPECT_EQ(exit_code_of([&] { files.fatal("something failed"); }), 99);
  }
  Files now = files_here();
  EXPECT_TRUE(now.count("$door.err")) << "the error log goes straight to the disk";
  now.erase("$door.err");
  EXPECT_EQ(now, before);
  // The lock released, the group is gone: later writes go to the disk.
  write_file("other", "x");
  files.create_empty("other");
  EXPECT_EQ(read_file("other"), "");
}

// A failure at any step before the journal (a full disk at the third file,
// a journal that cannot be written or renamed) leaves every file as it was
// and nothing beside them; the door names the file the step failed on and
// the system's error.
TEST_F(StagedFilesTest, AFailedCommitLeavesEveryFileAsItWas) {
  const struct {
    FileCall call;
    const char* name;
    int error;
    const char* named;  // the file the report and the fatal error name
  } failures[] = {
      {FileCall::write, "records.vpm", ENOSPC, "records.vpm"},
      {FileCall::sync, "text.vpm", EIO, "text.vpm"},
      {FileCall::open, "new.vpm.cmt", EDQUOT, "new.vpm"},
      {FileCall::write, "pool.jnl", ENOSPC, "pool.jnl"},
      {FileCall::rename, "pool.jnl", EIO, "pool.jnl"},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    file_system.clear();
    file_system.fail(failure.call, failure.name, failure.error);
    std::ostringstream reported;
    ConsoleFileReports reports(reported, file_system, clock, "pooldoor");
    DoorFiles files(file_system, clock, reports, {1, false});
    FileLock held = files.lock_exclusive();
    files.begin_changes();
    change_everything(files);
    EXPECT_EQ(exit_code_of([&] { files.commit_changes(); }), 99);
    Files now = files_here();
    const std::string fatal =
        std::string("Unable to write file ") + failure.named + ": no file was changed";
    EXPECT_THAT(read_file("$door.err"), ::testing::HasSubstr(fatal));
    EXPECT_THAT(reported.str(), ::testing::HasSubstr(fatal));
    EXPECT_THAT(
        reported.str(),
        ::testing::HasSubstr(" DOS error [" + std::to_string(failure.error) + "] on file [" +
                             failure.named + "] during [write]: " + std::strerror(failure.error)));
    now.erase("$door.err");
    EXPECT_EQ(now, before);
    std::filesystem::remove("$door.err");
  }
}

// What a commit killed at each point leaves, and the next start.
// A failure after the journal is in place (a rename refused) leaves the
// group decided: the door names the file and the error, says the files are
// completed at the next start, and the next start does complete them.
TEST_F(StagedFilesTest, AFailureAfterTheJournalIsCompletedAtTheNextStart) {
  file_system.fail(FileCall::rename, "text.vpm.cmt", EACCES, 1);
  std::ostringstream reported;
  ConsoleFileReports reports(reported, file_system, clock, "pooldoor");
  DoorFiles files(file_system, clock, reports, {1, false});
  {
    FileLock held = files.lock_exclusive();
    files.begin_changes();
    change_everything(files);
    EXPECT_EQ(exit_code_of([&] { files.commit_changes(); }), 99);
  }
  const std::string fatal =
      "Unable to finish writing the files at text.vpm: they are completed at the next start";
  EXPECT_THAT(read_file("$door.err"), ::testing::HasSubstr(fatal));
  EXPECT_THAT(reported.str(),
              ::testing::HasSubstr(std::string(" DOS error [ACCESS DENIED] on file [text.vpm] "
                                               "during [write]: ") +
                                   std::strerror(EACCES)));
  EXPECT_TRUE(std::filesystem::exists("pool.jnl"));
  EXPECT_EQ(files.finish_interrupted_commit({}), CommitRecovery::completed);
  EXPECT_EQ(read_file("text.vpm"), "NEW TEXT\r\n");
  EXPECT_FALSE(std::filesystem::exists("pool.jnl"));
}

TEST_F(StagedFilesTest, ACommitCutShortIsCompletedOrUndoneAtTheNextStart) {
  const std::string journal = format_journal({{"text.vpm", "new.vpm"}, {"gone.vpm"}});
  const struct {
    const char* moment;
    Files extra;  // what the killed commit left beside the files
    bool renamed_text;
    CommitRecovery expected;
  } cases[] = {
      {"writing the new files", {{"text.vpm.cmt", "NEW"}}, false, CommitRecovery::undone},
      {"writing the journal",
       {{"text.vpm.cmt", "NEW"}, {"new.vpm.cmt", ""}, {"pool.jnl.tmp", "POOLDOOR COMMIT\nP te"}},
       false,
       CommitRecovery::undone},
      {"journal in place",
       {{"text.vpm.cmt", "NEW"}, {"new.vpm.cmt", ""}, {"pool.jnl", journal}},
       false,
       CommitRecovery::completed},
      {"one file renamed",
       {{"new.vpm.cmt", ""}, {"pool.jnl", journal}},
       true,
       CommitRecovery::completed},
      {"every file renamed", {{"pool.jnl", journal}}, true, CommitRecovery::completed},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.moment);
    for (const auto& [name, bytes] : before) write_file(name, bytes);
    for (const auto& [name, bytes] : row.extra) write_file(name, bytes);
    if (row.renamed_text) write_file("text.vpm", "NEW");
    if (!row.extra.count("new.vpm.cmt") && row.expected == CommitRecovery::completed) {
      write_file("new.vpm", "");
      std::filesystem::remove("gone.vpm");
    }
    EXPECT_EQ(door().files().finish_interrupted_commit({}), row.expected);
    Files expected = before;
    if (row.expected == CommitRecovery::completed) {
      expected["text.vpm"] = "NEW";
      expected["new.vpm"] = "";
      expected.erase("gone.vpm");
    }
    EXPECT_EQ(files_here(), expected);
    EXPECT_EQ(door().files().finish_interrupted_commit({}), CommitRecovery::nothing);
    for (const std::string& name : directory_entries()) std::filesystem::remove(name);
  }
}

// Appends to two files land whole: a failure at either (a full disk)
// takes both back at once, and a kill before the journal goes leaves it for
// the next start, which cuts both files back.
TEST_F(StagedFilesTest, AppendsLandWholeOrAreTakenBack) {
  const std::vector<StagedFileSystem::Appended> pieces{{"records.vpm", 12, "dddd"},
                                                       {"log.vpm", 7, "MORE\r\n"}};
  Files appended = before;
  appended["records.vpm"] += "dddd";
  appended["log.vpm"] += "MORE\r\n";
  {
    FileLock held = door().files().lock_exclusive();
    door().files().append_whole(pieces);
  }
  EXPECT_EQ(files_here(), appended);

  const struct {
    FileCall call;
    const char* name;
  } failures[] = {{FileCall::write, "log.vpm"},
                  {FileCall::sync, "records.vpm"},
                  {FileCall::write, "pool.jnl"},
                  {FileCall::rename, "pool.jnl"}};
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    for (const auto& [name, bytes] : before) write_file(name, bytes);
    file_system.clear();
    file_system.fail(failure.call, failure.name, ENOSPC);
    std::ostringstream reported;
    ConsoleFileReports reports(reported, file_system, clock, "pooldoor");
    DoorFiles files(file_system, clock, reports, {1, false});
    FileLock held = files.lock_exclusive();
    EXPECT_EQ(exit_code_of([&] { files.append_whole(pieces); }), 99);
    Files now = files_here();
    EXPECT_NE(read_file("$door.err").find("no file was changed"), std::string::npos);
    now.erase("$door.err");
    EXPECT_EQ(now, before);
    std::filesystem::remove("$door.err");
  }
  file_system.clear();

  // Killed with both appended, the journal still there.
  for (const auto& [name, bytes] : appended) write_file(name, bytes);
  write_file(kJournalFile, format_journal({{}, {}, {{"records.vpm", 12}, {"log.vpm", 7}}}));
  EXPECT_EQ(door().files().finish_interrupted_commit({}), CommitRecovery::undone);
  EXPECT_EQ(files_here(), before);
  EXPECT_EQ(door().files().finish_interrupted_commit({}), CommitRecovery::nothing);
}

// A journal the door did not write as it stands is not acted on: no file
// named in it, nor any other, is renamed or removed, and the fault names
// the journal. The same for one whose completion fails: what is left stays
// for the next start instead of being undone half-way.
TEST_F(StagedFilesTest, AJournalThatDoesNotHoldIsLeftWithEveryFile) {
  std::filesystem::create_directory("../outside");
  write_file("../outside/victim.txt", "keep me");
  const std::string outside = std::filesystem::absolute("../outside").string();
  std::string one_letter = format_journal({{"text.vpm"}, {}});
  one_letter[one_letter.find("P text.vpm")] = 'R';
  const struct {
    const char* what;
    std::string journal;
    const char* fault;
    bool rename_refused = false;
  } rows[] = {
      {"a name above the directory", format_journal({{"text.vpm"}, {"../outside/victim.txt"}}),
       "pool.jnl line 4 names \"../outside/victim.txt\""},
      {"an absolute name", format_journal({{outside + "/victim.txt"}, {}}),
       "pool.jnl line 3 names"},
      {"one letter changed", one_letter, "pool.jnl does not match its CRC-32"},
      {"the older door's", "POOLDOOR COMMIT\nP text.vpm\nEND\n", "pool.jnl has no version line"},
      {"a rename refused", format_journal({{"text.vpm"}, {"gone.vpm"}}),
       "pool.jnl could not be completed at text.vpm (Permission denied)", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    file_system.clear();
    if (row.rename_refused) file_system.fail(FileCall::rename, "text.vpm.cmt", EACCES);
    write_file("text.vpm.cmt", "NEW");
    write_file("../outside/victim.txt.cmt", "NEW");
    write_file("pool.jnl", row.journal);
    Files left = files_here();
    const Result<CommitRecovery> recovered = finish_interrupted_commit(file_system, {});
    EXPECT_FALSE(recovered.ok());
    EXPECT_THAT(recovered.message(), ::testing::HasSubstr(row.fault));
    EXPECT_EQ(files_here(), left);
    EXPECT_EQ(read_file("../outside/victim.txt"), "keep me");
    EXPECT_EQ(read_file("../outside/victim.txt.cmt"), "NEW");
    // The door's start stops on it, naming it in $door.err.
    std::ostringstream reported;
    ConsoleFileReports reports(reported, file_system, clock, "pooldoor");
    DoorFiles files(file_system, clock, reports, {1, false});
    EXPECT_EQ(exit_code_of([&] { files.finish_interrupted_commit({}); }), 99);
    EXPECT_THAT(read_file("$door.err"), ::testing::HasSubstr(row.fault));
    std::filesystem::remove("$door.err");
    EXPECT_EQ(files_here(), left);
  }
  // Once the rename is allowed again, the same journal completes.
  file_system.clear();
  const Result<CommitRecovery> recovered = finish_interrupted_commit(file_system, {});
  ASSERT_TRUE(recovered.ok()) << recovered.message();
  EXPECT_EQ(*recovered, CommitRecovery::completed);
  EXPECT_EQ(read_file("text.vpm"), "NEW");
  EXPECT_FALSE(std::filesystem::exists("gone.vpm"));
  std::filesystem::remove_all("../outside");
}

// A file of the group that is a symbolic link (a bulletin linked into the
// board's folders) stays a link: its new bytes are written beside the file
// it names and replace that file, at the commit and at the next start.
TEST_F(StagedFilesTest, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
  std::filesystem::create_directory("board");
  write_file("board/scores.txt", "OLD SCORES\r\n");
  std::filesystem::create_symlink("board/scores.txt", "scores.bul");
  std::filesystem::create_symlink("scores.txt", "board/latest.txt");  // a link to a link
  std::filesystem::create_symlink("board/latest.txt", "latest.bul");
  auto check_links = [] {
    EXPECT_TRUE(std::filesystem::is_symlink("scores.bul"));
    EXPECT_TRUE(std::filesystem::is_symlink("latest.bul"));
    EXPECT_TRUE(std::filesystem::is_symlink("board/latest.txt"));
    EXPECT_EQ(read_file("board/scores.txt"), "NEW SCORES\r\n");
    EXPECT_FALSE(std::filesystem::exists("scores.bul.cmt"));
    EXPECT_FALSE(std::filesystem::exists("board/scores.txt.cmt"));
  };
  auto run = [&](const char* link) {
    DoorFiles& files = door().files();
    FileLock held = files.lock_exclusive();
    files.begin_changes();
    write_whole_text_file(files, link, "NEW SCORES\r\n");
    files.commit_changes();
  };
  run("scores.bul");
  check_links();

  // Killed after the journal: the new bytes wait beside the target and the
  // journal names the link.
  write_file("board/scores.txt", "OLD SCORES\r\n");
  file_system.fail(FileCall::rename, "scores.txt.cmt", EIO);
  EXPECT_EQ(exit_code_of([&] { run("latest.bul"); }), 99);
  file_system.clear();
  EXPECT_EQ(read_file("board/scores.txt.cmt"), "NEW SCORES\r\n");
  EXPECT_EQ(read_file("pool.jnl"), format_journal({{"latest.bul"}, {}}));
  EXPECT_EQ(door().files().finish_interrupted_commit({}), CommitRecovery::completed);
  check_links();
}

// pool.vpm is replaced whole by a commit (a new file renamed over it). A
// visit that read its record before the run reads and writes the new file
// afterwards, never the old one that was unlinked.
TEST_F(StagedFilesTest, AVisitThatOpenedTheFileBeforeTheReplacementUsesTheNewOne) {
  pool::testing::FakeClock other_clock;
  std::ostringstream other_console;
  ConsoleFileReports reports(other_console, posix_file_system(), other_clock, "other node");
  DoorFiles other_node(posix_file_system(), other_clock, reports, {1, false});

  RecordFile visit(door().files());
  ASSERT_TRUE(visit.open("records.vpm", 1, 4));
  std::string record;
  ASSERT_TRUE(visit.read(&record));
  EXPECT_EQ(record, "aaaa");
  visit.close();

  {
    FileLock held = other_node.lock_exclusive();
    other_node.begin_changes();
    RecordFile run(other_node);
    ASSERT_TRUE(run.open("records.vpm", 1, 4));
    run.write("AAAA");
    run.close();
    other_node.commit_changes();
  }

  ASSERT_TRUE(visit.open("records.vpm", 1, 4));
  ASSERT_TRUE(visit.read(&record));
  EXPECT_EQ(record, "AAAA") << "the run's record, read from the new file";
  visit.seek(2);
  visit.write("CCCC");
  visit.close();
  EXPECT_EQ(read_file("records.vpm"), "AAAAbbbbCCCC") << "the visit's write in the new file";
}

// The registered observer is told every operation with the phase it is in:
// the kill tests' builds kill and trace by it, and pick the commit's
// operations out by their phase.
class RecordingObserver final : public OperationObserver {
 public:
  void operation(const char* call, const std::string& name, OperationPhase phase) override {
    seen.push_back(std::string(call) + " " + name + " " + phase_name(phase));
  }
  std::vector<std::string> seen;
};

TEST_F(StagedFilesTest, TheRegisteredObserverIsToldEachOperationAndItsPhase) {
  RecordingObserver observer;
  StagedFileSystem staged(posix_file_system());
  {
    const struct Registered {
      explicit Registered(OperationObserver* observer) { set_operation_observer(observer); }
      Registered(const Registered&) = delete;
      Registered& operator=(const Registered&) = delete;
      ~Registered() { set_operation_observer(nullptr); }
    } registered(&observer);
    EXPECT_TRUE(staged.open("text.vpm", O_RDONLY).ok());
    staged.begin();
    Result<UniqueFd> fd = staged.open("text.vpm", O_WRONLY | O_TRUNC);
    ASSERT_TRUE(fd.ok()) << fd.error_number();
    EXPECT_TRUE(staged.write_all(fd->get(), "NEW\r\n").ok());
    fd->reset();
    EXPECT_TRUE(staged.commit().ok());
  }
  // Unregistered: nothing more is told.
  EXPECT_TRUE(staged.open("text.vpm", O_RDONLY).ok());

  ASSERT_GE(observer.seen.size(), 4u);
  EXPECT_EQ(observer.seen[0], "open text.vpm disk");
  EXPECT_EQ(observer.seen[1], "open text.vpm staged");
  EXPECT_EQ(observer.seen[2], "write text.vpm staged");
  EXPECT_THAT(std::vector<std::string>(observer.seen.begin() + 3, observer.seen.end()),
              ::testing::AllOf(::testing::Contains("write text.vpm.cmt commit"),
                               ::testing::Contains("rename pool.jnl.tmp commit"),
                               ::testing::Each(::testing::EndsWith(" commit"))));
  EXPECT_EQ(read_file("text.vpm"), "NEW\r\n");
}

}  // namespace
}  // namespace pool::files
