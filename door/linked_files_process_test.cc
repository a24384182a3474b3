// Files of the door's directory that the sysop made symbolic links (the
// bulletins linked into the board's folders), met by the built pooldoor: the
// weekly run leaves each link a link and replaces the file it names, the
// new bytes written beside that file first; a new caller's record is
// appended to the file a link names, as any write through a link goes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "players/player_record.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using pool::testing::ProgramRun;
using pool::testing::run_door_on_pipes;
using pool::testing::run_local_door;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Week 1 of three games in door/, the sysop and two players who picked;
// the board's folder board/ beside it holds the scores bulletin and the
// player file, which door/ links to (scores.bul by a relative link,
// pool.vpm by an absolute one).
class LinkedFilesTest : public VisitTest {
 protected:
  void SetUp() override {
    top = fs::current_path();
    fs::create_directory("board");
    fs::create_directory("door");
    fs::current_path("door");
    config.lock_state = "LOCKED";
    install();
    std::string pool;
    const char* letters = "HVT";
    for (int i = 0; i < 3; ++i) {
      players::PlayerRecord record = players::blank_record();
      record.name = i == 0 ? "SAM SYSOP" : "PLAYER " + std::to_string(i);
      for (std::size_t k = 0; k < 3; ++k) {
        record.picks[k] = std::string(1, letters[(static_cast<std::size_t>(i) + k) % 3]);
        record.wagers[k] = static_cast<std::int32_t>(10 * i + 10);
      }
      record.total_guess = static_cast<std::int16_t>(40 + i);
      record.played = "Y";
      pool += players::encode_record(record);
      users += record.name + "\r\n";
    }
    for (const char* team : {"BEARS", "LIONS", "JETS", "GIANTS", "COLTS", "RAMS"}) {
      players::PlayerRecord record = players::blank_record();
      record.name = team;
      record.picks[0] = "A";
      pool += players::encode_record(record);
    }
    pool::testing::write_file(top / "board/pool.data", pool);
    pool::testing::write_file("users.vpm", users);
    lay_out_week_two();
    pool::testing::write_file(top / "board/scores.txt", "OLD SCORES\r\n");
    fs::create_symlink("../board/scores.txt", "scores.bul");
    fs::create_symlink(top / "board/pool.data", "pool.vpm");
  }

  fs::path top;
  std::string users;
};

TEST_F(LinkedFilesTest, TheWeeklyRunReplacesWhatALinkNamesAndKeepsTheLink) {
  const std::string pool_before = pool::testing::read_file(top / "board/pool.data");
  const fs::path trace = top / "operations.trace";
  const ProgramRun run =
      run_local_door(POOLDOOR_KILLABLE_BINARY, pool::testing::kWeeklyRunKeys,
                     {"POOLDOOR_DELAYS=off", "POOLDOOR_OPERATION_TRACE=" + trace.string()});
  ASSERT_TRUE(exited_with(run.end, 0)) << pool::testing::printable(run.out);

  EXPECT_TRUE(fs::is_symlink("scores.bul"));
  EXPECT_EQ(fs::read_symlink("scores.bul"), "../board/scores.txt");
  EXPECT_TRUE(fs::is_symlink("pool.vpm"));
  const std::string scores = pool::testing::read_file(top / "board/scores.txt");
  EXPECT_THAT(scores, Not(HasSubstr("OLD SCORES")));
  EXPECT_THAT(scores, HasSubstr("SAM SYSOP"));
  const std::string pool_after = pool::testing::read_file(top / "board/pool.data");
  EXPECT_EQ(pool_after.size(), pool_before.size());
  EXPECT_NE(pool_after, pool_before) << "the week scored in the file pool.vpm names";

  // The new bytes were written beside each target, none beside a link, and
  // none is left.
  const std::string operations = pool::testing::read_file(trace);
  EXPECT_THAT(operations, HasSubstr(" write ../board/scores.txt.cmt commit\n"));
  EXPECT_THAT(operations,
              HasSubstr(" write " + (top / "board/pool.data.cmt").string() + " commit\n"));
  EXPECT_THAT(operations, Not(HasSubstr(" write scores.bul.cmt")));
  EXPECT_THAT(operations, Not(HasSubstr(" write pool.vpm.cmt")));
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    EXPECT_NE(entry.path().extension(), ".cmt") << entry.path();
  }
}

TEST_F(LinkedFilesTest, ANewCallersRecordIsAppendedToWhatTheLinkNames) {
  const std::string pool_before = pool::testing::read_file(top / "board/pool.data");
  fs::create_directories("node1");
  pool::testing::write_file(
      "node1/door32.sys",
      pool::testing::crlf_lines({"0", "-1", "38400", "Test BBS 1.0", "1", "New Caller",
                                 "New Caller", "20", "60", "1", "1"}));
  const ProgramRun run =
      run_door_on_pipes(POOLDOOR_BINARY, {"pool.cnf", "node1"}, std::string(30, '\r') + "Q\r\r",
                        {"POOLDOOR_DELAYS=off"});
  ASSERT_TRUE(exited_with(run.end, 0)) << pool::testing::printable(run.out);

  EXPECT_TRUE(fs::is_symlink("pool.vpm"));
  const std::string pool_after = pool::testing::read_file(top / "board/pool.data");
  ASSERT_EQ(pool_after.size(), pool_before.size() + players::kRecordSize);
  EXPECT_EQ(pool_after.substr(0, pool_before.size()), pool_before);
  const std::optional<players::PlayerRecord> added =
      players::decode_record(pool_after.substr(pool_before.size()));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->name, "NEW CALLER");
}

}  // namespace
}  // namespace pool::door::testing
