#include "maintenance/team_records.h"

#include <gtest/gtest.h>

#include <string>

#include "players/player_record.h"
#include "visit_state/testing/visit_fixture.h"

namespace pool::maintenance {
namespace {

using players::PlayerRecord;
using pool::testing::crlf_lines;
using pool::testing::plain_text;
using pool::testing::read_file;
using pool::testing::write_file;

class TeamRecordsTest : public pool::visit_state::testing::VisitFixture {
 protected:
  void SetUp() override {
    write_file("teams.vpm", crlf_lines({"Bayou Gators", "(2-1-0)", "Iron Bison", "(0-3-0)",
                                        "Border Foxes", "(1-1-1)", "Steel Pilots", "(3-0-0)"}));
    // No players: the teams are looked up in an empty pool.vpm.
    visit();
    write_file("pool.vpm", "");
  }

  // Every record of pool.vpm.
  std::vector<PlayerRecord> records() const {
    std::vector<PlayerRecord> all;
    for (std::size_t n = 0; auto record = stored_record(n); ++n) all.push_back(*record);
    return all;
  }
};

TEST_F(TeamRecordsTest, WeekZeroCreatesEveryTeamWithNoResults) {
  session.config.current_week = 0;
  session.team_loading = true;
  write_file("results.vpm", "");
  update_team_records(visit());

  const std::vector<PlayerRecord> teams = records();
  const char* names[] = {"BAYOU GATORS", "IRON BISON", "BORDER FOXES", "STEEL PILOTS"};
  ASSERT_EQ(teams.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    PlayerRecord expected = players::blank_record();
    expected.name = names[i];
    expected.picks[0] = "A";
    EXPECT_EQ(teams[i], expected);
  }
  EXPECT_EQ(read_file("last.vpm"), "\r\n");
  EXPECT_EQ(read_file("points.vpm"), "    @X0CNo Games Scheduled!\r\n");
  // Week 0: a dot for each home team only.
  EXPECT_EQ(plain_text(caller.output()), "..");
  // The caller, not a team, goes on the roster.
  EXPECT_EQ(read_file("users.vpm"), crlf_lines({"TEST CALLER"}));
}

TEST_F(TeamRecordsTest, AWeekOfResultsCountsForBothTeams) {
  // The teams exist from the season reset.
  session.config.current_week = 0;
  write_file("results.vpm", "");
  update_team_records(visit());
  session.config.current_week = 4;
  write_file("results.vpm", crlf_lines({"H", "T", "45"}));
  caller.take_new_output();
  update_team_records(visit());
  EXPECT_EQ(plain_text(caller.take_new_output()), "....") << "a dot for every team";
  update_team_records(visit());  // the same week twice adds twice

  struct Row {
    const char* name;
    std::int16_t wins, losses, ties;
  };
  const Row rows[] = {
      {"BAYOU GATORS", 0, 2, 0},
      {"IRON BISON", 2, 0, 0},
      {"BORDER FOXES", 0, 0, 2},
      {"STEEL PILOTS", 0, 0, 2},
  };
  const std::vector<PlayerRecord> teams = records();
  ASSERT_EQ(teams.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].name);
    PlayerRecord team = teams[i];
    EXPECT_EQ(team.name, rows[i].name);
    EXPECT_EQ(team.team_wins(), rows[i].wins);
    EXPECT_EQ(team.team_losses(), rows[i].losses);
    EXPECT_EQ(team.team_ties(), rows[i].ties);
    EXPECT_EQ(team.picks[0], "A");
  }
  EXPECT_EQ(
      read_file("last.vpm"),
      crlf_lines({"@X0AIRON BISON @X0E defeated @X0C BAYOU GATORS @X0E at home...........",
                  "@X0ABORDER FOXES @X0E and @X0C STEEL PILOTS @X0E tied.................", ""}));
  EXPECT_EQ(read_file("points.vpm"), "@X0ETotal score in the last game was @X0C45 @X0EPoints.\r\n");
}

}  // namespace
}  // namespace pool::maintenance
