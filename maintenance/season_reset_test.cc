#include "maintenance/season_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "players/player_record.h"
#include "session/configuration.h"
#include "visit_state/testing/visit_fixture.h"

namespace pool::maintenance {
namespace {

using players::PlayerRecord;
using pool::testing::count_of;
using pool::testing::crlf_lines;
using pool::testing::exit_code_of;
using pool::testing::plain_text;
using pool::testing::read_file;
using pool::testing::write_file;

// The first lines of a text, each without its CR LF.
std::vector<std::string> first_lines(const std::string& text, std::size_t count) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (lines.size() < count && at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

const std::string kWeek3 = crlf_lines({"2", "26122713", "Sunday, Dec 27 at 1:00 PM", "Bayou Gators",
                                       "Iron Bison", "Border Foxes", "A Team Name Longer"});
const std::string kWeek1 =
    crlf_lines({"1", "26122013", "Sunday, Dec 20 at 1:00 PM", "Marsh Cranes", "Reef Sharks"});

class SeasonResetTest : public pool::visit_state::testing::VisitFixture {
 protected:
  void SetUp() override {
    session.config.current_week = 0;
    session.config.season_start = "3";
    session.config.lock_state = "UNLOCKED";
    visit();
    // What the old season left.
    write_file("users.vpm", crlf_lines({"OLD PLAYER"}));
    write_file("viewold.vpm", "old listing\r\n");
    write_file("high.vpm", crlf_lines({"OLD PLAYER", "99"}));
    write_file("cash.vpm", crlf_lines({"OLD PLAYER", "500"}));
    write_file("lastweek.vpm", crlf_lines({"OLD PLAYER", "9"}));
    write_file("results.vpm", crlf_lines({"H", "40"}));
    write_file("weekly.vpm", "old winners\r\n");
    write_file("scores.bul", "old scores\r\n");
    write_file("WEEK3", kWeek3);
    write_file("WEEK1", kWeek1);
  }

  std::vector<PlayerRecord> records() const {
    std::vector<PlayerRecord> all;
    for (std::size_t n = 0; auto record = stored_record(n); ++n) all.push_back(*record);
    return all;
  }

  PlayerRecord team(const char* name) const {
    PlayerRecord record = players::blank_record();
    record.name = name;
    record.picks[0] = "A";
    return record;
  }

  void expect_fresh_standings() const {
    for (const char* name : {"results.vpm", "high.vpm", "cash.vpm", "lastweek.vpm"}) {
      EXPECT_EQ(read_file(name), "") << name;
    }
    EXPECT_FALSE(std::filesystem::exists("viewold.vpm"));
    EXPECT_EQ(read_file("scores.bul"),
              "\r\n         @X0C      Sorry, no scores yet!\r\n\r\n\r\n\r\n");
    EXPECT_EQ(read_file("cash.bul"),
              "\r\n         @X0C      Sorry, no money won yet!\r\n\r\n\r\n\r\n");
    EXPECT_EQ(read_file("weekly.vpm"),
              "\r\n"
              "  @X0E                           Winner's by the Week\r\n"
              "\r\n"
              "  @X09                        Name           Week      Wins\r\n"
              "@X0D                  -------------------------------------------\r\n");
    EXPECT_EQ(read_file("last.vpm"), "\r\n");
    EXPECT_EQ(read_file("points.vpm"), "    @X0CNo Games Scheduled!\r\n");
    EXPECT_EQ(read_file("users.vpm"), crlf_lines({"TEST CALLER"}));
  }
};

TEST_F(SeasonResetTest, ManualModeStartsAtTheWeekOfLine20) {
  caller.line("").line("");
  season_reset(visit());

  EXPECT_EQ(first_lines(read_file("pool.cnf"), 24),
            (std::vector<std::string>{"BIOS",        "0",           "Test Board",
                                      "welcome.ans", "closing.ans", "N",
                                      "scores.bul",  "cash.bul",    "winners.bul",
                                      "news.txt",    "HOME",        "UNLOCKED",
                                      "Sam Sysop",   "NONAME",      "3",
                                      "1",           "3",           "2",
                                      "0",           "WEEK3",       "Pro Football",
                                      "26122713",    "26122212",    "Sunday, Dec 27 at 1:00 PM"}));
  EXPECT_EQ(session.config.current_week, 3);
  EXPECT_EQ(session.config.season_start, "WEEK3");
  EXPECT_EQ(read_file("teams.vpm"),
            crlf_lines({"Bayou Gators", "(0-0-0)", "Iron Bison", "(0-0-0)", "Border Foxes",
                        "(0-0-0)", "A Team Name Lo", "(0-0-0)"}));
  EXPECT_EQ(read_file("maint.vpm"), crlf_lines({"261222", "0"}));
  EXPECT_EQ(records(), (std::vector<PlayerRecord>{team("BAYOU GATORS"), team("IRON BISON"),
                                                  team("BORDER FOXES"), team("A TEAM NAME LO")}));
  expect_fresh_standings();

  const std::string seen = plain_text(caller.output());
  EXPECT_NE(seen.find("Ready to create the team records.\r\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Door ready for Play.\r\n"), std::string::npos) << seen;
  EXPECT_EQ(count_of(seen, "Press (Enter) to continue:"), 2u);
  EXPECT_EQ(caller.keys_left(), 0u);
}

// The first reset left the week file's name in line 20; the sysop's next
// season (line 17 set to 0 again) starts from the same week file.
TEST_F(SeasonResetTest, ASecondManualSeasonStartsFromTheWeekFileNamedInLine20) {
  for (const char* start : {"WEEK3", "week3"}) {
    SCOPED_TRACE(start);
    session.config.current_week = 0;
    session.config.season_start = start;
    write_file("pool.cnf", session::format_configuration(session.config));
    caller.line("").line("");
    season_reset(visit());
    EXPECT_EQ(session.config.current_week, 3);
    EXPECT_EQ(session.config.season_start, "WEEK3");
    EXPECT_EQ(session.config.games_this_week, 2);
    EXPECT_EQ(first_lines(read_file("pool.cnf"), 20).back(), "WEEK3");
  }
}

// The season before ended locked (its lock date "00000000" always counts as
// passed); the new season's first week is open for picking.
TEST_F(SeasonResetTest, TheNewSeasonStartsUnlocked) {
  session.config.lock_state = "LOCKED";
  session.config.lock_time = "00000000";
  write_file("pool.cnf", session::format_configuration(session.config));
  caller.line("").line("");
  season_reset(visit());
  EXPECT_EQ(session.config.lock_state.text(), "UNLOCKED");
  EXPECT_EQ(first_lines(read_file("pool.cnf"), 12).back(), "UNLOCKED");
}

TEST_F(SeasonResetTest, AutoMagicModeAlwaysStartsAtWeek1Silently) {
  session.config.cycle_days = 7;
  season_reset(visit());

  EXPECT_EQ(session.config.current_week, 1);
  EXPECT_EQ(session.config.season_start, "WEEK1");
  const std::vector<std::string> lines = first_lines(read_file("pool.cnf"), 24);
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[16], "1");
  EXPECT_EQ(lines[17], "1");
  EXPECT_EQ(lines[18], "7");
  EXPECT_EQ(lines[19], "WEEK1");
  EXPECT_EQ(lines[21], "26122013");
  EXPECT_EQ(lines[23], "Sunday, Dec 20 at 1:00 PM");
  EXPECT_EQ(read_file("teams.vpm"),
            crlf_lines({"Marsh Cranes", "(0-0-0)", "Reef Sharks", "(0-0-0)"}));
  EXPECT_EQ(read_file("maint.vpm"), crlf_lines({"261222", "7"}));
  EXPECT_EQ(records(), (std::vector<PlayerRecord>{team("MARSH CRANES"), team("REEF SHARKS")}));
  expect_fresh_standings();
  // No ledger, none archived.
  EXPECT_FALSE(std::filesystem::exists("ledger.csv"));
  EXPECT_FALSE(std::filesystem::exists("ledger01.csv"));

  const std::string seen = plain_text(caller.output());
  EXPECT_EQ(seen.rfind("Season Reset in progress, please wait.", 0), 0u) << seen;
  EXPECT_EQ(seen.find("Adding Team"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("Press (Enter)"), std::string::npos) << seen;
}

// The ended season's ledger is kept under the first archive name free,
// whatever earlier seasons left; the new season has no ledger until its
// first run.
TEST_F(SeasonResetTest, TheSeasonsLedgerIsArchived) {
  const std::string ledger =
      "week,name,picked,correct,bonus,points,won,lost,cash,rank\r\n"
      "17,\"OLD PLAYER\",2,1,0,1,0,0,1000,1\r\n";
  write_file("ledger.csv", ledger);
  for (const char* name : {"ledger01.csv", "ledger02.csv", "ledger04.csv"}) {
    write_file(name, std::string(name) + " of an earlier season\r\n");
  }
  session.config.cycle_days = 7;
  season_reset(visit());
  EXPECT_EQ(read_file("ledger03.csv"), ledger);
  EXPECT_FALSE(std::filesystem::exists("ledger.csv"));
  for (const char* name : {"ledger01.csv", "ledger02.csv", "ledger04.csv"}) {
    EXPECT_EQ(read_file(name), std::string(name) + " of an earlier season\r\n");
  }
}

TEST_F(SeasonResetTest, AMissingWeekFileIsFatalAndTouchesNothing) {
  std::filesystem::remove("WEEK3");
  const std::string pool_before = read_file("pool.vpm");
  const std::string config_before = read_file("pool.cnf");
  EXPECT_EQ(exit_code_of([&] { season_reset(visit()); }), 99);
  EXPECT_NE(read_file("$door.err").find("WEEK3"), std::string::npos) << read_file("$door.err");
  EXPECT_EQ(read_file("pool.vpm"), pool_before);
  EXPECT_EQ(read_file("users.vpm"), crlf_lines({"OLD PLAYER"}));
  EXPECT_EQ(read_file("high.vpm"), crlf_lines({"OLD PLAYER", "99"}));
  EXPECT_EQ(read_file("pool.cnf"), config_before);
}

TEST_F(SeasonResetTest, ASeasonAnotherNodeStartedIsNotResetAgain) {
  session::Configuration started = session.config;
  started.current_week = 1;
  started.season_start = "WEEK3";
  started.games_this_week = 2;
  started.lock_time = "26122713";
  started.remote_sysop = "sam sysop";
  write_file("pool.cnf", session::format_configuration(started));
  const std::string pool_before = read_file("pool.vpm");
  season_reset(visit());
  EXPECT_EQ(session.config.current_week, 1);
  EXPECT_EQ(session.config.lock_time, "26122713");
  EXPECT_EQ(session.config.remote_sysop.text(), "SAM SYSOP");
  EXPECT_EQ(session.config.visit_stamp, "26122212");
  EXPECT_EQ(read_file("pool.vpm"), pool_before);
  EXPECT_EQ(read_file("users.vpm"), crlf_lines({"OLD PLAYER"}));
  EXPECT_EQ(read_file("high.vpm"), crlf_lines({"OLD PLAYER", "99"}));
  EXPECT_FALSE(std::filesystem::exists("teams.vpm"));
  EXPECT_EQ(caller.output(), "");
}

TEST_F(SeasonResetTest, AStartingWeekWithAPathIsRefused) {
  session.config.season_start = "../WEEK3";
  EXPECT_EQ(exit_code_of([&] { season_reset(visit()); }), 99);
  EXPECT_NE(read_file("$door.err").find("line 20"), std::string::npos) << read_file("$door.err");
  EXPECT_EQ(read_file("users.vpm"), crlf_lines({"OLD PLAYER"}));
}

}  // namespace
}  // namespace pool::maintenance
