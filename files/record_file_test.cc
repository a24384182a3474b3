#include "files/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "testing/door_fixture.h"
#include "testing/failing_file_system.h"

namespace pool::files {
namespace {

using pool::testing::count_of;
using pool::testing::DoorTest;
using pool::testing::exit_code_of;
using pool::testing::read_file;
using pool::testing::test_settings;
using pool::testing::write_file;

constexpr int kSize = 10;

using RecordFileTest = DoorTest;

TEST_F(RecordFileTest, ReadsRecordsInTurnAndStopsAtTheEnd) {
  write_file("Pool.VPM", "AAAAAAAAAABBBBBBBBBB");
  RecordFile file(door().files());
  ASSERT_TRUE(file.open("pool.vpm", 4, kSize));
  EXPECT_FALSE(file.at_end());
  std::string record;
  ASSERT_TRUE(file.read(&record));
  EXPECT_EQ(record, "AAAAAAAAAA");
  EXPECT_EQ(file.position(), 1);
  ASSERT_TRUE(file.read(&record));
  EXPECT_EQ(record, "BBBBBBBBBB");
  EXPECT_FALSE(file.at_end());

  record = "unchanged";
  EXPECT_FALSE(file.read(&record));
  EXPECT_TRUE(file.at_end());
  EXPECT_EQ(record, "unchanged");
  EXPECT_EQ(file.position(), 2);

  // A read that finds a record again clears the flag.
  file.seek(0);
  ASSERT_TRUE(file.read(&record));
  EXPECT_EQ(record, "AAAAAAAAAA");
  EXPECT_FALSE(file.at_end());
}

TEST_F(RecordFileTest, TornLastRecordIsNoRecord) {
  write_file("pool.vpm", "AAAAAAAAAABBBBBBBBBBCCCCC");
  RecordFile file(door().files());
  ASSERT_TRUE(file.open("pool.vpm", 4, kSize));
  EXPECT_EQ(file.record_count(), 2);
  std::string record;
  EXPECT_TRUE(file.read(&record));
  EXPECT_TRUE(file.read(&record));
  record = "unchanged";
  EXPECT_FALSE(file.read(&record));
  EXPECT_EQ(record, "unchanged");
  EXPECT_TRUE(file.at_end());
}

TEST_F(RecordFileTest, WriteAtTheEndReplacesATornTail) {
  write_file("pool.vpm", "AAAAAAAAAABBBBBBBBBBCCCCC");
  RecordFile file(door().files());
  ASSERT_TRUE(file.open("pool.vpm", 4, kSize));
  file.seek(file.record_count());
  file.write("DDDDDDDDDD");
  EXPECT_EQ(file.position(), 3);
  EXPECT_EQ(file.record_count(), 3);
  file.close();
  EXPECT_EQ(read_file("pool.vpm"), "AAAAAAAAAABBBBBBBBBBDDDDDDDDDD");
}

TEST_F(RecordFileTest, WritesInPlaceAndExtends) {
  write_file("pool.vpm", "AAAAAAAAAABBBBBBBBBB");
  RecordFile file(door().files());
  ASSERT_TRUE(file.open("pool.vpm", 4, kSize));
  file.seek(1);
  file.write("XXXXXXXXXX");
  file.write("YYYYYYYYYY");
  file.close();
  EXPECT_EQ(read_file("pool.vpm"), "AAAAAAAAAAXXXXXXXXXXYYYYYYYYYY");

  ASSERT_TRUE(file.open("pool.vpm", 4, kSize));
  std::string record;
  file.seek(2);
  ASSERT_TRUE(file.read(&record));
  EXPECT_EQ(record, "YYYYYYYYYY");
}

TEST_F(RecordFileTest, MissingFileSetsAtEndWithoutAReport) {
  RecordFile file(door().files());
  EXPECT_FALSE(file.open("pool.vpm", 4, kSize));
  EXPECT_TRUE(file.at_end());
  EXPECT_EQ(console.str(), "");
  EXPECT_EQ(caller.output(), "") << "the caller is told nothing";
  EXPECT_FALSE(std::filesystem::exists("pool.vpm")) << "open does not create";
}

TEST_F(RecordFileTest, MissingDirectoryIsReportedOnce) {
  RecordFile file(door().files());
  EXPECT_FALSE(file.open("nodir/pool.vpm", 4, kSize));
  EXPECT_TRUE(file.at_end());
  EXPECT_EQ(count_of(console.str(), " DOS error ["), 1u) << console.str();
  EXPECT_EQ(console.str(), " DOS error [DIR NOT FOUND] on file [nodir/pool.vpm] during [open]\n");
  EXPECT_EQ(caller.output(), "");
}

// A directory in place of the file cannot be opened for writing: a refusal
// that is tried again, RETRY_COUNT attempts in all, about 3 seconds apart.
TEST_F(RecordFileTest, RefusedOpenIsRetried) {
  services::DoorSettings settings = test_settings();
  settings.retry_count = 3;
  settings.delays = true;
  make_door(settings);
  write_file("pool.vpm", std::string(kSize, 'x'));
  file_system.fail(pool::testing::FileCall::open, "pool.vpm", EACCES);
  RecordFile file(door().files());
  EXPECT_FALSE(file.open("pool.vpm", 4, kSize));
  EXPECT_TRUE(file.at_end());
  EXPECT_EQ(count_of(console.str(), " DOS error [ACCESS DENIED]"), 3u) << console.str();
  EXPECT_EQ(count_of(console.str(), "on file [pool.vpm] during [open]"), 3u) << console.str();
  EXPECT_GE(clock.slept_ms(), 2 * 2500);
  EXPECT_LE(clock.slept_ms(), 2 * 3500) << "no wait after the last attempt";
}

}  // namespace
}  // namespace pool::files
