// The sysop's weekly run on a full disk: the run's files cannot all be
// written, so none is: every file stays as it was, the sysop's screen and
// $door.err say so, and the run made again once there is room writes the
// bytes of a run that never failed. On a small tmpfs mounted for the test
// (the built door, as the sysop runs it: R refuses a disk without room for
// the run's files before a result is typed), and on the failing file system
// (the disk filling during the commit, and where mounting is refused).

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "door/testing/directory_files_fixture.h"
#include "door/testing/visit_directory_fixture.h"
#include "door/visit_flow.h"
#include "files/door_files.h"
#include "players/player_record.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using pool::testing::ProgramRun;
using pool::testing::run_local_door;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kPlayers = 250;  // pool.vpm of 77,000 bytes
constexpr const char* kFailure = "no file was changed";

// Every file but the logs, the lock file, the results the sysop entered
// (written before the run, and again by the next R) and the filler.
Files files_here() { return directory_files({"results.tmp", "filler"}); }

// The filler stays.
void lay_down(const Files& files) { lay_down_files(files, {"filler"}); }

// Week 1 of three games and kPlayers players with picks and wagers.
class FullDiskTest : public VisitTest {
 protected:
  void lay_out_week() {
    config.lock_state = "LOCKED";
    install();
    std::string pool;
    std::string users;
    const char* letters = "HVT";
    for (int i = 0; i < kPlayers; ++i) {
      players::PlayerRecord record = players::blank_record();
      record.name = i == 0 ? "SAM SYSOP" : "PLAYER " + std::to_string(i);
      for (std::size_t k = 0; k < 3; ++k) {
        record.picks[k] = std::string(1, letters[(static_cast<std::size_t>(i) + k) % 3]);
        record.wagers[k] = static_cast<std::int32_t>(i % 50 + k);
      }
      record.total_guess = static_cast<std::int16_t>(30 + i % 30);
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
    pool::testing::write_file("pool.vpm", pool);
    pool::testing::write_file("users.vpm", users);
    lay_out_week_two();
  }

  static constexpr std::string_view kRunKeys = pool::testing::kWeeklyRunKeys;
};

// The sysop's LOCAL visit of the built door typing keys.
ProgramRun sysop_visit(std::string_view keys) {
  return run_local_door(POOLDOOR_BINARY, keys, {"POOLDOOR_DELAYS=off"});
}

std::int64_t free_bytes() {
  struct statvfs fs {};
  if (::statvfs(".", &fs) != 0) return -1;
  return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}

// Fills the file system but for about room bytes.
void fill_leaving(std::int64_t room) {
  const std::int64_t fill = free_bytes() - room;
  ASSERT_GT(fill, 0);
  pool::testing::write_file("filler", std::string(static_cast<std::size_t>(fill), 'x'));
}

TEST_F(FullDiskTest, OnAFullTmpfsTheRunChangesNoFileAndRunsLaterWhole) {
  const fs::path mount_point = dir.path() / "disk";
  fs::create_directory(mount_point);
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "tmpfs cannot be mounted here (" << std::strerror(errno)
                 << "); the failing file system stands in for it below";
  }
  struct Unmount {
    fs::path point;
    ~Unmount() {
      fs::current_path(point.parent_path());
      ::umount2(point.c_str(), MNT_DETACH);
    }
  } unmount{mount_point};
  fs::current_path(mount_point);
  lay_out_week();
  const Files before = files_here();

  const ProgramRun room = sysop_visit(kRunKeys);
  ASSERT_TRUE(exited_with(room.end, 0)) << pool::testing::printable(room.out);
  const Files after = files_here();
  ASSERT_NE(before, after);

  lay_down(before);
  // More than the 50,000 bytes of the floor, less than the run's new files:
  // R sees it before a result is typed, and says how much the run needs.
  fill_leaving(60000);
  // The pauses, D, R, the refusal's pause, Q, Q, the closing pause.
  const ProgramRun full = sysop_visit("\r\r\r\r\r\rD\rR\r\rQ\rQ\r\r");
  ASSERT_TRUE(exited_with(full.end, 0)) << pool::testing::printable(full.out);
  EXPECT_TRUE(same(files_here(), before)) << "a file changed on the full disk";
  EXPECT_THAT(full.out, HasSubstr("Warning!!! Low Disk Space, Notify Sysop!"));
  EXPECT_THAT(full.out, HasSubstr("The weekly run needs about "));
  EXPECT_THAT(pool::testing::read_file("$door.err"),
              HasSubstr("R refused: the weekly run needs about "));
  for (const std::string& name : pool::testing::directory_entries()) {
    EXPECT_EQ(name.find(".cmt"), std::string::npos) << name << " was left";
  }

  fs::remove("filler");
  const ProgramRun again = sysop_visit(kRunKeys);
  ASSERT_TRUE(exited_with(again.end, 0)) << pool::testing::printable(again.out);
  EXPECT_TRUE(same(files_here(), after)) << "the run made again differs from the one with room";
}

// A tmpfs whose files run out (no inode left) while the run's commit writes
// its new files: the free bytes pass R's check, the commit meets the full
// file system itself.
TEST_F(FullDiskTest, ATmpfsThatFillsDuringTheCommitChangesNoFile) {
  const fs::path mount_point = dir.path() / "disk";
  fs::create_directory(mount_point);
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=4m") != 0) {
    GTEST_SKIP() << "tmpfs cannot be mounted here (" << std::strerror(errno)
                 << "); the failing file system stands in for it below";
  }
  struct Unmount {
    fs::path point;
    ~Unmount() {
      fs::current_path(point.parent_path());
      ::umount2(point.c_str(), MNT_DETACH);
    }
  } unmount{mount_point};
  fs::current_path(mount_point);
  lay_out_week();
  const Files before = files_here();
  const ProgramRun room = sysop_visit(kRunKeys);
  ASSERT_TRUE(exited_with(room.end, 0)) << pool::testing::printable(room.out);
  const Files after = files_here();
  ASSERT_NE(before, after);

  lay_down(before);
  // Room for the results the sysop enters, two of the run's new files and
  // the two derived files the visit makes first (pool.idx, pool.stm).
  struct statvfs disk {};
  ASSERT_EQ(::statvfs(".", &disk), 0);
  const unsigned long used = disk.f_files - disk.f_ffree;
  const std::string few_files = "size=4m,nr_inodes=" + std::to_string(used + 5);
  ASSERT_EQ(::mount("tmpfs", mount_point.c_str(), "tmpfs", MS_REMOUNT, few_files.c_str()), 0)
      << std::strerror(errno);
  const ProgramRun full = sysop_visit(kRunKeys);
  ASSERT_TRUE(exited_with(full.end, 99)) << pool::testing::printable(full.out);
  EXPECT_TRUE(same(files_here(), before)) << "a file changed on the full file system";
  EXPECT_THAT(full.out, HasSubstr(kFailure));
  EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(kFailure));
  for (const std::string& name : pool::testing::directory_entries()) {
    EXPECT_EQ(name.find(".cmt"), std::string::npos) << name << " was left";
  }

  ASSERT_EQ(::mount("tmpfs", mount_point.c_str(), "tmpfs", MS_REMOUNT, "size=4m,nr_inodes=1000"),
            0);
  const ProgramRun again = sysop_visit(kRunKeys);
  ASSERT_TRUE(exited_with(again.end, 0)) << pool::testing::printable(again.out);
  EXPECT_TRUE(same(files_here(), after)) << "the run made again differs from the one with room";
}

// The same on the failing file system: the first new file of the commit
// meets a full disk (or any write error) at each of its steps.
TEST_F(FullDiskTest, WhereTheDiskFillsDuringTheCommitNoFileChanges) {
  make_door(pool::testing::test_settings());
  lay_out_week();
  const Files before = files_here();
  const auto run = [&](const std::string& keys) {
    services::DoorSettings settings = pool::testing::test_settings("SAM SYSOP");
    settings.caller.security = 255;
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line(&clock);
    line.keys(keys);
    int code = 0;
    {
      services::DoorServices services(line, clock, settings, file_system);
      code = run_door_visit(services);
    }  // what the door still holds for the caller goes out as it closes
    return std::pair<int, std::string>(code, line.output());
  };
  const std::string keys = "\rD\rR\rH\rV\rT\r46\r23\rY\r\r\rQ\rQ\r";
  ASSERT_EQ(run(keys).first, 0);
  const Files after = files_here();
  ASSERT_NE(before, after);

  const struct {
    pool::testing::FileCall call;
    const char* name;
  } failures[] = {
      {pool::testing::FileCall::open, "pool.vpm.cmt"},
      {pool::testing::FileCall::write, "pool.vpm.cmt"},
      {pool::testing::FileCall::sync, "pool.vpm.cmt"},
      {pool::testing::FileCall::write, "teams.vpm.cmt"},
      {pool::testing::FileCall::write, "pool.jnl"},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    lay_down(before);
    fs::remove("$door.err");
    console.str("");
    file_system.clear();
    file_system.fail(failure.call, failure.name, ENOSPC);
    const auto [code, seen] = run(keys);
    EXPECT_EQ(code, 99);
    EXPECT_TRUE(same(files_here(), before));
    EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(kFailure));
    EXPECT_THAT(console.str(), HasSubstr(kFailure));
    EXPECT_THAT(seen, HasSubstr(kFailure));
    file_system.clear();
    ASSERT_EQ(run(keys).first, 0);
    EXPECT_TRUE(same(files_here(), after));
  }
}

// A new caller's enrolment on a disk that fills at any write of it: the
// record in pool.vpm and the name in users.vpm are one change, so both
// files are as before (and the caller is not handed the $1000) or both
// hold the new player, once the next start has finished what a commit cut
// short left. The visit made again with room enrols the caller whole.
TEST_F(FullDiskTest, AnEnrolmentOnAFullDiskWritesBothFilesOrNeither) {
  make_door(pool::testing::test_settings());
  lay_out_week();
  const Files before = files_here();
  const auto run = [&] {
    services::DoorSettings settings = pool::testing::test_settings("NEW PLAYER");
    settings.config_file_name = "pool.cnf";
    settings.console = &console;
    pool::testing::ScriptedConnection line(&clock);
    line.keys("\r\r\r\r\r\r\rQ\r\r");
    int code = 0;
    {
      services::DoorServices services(line, clock, settings, file_system);
      code = run_door_visit(services);
    }
    return std::pair<int, std::string>(code, line.output());
  };
  const auto players_files = [] {
    return std::pair<std::string, std::string>(pool::testing::read_file("pool.vpm"),
                                               pool::testing::read_file("users.vpm"));
  };
  const auto [enrolled_code, enrolled_screen] = run();
  ASSERT_EQ(enrolled_code, 0) << enrolled_screen;
  ASSERT_THAT(enrolled_screen, HasSubstr("Taped to the back of the letter"));
  const auto enrolled = players_files();
  const Files after = files_here();
  lay_down(before);
  const auto unchanged = players_files();
  ASSERT_NE(unchanged, enrolled);

  // Each kind of write on each file an enrolment writes (the work files of
  // the roster and of the commit included, by the part of their names).
  const pool::testing::FileCall calls[] = {
      pool::testing::FileCall::open, pool::testing::FileCall::write, pool::testing::FileCall::sync,
      pool::testing::FileCall::rename, pool::testing::FileCall::remove};
  const char* names[] = {"pool.vpm", "users", "pool.jnl"};
  for (const pool::testing::FileCall call : calls) {
    for (const char* name : names) {
      SCOPED_TRACE(::testing::Message() << name << ", call " << static_cast<int>(call));
      lay_down(before);
      fs::remove("$door.err");
      file_system.clear();
      file_system.fail(call, name, ENOSPC);
      const auto [code, seen] = run();
      file_system.clear();
      {
        // What the next start finds, finished or undone.
        std::ostringstream reports_seen;
        files::ConsoleFileReports reports(reports_seen, file_system, clock, "full disk test");
        files::DoorFiles next_start(file_system, clock, reports, {1, false});
        next_start.finish_interrupted_commit({});
      }
      const auto left = players_files();
      EXPECT_TRUE(left == unchanged || left == enrolled)
          << "pool.vpm holds " << left.first.size() / players::kRecordSize << " records, users.vpm "
          << left.second.size() << " bytes";
      if (left == unchanged) {
        EXPECT_EQ(code, 99);
        EXPECT_THAT(seen, Not(HasSubstr("Taped to the back of the letter")));
        EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr("Unable to"));
      }
      // Made again with room: the caller is enrolled whole.
      const auto [again_code, again_screen] = run();
      EXPECT_EQ(again_code, 0) << again_screen;
      EXPECT_EQ(players_files(), enrolled);
      EXPECT_TRUE(same(files_here(), after));
    }
  }
}

}  // namespace
}  // namespace pool::door::testing
