// pool.jnl, the journal of a commit cut short, met by the built pooldoor at
// a caller's visit. Anyone who can write into the door's directory can
// write it, so the door acts on it only when it is one the door wrote (its
// version, its CRC-32, and names the door's commits write): otherwise the
// visit stops with exit code 99, $door.err names the journal and its fault,
// and no file, in the directory or outside it, is renamed or removed. A
// journal the door wrote is completed, a bulletin outside the directory
// included.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "files/commit_journal.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using pool::testing::ProgramRun;
using pool::testing::run_door_on_pipes;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A caller on node 1 (door32.sys in node1/, lay_out_node) visiting the built door on
// pool.cnf, keys typed ahead on its standard input.
void lay_out_node() {
  fs::create_directories("node1");
  pool::testing::write_file(
      "node1/door32.sys",
      pool::testing::crlf_lines({"0", "-1", "38400", "Test BBS 1.0", "1", "Test Caller",
                                 "Test Caller", "20", "60", "1", "1"}));
}

ProgramRun caller_visit(const std::string& keys) {
  return run_door_on_pipes(POOLDOOR_BINARY, {"pool.cnf", "node1"}, keys, {"POOLDOOR_DELAYS=off"});
}

// Every file under path with its bytes (the logs and the lock file left
// out), by its path from there.
std::map<std::string, std::string> files_under(const fs::path& path) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name[0] == '$' || name == "pool.lck") continue;
    found[fs::relative(entry.path(), path).string()] = pool::testing::read_file(entry.path());
  }
  return found;
}

// The door's directory door/ inside the test's directory, and beside it
// the files a hostile journal aims at: victim2.txt, and in board/ a file
// and a file with a ".cmt" beside it. The scores bulletin is board/scores.txt.
class JournalProcessTest : public VisitTest {
 protected:
  void SetUp() override {
    top = fs::current_path();
    fs::create_directories("board");
    pool::testing::write_file("victim2.txt", "victim two");
    pool::testing::write_file("board/victim.txt", "victim");
    pool::testing::write_file("board/moved", "moved");
    pool::testing::write_file("board/moved.cmt", "hostile");
    pool::testing::write_file("board/scores.txt", "OLD SCORES\r\n");
    bulletin = (top / "board/scores.txt").string();
    fs::create_directory("door");
    fs::current_path("door");
    config.scores_bulletin = bulletin;
    install();
    enrol("TEST CALLER");
    lay_out_week_two();
    pool::testing::write_file("high.vpm", "OLD\r\n");
    pool::testing::write_file("view.vpm", "OLD VIEW\r\n");
    lay_out_node();
  }

  fs::path top;
  std::string bulletin;
};

TEST_F(JournalProcessTest, AJournalTheDoorDidNotWriteStopsTheVisitAndNothingIsTouched) {
  const std::string moved = (top / "board/moved").string();
  const std::string victim = (top / "board/victim.txt").string();
  std::string one_letter = files::format_journal({{"pool.vpm"}, {}});
  one_letter[one_letter.find("P pool.vpm")] = 'R';
  std::string other_version = files::format_journal({{"pool.vpm"}, {}});
  other_version.replace(other_version.find("VERSION 2"), 9, "VERSION 3");
  const std::string body = other_version.substr(0, other_version.find("CRC-32 "));
  char check[9];
  std::snprintf(check, sizeof check, "%08x", files::crc32_of(body));
  other_version = body + "CRC-32 " + check + "\n";
  const struct {
    const char* what;
    std::string journal;
    const char* fault;
  } rows[] = {
      {"names outside the directory, its check right",
       files::format_journal({{moved}, {"../victim2.txt", victim}}), "pool.jnl line 3 names \""},
      {"one letter changed, P to R on pool.vpm", one_letter, "pool.jnl does not match its CRC-32"},
      {"an unknown version", other_version, "pool.jnl is of version \"3\""},
      {"the older door's", "POOLDOOR COMMIT\nR pool.vpm\nEND\n", "pool.jnl has no version line"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    pool::testing::write_file("pool.jnl", row.journal);
    pool::testing::write_file("pool.vpm.cmt", "a new pool.vpm");
    const auto before = files_under(top);
    const ProgramRun visit = caller_visit(std::string(30, '\r') + "Q\r\r");
    EXPECT_TRUE(exited_with(visit.end, 99)) << pool::testing::printable(visit.out);
    const std::string log = pool::testing::read_file("$door.err");
    EXPECT_THAT(log, HasSubstr(row.fault));
    EXPECT_THAT(log, HasSubstr("no file was renamed or removed"));
    EXPECT_EQ(files_under(top), before);
    fs::remove("$door.err");
  }
}

TEST_F(JournalProcessTest, AJournalTheDoorWroteIsCompleted) {
  pool::testing::write_file("high.vpm.cmt", "NEW\r\n");
  pool::testing::write_file("pool.vpm.cmt", pool::testing::read_file("pool.vpm"));
  pool::testing::write_file(bulletin + ".cmt", "NEW SCORES\r\n");
  pool::testing::write_file(
      "pool.jnl", files::format_journal({{"high.vpm", "pool.vpm", bulletin}, {"view.vpm"}}));
  const ProgramRun visit = caller_visit(std::string(30, '\r') + "Q\r\r");
  EXPECT_TRUE(exited_with(visit.end, 0)) << pool::testing::printable(visit.out);
  EXPECT_EQ(pool::testing::read_file("high.vpm"), "NEW\r\n");
  EXPECT_EQ(pool::testing::read_file(bulletin), "NEW SCORES\r\n");
  EXPECT_FALSE(fs::exists("view.vpm"));
  for (const char* left : {"pool.jnl", "high.vpm.cmt", "pool.vpm.cmt"}) {
    EXPECT_FALSE(fs::exists(left)) << left;
  }
  EXPECT_FALSE(fs::exists(bulletin + ".cmt"));
  EXPECT_THAT(pool::testing::read_file("$door.err"),
              HasSubstr("The files of a run cut short were completed from pool.jnl"));
}

}  // namespace
}  // namespace pool::door::testing
