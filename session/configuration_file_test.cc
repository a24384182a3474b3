// The configuration's file layer on a real door in a temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "session/configuration.h"
#include "testing/door_fixture.h"

namespace pool::session {
namespace {

using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::exit_code_of;
using pool::testing::read_file;
using pool::testing::write_file;

constexpr const char* kConfigName = "pool.cnf";

Configuration sample_config() {
  Configuration c;
  c.door_driver = "BIOS";
  c.kept_number = 7;
  c.bbs_name = "Night Owl BBS";
  c.welcome_screen = "welcome";
  c.closing_screen = "bye";
  c.early_picking = "N";
  c.scores_bulletin = "scores.blt";
  c.cash_bulletin = "cash.blt";
  c.winners_bulletin = "winners.blt";
  c.news_bulletin = "NONE";
  c.reset_picks = "NULL";
  c.lock_state = "LOCKED";
  c.sysop_name = "Night Owl";
  c.remote_sysop = "NONAME";
  c.bonus_points = 2;
  c.min_games = 10;
  c.current_week = 3;
  c.games_this_week = 12;
  c.cycle_days = 0;
  c.season_start = "WEEK1";
  c.pool_type = "College Football";
  c.lock_time = "91100118";
  c.visit_stamp = "91093020";
  c.lock_text = "Saturday noon";
  return c;
}

class ConfigurationFileTest : public pool::testing::DoorTest {
 protected:
  void SetUp() override {
    services::DoorSettings settings = pool::testing::test_settings();
    settings.config_file_name = kConfigName;
    make_door(settings);
  }
};

TEST_F(ConfigurationFileTest, ReadsTheFileNamedOnTheCommandLine) {
  write_file(kConfigName, format_configuration(sample_config()));
  Configuration config;
  read_configuration(door().files(), door().config_file_name(), config);
  EXPECT_EQ(config, sample_config());
}

TEST_F(ConfigurationFileTest, NonNumberLineIsFatalNamingFileAndLine) {
  write_file(kConfigName,
             crlf_lines({"BIOS", "7", "Night Owl BBS", "",    "",   "",  "",   "",  "",      "", "",
                         "",     "",  "NONAME",        "two", "10", "3", "12", "0", "WEEK1", "", "",
                         "",     ""}));
  Configuration config;
  EXPECT_EQ(
      exit_code_of([&] { read_configuration(door().files(), door().config_file_name(), config); }),
      99);
  const std::string log = read_file("$door.err");
  EXPECT_NE(log.find(kConfigName), std::string::npos) << log;
  EXPECT_NE(log.find("line 15"), std::string::npos) << log;
}

TEST_F(ConfigurationFileTest, MissingFileIsFatal) {
  Configuration config;
  EXPECT_EQ(
      exit_code_of([&] { read_configuration(door().files(), door().config_file_name(), config); }),
      99);
  EXPECT_NE(read_file("$door.err").find(kConfigName), std::string::npos);
}

TEST_F(ConfigurationFileTest, RewriteReplacesTheFileWhole) {
  // An older, longer file with a stale comment block and junk after it.
  std::string old_file = format_configuration(Configuration{});
  for (int i = 0; i < 100; ++i) old_file += "old line that must go\r\n";
  write_file(kConfigName, old_file);

  write_configuration(door().files(), door().config_file_name(), sample_config());

  EXPECT_EQ(read_file(kConfigName), format_configuration(sample_config()));
  // The temporary file of the rewrite is gone: the directory holds the
  // configuration and nothing else (but the lock file between nodes).
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename() == files::kLockFile) continue;
    ++files;
    EXPECT_EQ(entry.path().filename(), kConfigName);
  }
  EXPECT_EQ(files, 1);

  Configuration config;
  read_configuration(door().files(), door().config_file_name(), config);
  EXPECT_EQ(config, sample_config());
}

TEST_F(ConfigurationFileTest, ReadsOptionsFromTheCurrentDirectory) {
  write_file("options.def", crlf_lines({"110", "N"}));
  Options options;
  read_options(door().files(), options);
  EXPECT_EQ(options.sysop_level, 110);
  EXPECT_EQ(options.goodbye.text(), "N");
}

TEST_F(ConfigurationFileTest, MissingOptionsIsFatal) {
  Options options;
  EXPECT_EQ(exit_code_of([&] { read_options(door().files(), options); }), 99);
  EXPECT_NE(read_file("$door.err").find("options.def"), std::string::npos);
}

TEST_F(ConfigurationFileTest, NonNumberOptionsLevelIsFatal) {
  write_file("options.def", crlf_lines({"SYSOP", "Y"}));
  Options options;
  EXPECT_EQ(exit_code_of([&] { read_options(door().files(), options); }), 99);
  EXPECT_NE(read_file("$door.err").find("line 1 of options.def"), std::string::npos);
}

}  // namespace
}  // namespace pool::session
