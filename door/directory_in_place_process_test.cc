// A directory where one of the door's files belongs, met by the built
// pooldoor as a returning caller drives it: the door ends with its fatal
// error naming the file as a directory (on the caller's screen and in
// $door.err), not as a file it could not read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "door/testing/visit_directory_fixture.h"
#include "players/player_record.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

pool::testing::DoorProcess start_caller() {
  std::filesystem::create_directory("node1");
  pool::testing::write_file(
      "node1/door32.sys",
      pool::testing::crlf_lines({"0", "-1", "38400", "Test BBS 1.0", "1", "Test Caller",
                                 "Test Caller", "20", "60", "1", "1"}));
  return pool::testing::DoorProcess(
      pool::testing::DoorLaunch{{POOLDOOR_BINARY, "pool.cnf", "node1"}, {"POOLDOOR_DELAYS=off"}});
}

class DirectoryInPlaceTest : public VisitTest {};

TEST_F(DirectoryInPlaceTest, TheDoorSaysTheFileIsADirectory) {
  const struct {
    const char* file;
    const char* command;  // the menu command that reads it; nullptr: the start does
  } cases[] = {
      {"options.def", nullptr}, {"pool.vpm", nullptr}, {"users.vpm", nullptr},
      {"pool.lck", nullptr},    {"last.vpm", "L"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    for (const std::string& name : pool::testing::directory_entries())
      std::filesystem::remove_all(name);
    install();
    enrol();
    lay_out_week_two();
    std::filesystem::remove(c.file);
    std::filesystem::create_directory(c.file);

    pool::testing::DoorProcess door = start_caller();
    const std::string report = std::string(c.file) + " is a directory, not a file";
    if (c.command) {
      ASSERT_TRUE(door.reach_menu());
      door.type(std::string(c.command) + "\r");
    }
    ASSERT_TRUE(enter_at_pauses(*door.screen, door.keys_fd(), pool::testing::kPressEnter, report,
                                "\r", 8, door.limit));
    ASSERT_TRUE(door.ends_with(99));
    EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(report));
    EXPECT_THAT(pool::testing::read_file("$door.err"), Not(HasSubstr("Unable to")));
    EXPECT_TRUE(std::filesystem::is_directory(c.file));
  }
}

}  // namespace
}  // namespace pool::door::testing
