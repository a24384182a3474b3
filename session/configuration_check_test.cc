#include "session/configuration_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "session/configuration.h"
#include "testing/door_fixture.h"

namespace pool::session {
namespace {

// The configuration of a running week, as the door and its tools write it.
Configuration running_week() {
  std::string error;
  Configuration config;
  const std::string bytes =
      pool::testing::crlf_lines({"BIOS",        "0",           "The Gridiron BBS",
                                 "welcome.ans", "closing.ans", "Y",
                                 "scores.bul",  "cash.bul",    "winners.bul",
                                 "NONE",        "HOME",        "UNLOCKED",
                                 "Sam Sysop",   "NONAME",      "3",
                                 "1",           "4",           "13",
                                 "0",           "WEEK1",       "Pro Football",
                                 "27011013",    "27010912",    "Sunday at 1:00 PM"});
  EXPECT_TRUE(parse_configuration(bytes, &config, &error)) << error;
  return config;
}

TEST(ConfigurationCheck, EveryLineTheDoorWouldMisreadIsNamed) {
  const struct {
    const char* name;
    std::function<void(Configuration&)> change;
    const char* problem;  // "" when sound
  } cases[] = {
      {"a running week", [](Configuration&) {}, ""},
      {"the season's start", [](Configuration& c) { c.season_start = "1"; }, ""},
      {"line 20 in lower case", [](Configuration& c) { c.season_start = "week3"; }, ""},
      {"no early picks, NULL picks, locked",
       [](Configuration& c) {
         c.early_picking = "N";
         c.reset_picks = "NULL";
         c.lock_state = "LOCKED";
       },
       ""},
      {"line 3 empty", [](Configuration& c) { c.bbs_name = ""; },
       "line 3 is empty: Error in Config file, Invalid BBS Name."},
      {"line 3 a blank", [](Configuration& c) { c.bbs_name = " "; }, ""},
      {"line 6 yes", [](Configuration& c) { c.early_picking = "yes"; },
       "line 6 holds \"yes\": Y (next week's games may be picked early) or N belongs there"},
      {"line 6 lower case", [](Configuration& c) { c.early_picking = "y"; }, "line 6 holds \"y\""},
      {"line 11 home", [](Configuration& c) { c.reset_picks = "home"; },
       "line 11 holds \"home\": HOME or NULL (the picks after the weekly run) belongs there"},
      {"line 12 unlocked", [](Configuration& c) { c.lock_state = "unlocked"; },
       "line 12 holds \"unlocked\": LOCKED or UNLOCKED belongs there"},
      {"line 12 empty", [](Configuration& c) { c.lock_state = ""; }, "line 12 holds \"\""},
      {"line 20 a word", [](Configuration& c) { c.season_start = "first"; },
       "line 20 holds \"first\": the week a season starts at, a number (or WEEK and a number) "
       "belongs there"},
      {"line 20 WEEK alone", [](Configuration& c) { c.season_start = "WEEK"; }, "line 20 holds"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Configuration config = running_week();
    row.change(config);
    const std::vector<ConfigurationProblem> problems = configuration_problems(config);
    if (row.problem[0] == '\0') {
      EXPECT_TRUE(problems.empty()) << problems.front().text;
      EXPECT_FALSE(configuration_error(config, "pool.cnf"));
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0].text.rfind(row.problem, 0), 0u) << problems[0].text;
      EXPECT_EQ(*configuration_error(config, "pool.cnf"), "pool.cnf: " + problems[0].text);
    }
  }
}

TEST(ConfigurationCheck, SeveralProblemsComeInLineOrder) {
  Configuration config = running_week();
  config.season_start = "first";
  config.early_picking = "yes";
  config.lock_state = "unlocked";
  config.bbs_name = "";
  const std::vector<ConfigurationProblem> problems = configuration_problems(config);
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].line, 3);
  EXPECT_EQ(problems[1].line, 6);
  EXPECT_EQ(problems[2].line, 12);
  EXPECT_EQ(problems[3].line, 20);
}

}  // namespace
}  // namespace pool::session
