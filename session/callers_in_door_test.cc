#include "session/callers_in_door.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/door_fixture.h"

namespace pool::session {
namespace {

using pool::testing::crlf_lines;
using pool::testing::write_file;

// A process number that is surely gone: a child that has ended and been
// reaped.
long ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

class CallersInDoorTest : public pool::testing::DoorTest {};

TEST_F(CallersInDoorTest, NamesEveryOtherLiveProcessAndDropsStaleFiles) {
  const long alive = static_cast<long>(::getppid());  // the test's parent runs
  const long gone = ended_process();
  write_file("$online" + std::to_string(alive), crlf_lines({"3", "ALICE"}));
  write_file("$online" + std::to_string(gone), crlf_lines({"2", "KILLED BOB"}));
  write_file("$online1", "");  // init's number, but no node and name
  write_file("online" + std::to_string(alive) + ".vpm", crlf_lines({"4", "NOT OURS"}));
  InTheDoor me(door().files(), 7, "MYSELF");
  const std::string mine = "$online" + std::to_string(::getpid());
  EXPECT_EQ(pool::testing::read_file(mine), crlf_lines({"7", "MYSELF"}));

  EXPECT_EQ(callers_in_door(door().files()), (std::vector<CallerInDoor>{{3, "ALICE", alive}}));
  EXPECT_FALSE(std::filesystem::exists("$online" + std::to_string(gone)))
      << "a killed door's file is removed";
  EXPECT_TRUE(std::filesystem::exists("$online1")) << "a live process's file stays";
  EXPECT_FALSE(door().files().holds_lock());
}

TEST_F(CallersInDoorTest, TheFileGoesWithTheVisit) {
  const std::string mine = "$online" + std::to_string(::getpid());
  {
    InTheDoor me(door().files(), 1, "CALLER");
    EXPECT_TRUE(std::filesystem::exists(mine));
  }
  EXPECT_FALSE(std::filesystem::exists(mine));
}

TEST_F(CallersInDoorTest, AFileThatCannotBeWrittenIsNoFailure) {
  file_system.fail(pool::testing::FileCall::write, "$online", ENOSPC);
  InTheDoor me(door().files(), 1, "CALLER");
  EXPECT_FALSE(std::filesystem::exists("$online" + std::to_string(::getpid())));
  EXPECT_NE(console.str().find("$online"), std::string::npos) << "reported on the console";
}

TEST(OnlineFileOwnerTest, ReadsOnlyItsOwnForm) {
  const struct {
    const char* name;
    long pid;
  } cases[] = {{"$online123", 123}, {"$online", 0},   {"$online12a", 0},
               {"online123", 0},    {"$door.err", 0}, {"$online1234567890", 0}};
  for (const auto& row : cases) EXPECT_EQ(online_file_owner(row.name), row.pid) << row.name;
}

}  // namespace
}  // namespace pool::session
