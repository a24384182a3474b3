#include "files/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/door_fixture.h"

namespace pool::files {
namespace {

using pool::testing::count_of;
using pool::testing::directory_entries;
using pool::testing::DoorTest;
using pool::testing::exit_code_of;
using pool::testing::read_file;
using pool::testing::write_file;

using TextFileTest = DoorTest;

TEST_F(TextFileTest, ReadsLinesAndNumbers) {
  write_file("Week3", "Giants\r\n  14\r\n-7\r\n");
  TextFile file(door().files());
  file.assign("WEEK3");
  file.open_read();
  EXPECT_EQ(file.read_line(), "Giants");
  EXPECT_EQ(file.read_number(), 14);
  EXPECT_EQ(file.read_number16(), -7);
  EXPECT_TRUE(file.at_end());
  file.close();
}

TEST_F(TextFileTest, OpenReadOfAMissingFileIsFatalWithoutAReport) {
  TextFile file(door().files());
  file.assign("teams.vpm");
  EXPECT_EQ(exit_code_of([&] { file.open_read(); }), 99);
  EXPECT_EQ(count_of(console.str(), " DOS error ["), 0u) << console.str();
  EXPECT_NE(read_file("$door.err").find("teams.vpm"), std::string::npos);
}

TEST_F(TextFileTest, MissingDirectoryIsReportedOnceAndFatal) {
  const struct {
    const char* name;
    std::function<void(TextFile&)> use;
  } cases[] = {
      {"open_read", [](TextFile& f) { f.open_read(); }},
      {"append",
       [](TextFile& f) {
         f.append();
         f.write_line("x");
         f.close();
       }},
      {"create",
       [](TextFile& f) {
         f.create();
         f.write_line("x");
         f.close();
       }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    console.str("");
    TextFile file(door().files());
    file.assign("nodir/view.vpm");
    EXPECT_EQ(exit_code_of([&] { row.use(file); }), 99);
    EXPECT_EQ(count_of(console.str(), " DOS error ["), 1u) << console.str();
    EXPECT_EQ(
        count_of(console.str(), " DOS error [DIR NOT FOUND] on file [nodir/view.vpm] during ["), 1u)
        << console.str();
  }
}

TEST_F(TextFileTest, WriteReplacesTheFileWhole) {
  write_file("Leader.VPM", "a much longer old text\r\nsecond old line\r\n");
  TextFile file(door().files());
  file.assign("leader.vpm");
  file.create();
  file.write("Smith");
  file.write_line(" 12");
  file.write_line("");
  EXPECT_EQ(read_file("Leader.VPM"), "a much longer old text\r\nsecond old line\r\n")
      << "the old text stays until the new one is whole";
  file.close();
  EXPECT_EQ(read_file("Leader.VPM"), "Smith 12\r\n\r\n");
  EXPECT_EQ(directory_entries(), std::vector<std::string>{"Leader.VPM"}) << "no temporary left";
}

TEST_F(TextFileTest, CreateOfANewFile) {
  TextFile file(door().files());
  file.assign("new.vpm");
  file.create();
  file.close();
  EXPECT_EQ(directory_entries(), std::vector<std::string>{"new.vpm"});
  EXPECT_EQ(read_file("new.vpm"), "");
}

TEST_F(TextFileTest, AppendGoesAtTheEnd) {
  const struct {
    const char* name;
    bool exists;
    std::string before;
    std::string after;
  } cases[] = {
      {"plain end", true, "one\r\n", "one\r\ntwo\r\n"},
      {"before a closing Ctrl-Z", true, "one\r\n\x1a", "one\r\ntwo\r\n"},
      {"empty file", true, "", "two\r\n"},
      {"missing file is created", false, "", "two\r\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove("Winners.VPM");
    if (row.exists) write_file("Winners.VPM", row.before);
    TextFile file(door().files());
    file.assign(row.exists ? "winners.vpm" : "Winners.VPM");
    file.append();
    file.write_line("two");
    file.close();
    EXPECT_EQ(read_file("Winners.VPM"), row.after);
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"Winners.VPM"});
  }
}

TEST_F(TextFileTest, ReadNumberThatIsNoNumberIsFatalNamingFileAndLine) {
  write_file("pool.cnf", "12\r\nTwelve\r\n");
  TextFile file(door().files());
  file.assign("pool.cnf");
  file.open_read();
  EXPECT_EQ(file.read_number(), 12);
  EXPECT_EQ(exit_code_of([&] { file.read_number(); }), 99);
  const std::string log = read_file("$door.err");
  EXPECT_NE(log.find("pool.cnf"), std::string::npos) << log;
  EXPECT_NE(log.find("line 2"), std::string::npos) << log;
}

// Empty lines before the word are passed over: the line named is the word's.
TEST_F(TextFileTest, ReadNumberNamesTheLineOfTheWordPastEmptyLines) {
  write_file("maint.vpm", "261222\r\n\r\n\r\nsoon\r\n");
  TextFile file(door().files());
  file.assign("maint.vpm");
  file.open_read();
  EXPECT_EQ(file.read_number(), 261222);
  EXPECT_EQ(exit_code_of([&] { file.read_number(); }), 99);
  const std::string log = read_file("$door.err");
  EXPECT_NE(log.find("Invalid number in line 4 of file maint.vpm"), std::string::npos) << log;
}

TEST_F(TextFileTest, ReadWholeFile) {
  write_file("Help", "text\r\n");
  EXPECT_EQ(read_whole_file(door().files(), "HELP"), "text\r\n");
  EXPECT_EQ(exit_code_of([&] { read_whole_file(door().files(), "missing"); }), 99);
}

}  // namespace
}  // namespace pool::files
