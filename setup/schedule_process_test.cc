// The built poolsetup on schedules as people write them: every line at
// fault told, each week's lock in words with warnings of likely slips (in
// schedule and in check), a season already begun left alone unless forced,
// and the sample season laid out from next week on as make demo lays it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "session/configuration.h"
#include "testing/door_fixture.h"
#include "testing/door_process.h"

namespace pool::setup {
namespace {

namespace fs = std::filesystem;
using pool::testing::exited_with;
using pool::testing::read_file;
using pool::testing::TempDir;
using pool::testing::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kSample = std::string(POOL_SOURCE_DIR) + "/sample";

testing::ProgramRun poolsetup(std::vector<std::string> args) {
  args.insert(args.begin(), POOLSETUP_BINARY);
  return testing::run_program(args);
}

void lay_out(const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {"new",     "--bbs",      "Harbor Lights",
                                   "--sysop", "Dana Sysop", "--level",
                                   "90",      "--pooldoor", POOLDOOR_BINARY};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("door");
  const testing::ProgramRun run = poolsetup(args);
  ASSERT_TRUE(exited_with(run.end, 0)) << run.err;
}

// The sample's schedule with each of the edits (from, to) made once, and
// every "13:00" written "1:00" when one_am.
std::string sample_csv(const std::vector<std::pair<std::string, std::string>>& edits,
                       bool one_am = false) {
  std::string csv = read_file(kSample + "/schedule.csv");
  for (const auto& [from, to] : edits) {
    const std::size_t at = csv.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) csv.replace(at, from.size(), to);
  }
  if (one_am) csv = std::regex_replace(csv, std::regex(",13:00"), ",1:00");
  return csv;
}

// A "YYMMDDHH" stamp standing alone in a text.
const std::regex kStamp("(^|[^0-9])[0-9]{8}([^0-9]|$)");

TEST(PoolsetupSchedule, TellsEveryLineAtFaultUpToTwentyThenHowManyMore) {
  TempDir dir;
  std::string csv = "week,visitor,home,lock_date,lock_time\n";
  for (int week = 1; week <= 25; ++week) {
    // Feb 5 to Feb 28; Feb 29 on line 26 is no date
    csv += std::to_string(week) + ",Iron Bison,Bayou Gators,2026-02-" + (week + 4 < 10 ? "0" : "") +
           std::to_string(week + 4) + ",13:00\n";
  }
  for (int line = 0; line < 25; ++line) csv += "26,Iron Bison,Bayou Gators,someday,13:00\n";
  write_file("season.csv", csv);
  fs::create_directory("door");
  const testing::ProgramRun run = poolsetup({"schedule", "season.csv", "door"});
  EXPECT_TRUE(exited_with(run.end, 1));
  EXPECT_THAT(run.err, Not(HasSubstr("season.csv:25:")));
  for (int line = 26; line <= 45; ++line) {
    EXPECT_THAT(run.err, HasSubstr("season.csv:" + std::to_string(line) + ": ")) << line;
  }
  EXPECT_THAT(run.err, HasSubstr("season.csv:26: the lock date \"2026-02-29\" is not a date"));
  EXPECT_THAT(run.err, HasSubstr("season.csv:27: the lock date \"someday\" is not a date"));
  EXPECT_THAT(run.err, Not(HasSubstr("season.csv:46:")));
  EXPECT_THAT(run.err, HasSubstr("season.csv: and 6 more\npoolsetup: nothing was written\n"));
  EXPECT_TRUE(fs::is_empty("door"));
}

// The mistakes of a sysop's schedule: 1:00 meant as 1 PM in every row and
// a team misspelt once. The season is written, each week's lock shown in
// words, and schedule and check warn of both at their lines.
TEST(PoolsetupSchedule, ShowsEachLockInWordsAndWarnsOfLikelySlips) {
  TempDir dir;
  lay_out();
  write_file(
      "season.csv",
      sample_csv({{"\n3,Glacier Lynx,Tundra Wolves", "\n3,Glaceir Lynx,Tundra Wolves"}}, true));
  const testing::ProgramRun run = poolsetup({"schedule", "season.csv", "door"});
  ASSERT_TRUE(exited_with(run.end, 0)) << run.err;
  EXPECT_THAT(run.out, HasSubstr("poolsetup: week 1 locks Sunday, Sep 13 at 1:00 AM\n"));
  EXPECT_THAT(run.out, HasSubstr("poolsetup: week 17 locks Sunday, Jan 3 at 1:00 AM\n"));
  EXPECT_THAT(run.err, HasSubstr("season.csv:2: warning: week 1 locks Sunday, Sep 13 at 1:00 AM, "
                                 "between midnight and 6 AM"));
  const std::string misspelt = "season.csv:";
  const std::size_t glaceir = read_file("season.csv").find("Glaceir");
  const std::string before = read_file("season.csv").substr(0, glaceir);
  const int line = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
  EXPECT_THAT(run.err, HasSubstr(misspelt + std::to_string(line) +
                                 ": warning: \"Glaceir Lynx\" plays only once in the season"));
  EXPECT_THAT(run.err, HasSubstr(misspelt + std::to_string(line) +
                                 ": warning: \"Glaceir Lynx\" (1 game) and \"Glacier Lynx\""));
  EXPECT_THAT(run.err, Not(HasSubstr("season.csv: and ")));  // 17 early locks and 2 on the name
  EXPECT_FALSE(std::regex_search(run.out + run.err, kStamp)) << run.out << run.err;

  // check finds both in the week files.
  const testing::ProgramRun check = poolsetup({"check", "door"});
  EXPECT_THAT(check.out, HasSubstr("WEEK1:2: warning: week 1 locks Sunday, Sep 13 at 1:00 AM"));
  EXPECT_THAT(check.out, HasSubstr("WEEK17:2: warning: week 17 locks Sunday, Jan 3 at 1:00 AM"));
  EXPECT_THAT(check.out, HasSubstr(": warning: \"Glaceir Lynx\" plays only once in the season"));
  EXPECT_THAT(check.out, HasSubstr("is already past"));
  EXPECT_FALSE(std::regex_search(check.out, kStamp)) << check.out;
  const std::string week3 = read_file("door/WEEK3");
  const std::size_t at = week3.find("Glaceir Lynx");
  ASSERT_NE(at, std::string::npos);
  const int week3_line =
      static_cast<int>(std::count(week3.begin(), week3.begin() + static_cast<long>(at), '\n')) + 1;
  EXPECT_THAT(check.out, HasSubstr("WEEK3:" + std::to_string(week3_line) +
                                   ": warning: \"Glaceir Lynx\" plays only once"));
}

void set_configuration(int week, const std::string& lock) {
  session::Configuration config;
  std::string error;
  ASSERT_TRUE(session::parse_configuration(read_file("door/pool.cnf"), &config, &error));
  config.current_week = static_cast<std::int16_t>(week);
  config.lock_time = lock;
  write_file("door/pool.cnf", session::format_configuration(config));
}

// The season of the sample is being played: a schedule that changes week
// 5, adds a misspelt team and drops week 17 is refused, saying what it
// would change, unless forced. A season not begun or over takes it.
TEST(PoolsetupSchedule, ASeasonBegunIsLeftAloneUnlessForced) {
  const struct {
    const char* what;
    int week;
    const char* lock;
    const char* config;  // instead of the configuration, when not null
    bool refused;
  } cases[] = {
      {"a season not begun", 0, "00000000", nullptr, false},
      {"week 3 being played", 3, "26092713", nullptr, true},
      {"the season over", 18, "00000000", nullptr, false},
      {"a configuration cut short", 0, "", "BIOS\r\n0\r\nBBS\r\n", true},
  };
  std::string changed =
      sample_csv({{"\n5,Bayou Gators,Mesa Coyotes", "\n5,Bayuo Gators,Mesa Coyotes"}});
  changed.erase(changed.find("\n17,") + 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    lay_out();
    ASSERT_TRUE(exited_with(poolsetup({"schedule", kSample + "/schedule.csv", "door"}).end, 0));
    if (c.config) {
      write_file("door/pool.cnf", c.config);
    } else {
      set_configuration(c.week, c.lock);
    }
    write_file("changed.csv", changed);
    const std::string week5 = read_file("door/WEEK5");
    const std::string teams = read_file("door/teams.all");
    const testing::ProgramRun run = poolsetup({"schedule", "changed.csv", "door"});
    const std::string changes =
        "WEEK5 rewritten, WEEK17 removed (15 week files as they were)\n"
        "poolsetup: teams.all: \"Bayuo Gators\" added\n";
    if (!c.refused) {
      EXPECT_TRUE(exited_with(run.end, 0)) << run.err;
      EXPECT_THAT(run.out, HasSubstr("poolsetup: changed in door: " + changes));
      EXPECT_NE(read_file("door/WEEK5"), week5);
      continue;
    }
    EXPECT_TRUE(exited_with(run.end, 1));
    EXPECT_THAT(run.err, HasSubstr(c.config ? "pool.cnf cannot be read"
                                            : "poolsetup: door: the season has begun: week 3 is "
                                              "being played (pool.cnf line 17); nothing was "
                                              "written\n"));
    EXPECT_THAT(run.err,
                HasSubstr("poolsetup: what the schedule would change in door: " + changes));
    EXPECT_EQ(read_file("door/WEEK5"), week5);
    EXPECT_TRUE(fs::exists("door/WEEK17"));
    EXPECT_EQ(read_file("door/teams.all"), teams);

    const testing::ProgramRun forced = poolsetup({"schedule", "--force", "changed.csv", "door"});
    EXPECT_TRUE(exited_with(forced.end, 0)) << forced.err;
    EXPECT_THAT(forced.out, HasSubstr("poolsetup: changed in door: " + changes));
    EXPECT_NE(read_file("door/WEEK5"), week5);
    EXPECT_FALSE(fs::exists("door/WEEK17"));
  }
}

// Today's date, local time, as YYYY-MM-DD.
std::string today_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::vector<std::string> sorted_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// poolsetup new --sample-season and make demo's lay-out give the same
// season, from next week on, and check finds no lock already past.
TEST(PoolsetupNew, TheSampleSeasonIsLaidOutFromNextWeekOnAsMakeDemoLaysItOut) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    TempDir dir;
    const std::string today = today_text();
    lay_out({"--sample-season"});
    const testing::ProgramRun demo = testing::run_program(
        {"/bin/sh", std::string(POOL_SOURCE_DIR) + "/scripts/lay-out-play.sh", kSample, "play"},
        {"LAYOUT_TODAY=" + today});
    ASSERT_TRUE(exited_with(demo.end, 0)) << demo.err;
    if (today_text() != today) continue;  // midnight came in between: once more
    for (int week = 1; week <= 17; ++week) {
      const std::string name = "WEEK" + std::to_string(week);
      EXPECT_EQ(read_file(fs::path("door") / name), read_file(fs::path("play") / name)) << name;
    }
    EXPECT_EQ(sorted_lines(read_file("door/teams.all")), sorted_lines(read_file("play/teams.all")));
    const std::string week1 = read_file("door/WEEK1");
    EXPECT_NE(week1, read_file(kSample + "/WEEK1"));
    const testing::ProgramRun check = poolsetup({"check", "door"});
    EXPECT_TRUE(exited_with(check.end, 0)) << check.out;
    EXPECT_THAT(check.out, Not(HasSubstr("already past")));
    EXPECT_THAT(check.out, HasSubstr("0 problems stop the door, 0 would trouble it"));
    return;
  }
  FAIL() << "midnight twice";
}

}  // namespace
}  // namespace pool::setup
