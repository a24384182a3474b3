// The week's settlement on inputs made here in memory: records, roster,
// results and configuration values in, every file's new bytes out.

#include "maintenance/settle_week.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "players/player_record.h"

namespace pool::maintenance {
namespace {

using players::PlayerRecord;
using ::testing::HasSubstr;
using ::testing::Not;

PlayerRecord player(std::string name, std::string_view picks, std::vector<std::int32_t> wagers,
                    std::int16_t total_guess, std::int16_t home_guess = 0) {
  PlayerRecord record = players::blank_record();
  record.name = std::move(name);
  for (std::size_t k = 0; k < picks.size(); ++k) record.picks[k] = std::string(1, picks[k]);
  for (std::size_t k = 0; k < wagers.size(); ++k) record.wagers[k] = wagers[k];
  record.total_guess = total_guess;
  record.home_guess = home_guess;
  record.played = "Y";
  return record;
}

PlayerRecord team(std::string name, std::int16_t wins) {
  PlayerRecord record = players::blank_record();
  record.name = std::move(name);
  record.picks[0] = "A";
  record.team_wins() = wins;
  return record;
}

std::string pool_of(const std::vector<PlayerRecord>& records) {
  std::string pool;
  for (const PlayerRecord& record : records) pool += players::encode_record(record);
  return pool;
}

PlayerRecord record_at(const std::string& pool, std::size_t n) {
  return *players::decode_record(
      std::string_view(pool).substr(n * players::kRecordSize, players::kRecordSize));
}

// Week 2 of three games, H V T with 45 points in the last; three teams'
// games, a bonus of 3 and a week 3 to load.
WeekInputs week_two(std::vector<std::string> roster) {
  WeekInputs in;
  in.config.current_week = 2;
  in.config.games_this_week = 3;
  in.config.scores_bulletin = "SCORES";
  in.config.cash_bulletin = "CASH";
  in.config.winners_bulletin = "WINNERS";
  in.week = 2;
  in.games = 3;
  in.bonus = 3;
  in.config_file_name = "pool.cnf";
  in.roster = std::move(roster);
  in.own_name = "SAM SYSOP";
  in.own_name_on_roster = true;
  in.results_entry = "H\r\nV\r\nT\r\n45\r\n";
  in.results_file_exists = true;
  in.values.last_game_total = 45;
  in.values.last_game_home_score = 24;
  in.teams_text =
      "BEARS\r\n(1-0-0)\r\nLIONS\r\n(0-1-0)\r\nJETS\r\n(0-0-0)\r\nRAMS\r\n(0-0-0)\r\n"
      "COLTS\r\n(0-0-0)\r\nBILLS\r\n(0-0-0)\r\n";
  week_files::WeekFile next;
  next.games = 1;
  next.lock_time = "27011013";
  next.lock_text = "Sunday at 1:00 PM";
  next.games_teams = {{"Bears", "Jets"}};
  in.next_week = next;
  in.weekly_winners_text = "\r\nWinner's by the Week\r\n\r\nName Week Wins\r\n----\r\n";
  return in;
}

std::vector<PlayerRecord> teams() {
  return {team("BEARS", 1), team("LIONS", 0), team("JETS", 0),
          team("RAMS", 0),  team("COLTS", 0), team("BILLS", 0)};
}

const FileChange* change_of(const WeekOutcome& outcome, std::string_view name) {
  const FileChange* found = nullptr;
  for (const FileChange& change : outcome.changes) {
    if (change.name == name && change.kind == FileChange::Kind::write) found = &change;
  }
  return found;
}

std::string written(const WeekOutcome& outcome, std::string_view name) {
  const FileChange* change = change_of(outcome, name);
  return change ? change->bytes_or_target : "(not written)";
}

// ANN has every pick right and the exact total; BOB one pick of three;
// CAT made no picks but entered next week's early.
TEST(SettleWeek, SettlesEveryPlayersPointsAndMoneyInTheRecords) {
  std::vector<PlayerRecord> records{player("ANN", "HVT", {10, 11, 500}, 45),
                                    player("BOB", "HHH", {5, 6, 7}, 40)};
  records[0].cash = 479;
  PlayerRecord cat = players::blank_record();
  cat.name = "CAT";
  cat.picks.fill(" ");
  cat.next_picks[0] = "V";
  cat.next_wagers[0] = 20;
  cat.next_total_guess = 33;
  records.push_back(cat);
  for (const PlayerRecord& t : teams()) records.push_back(t);
  std::string pool = pool_of(records);
  const WeekOutcome outcome = settle_week(week_two({"ANN", "BOB", "CAT"}), pool);
  ASSERT_FALSE(outcome.fatal);

  const PlayerRecord ann = record_at(pool, 0);
  EXPECT_EQ(ann.week_points, 6);  // three right and the bonus
  EXPECT_EQ(ann.season_points, 6);
  // $10 back doubled; $11 doubled less the $10 charge; $500 the same.
  EXPECT_EQ(ann.cash, 479 + 20 + 12 + 990);
  EXPECT_EQ(ann.week_won, 10 + 1 + 490);
  EXPECT_EQ(ann.week_lost, 0);
  EXPECT_EQ(ann.last_wagers[1], 1);
  EXPECT_EQ(ann.games_played, 3);
  EXPECT_EQ(ann.weeks_scored, 1);
  EXPECT_EQ(ann.played, "N");

  const PlayerRecord bob = record_at(pool, 1);
  EXPECT_EQ(bob.week_points, 1);
  EXPECT_EQ(bob.cash, 1000 + 10);
  EXPECT_EQ(bob.week_won, 5);
  EXPECT_EQ(bob.week_lost, 13);
  EXPECT_EQ(bob.last_picks[1], "H");

  const PlayerRecord cat_after = record_at(pool, 2);
  EXPECT_EQ(cat_after.week_points, 0);
  EXPECT_EQ(cat_after.games_played, 0);
  EXPECT_EQ(cat_after.weeks_scored, 1);
  EXPECT_EQ(cat_after.picks[0], "V");  // next week's early picks carried in
  EXPECT_EQ(cat_after.wagers[0], 20);
  EXPECT_EQ(cat_after.total_guess, 33);
  EXPECT_EQ(cat_after.next_picks[0], " ");

  // The winner's correct picks leave the bonus out; the leaders are the
  // best of the week.
  EXPECT_EQ(outcome.winner, "ANN");
  EXPECT_EQ(written(outcome, "lastweek.vpm"), "ANN\r\n3\r\n");
  EXPECT_EQ(written(outcome, "high.vpm"), "ANN\r\n6\r\n");
  EXPECT_EQ(written(outcome, "cash.vpm"), "ANN\r\n501\r\n");
  // The team records: H V T for BEARS-LIONS, JETS-RAMS, COLTS-BILLS.
  EXPECT_EQ(record_at(pool, 3).team_losses(), 1);  // BEARS lost away
  EXPECT_EQ(record_at(pool, 4).team_wins(), 1);    // LIONS won at home
  EXPECT_EQ(written(outcome, "teams.vpm"), "Bears\r\n(1-1-0)\r\nJets\r\n(1-0-0)\r\n");
  EXPECT_THAT(written(outcome, "weekly.new"), HasSubstr("ANN"));
  EXPECT_EQ(outcome.config.current_week, 3);
  EXPECT_EQ(outcome.config.games_this_week, 1);
  EXPECT_EQ(outcome.config.lock_state.text(), "UNLOCKED");
  EXPECT_EQ(outcome.changes.back().kind, FileChange::Kind::write_pool);
}

TEST(SettleWeek, PicksAreResetToHomeOrLeftBlank) {
  struct Row {
    bool reset_to_home;
    const char* pick;
  };
  for (const Row row : {Row{true, "H"}, Row{false, " "}}) {
    std::vector<PlayerRecord> records{player("BOB", "VVV", {5, 6, 7}, 40, 20)};
    for (const PlayerRecord& t : teams()) records.push_back(t);
    std::string pool = pool_of(records);
    WeekInputs in = week_two({"BOB"});
    in.reset_to_home = row.reset_to_home;
    ASSERT_FALSE(settle_week(in, pool).fatal);
    const PlayerRecord bob = record_at(pool, 0);
    for (const std::string& pick : bob.picks) EXPECT_EQ(pick, row.pick);
    EXPECT_EQ(bob.wagers, (std::array<std::int32_t, players::kGames>{}));
    EXPECT_EQ(bob.total_guess, 0);
    EXPECT_EQ(bob.home_guess, 0);
    EXPECT_EQ(bob.last_picks[0], "V");
  }
}

// ANN and BOB level on points: the total guessed closest without going
// over wins, then the home score, then the roster's order.
TEST(SettleWeek, TiedPlayersAreToldApartByTheirGuesses) {
  struct Row {
    std::int16_t ann_total, ann_home, bob_total, bob_home;
    const char* winner;
  };
  for (const Row row : {Row{44, 0, 46, 0, "ANN"}, Row{46, 0, 43, 0, "BOB"},
                        Row{44, 20, 44, 23, "BOB"}, Row{44, 23, 44, 23, "ANN"}}) {
    std::vector<PlayerRecord> records{player("ANN", "HHH", {}, row.ann_total, row.ann_home),
                                      player("BOB", "HHH", {}, row.bob_total, row.bob_home)};
    for (const PlayerRecord& t : teams()) records.push_back(t);
    std::string pool = pool_of(records);
    const WeekOutcome outcome = settle_week(week_two({"ANN", "BOB"}), pool);
    EXPECT_EQ(outcome.winner, row.winner) << row.ann_total << " " << row.bob_total;
    EXPECT_THAT(written(outcome, "weekly.new"), HasSubstr(row.winner));
  }
}

TEST(SettleWeek, WithoutANextWeekTheSeasonIsMarkedOver) {
  std::vector<PlayerRecord> records{player("ANN", "HVT", {}, 45)};
  for (const PlayerRecord& t : teams()) records.push_back(t);
  std::string pool = pool_of(records);
  WeekInputs in = week_two({"ANN"});
  in.season_ending = true;
  in.next_week.reset();
  const WeekOutcome outcome = settle_week(in, pool);
  ASSERT_FALSE(outcome.fatal);
  EXPECT_EQ(outcome.config.current_week, 3);
  EXPECT_EQ(outcome.config.games_this_week, 0);
  EXPECT_EQ(outcome.config.lock_time, "00000000");
  EXPECT_EQ(outcome.config.lock_text, "The Season is over, Thanks for playing!");
  EXPECT_EQ(change_of(outcome, "teams.vpm"), nullptr);  // the last week's games stay
  EXPECT_THAT(written(outcome, "pool.cnf"), HasSubstr("00000000"));
}

// A roster name without a record gets the first free record (or one after
// the last), and the caller who runs the week joins the roster, scored too.
TEST(SettleWeek, ARosterNameWithoutARecordIsEnrolledAndScored) {
  struct Row {
    bool free_record;
    std::size_t zed_at;
  };
  for (const Row row : {Row{true, 1}, Row{false, 9}}) {
    std::vector<PlayerRecord> records{player("ANN", "HVT", {}, 45)};
    PlayerRecord free_record = players::blank_record();
    free_record.name = row.free_record ? "*" : "OLD";
    records.push_back(free_record);
    records.push_back(player("SAM SYSOP", "VVV", {}, 0));
    for (const PlayerRecord& t : teams()) records.push_back(t);
    std::string pool = pool_of(records);
    WeekInputs in = week_two({"ANN", "ZED"});
    in.own_name_on_roster = false;
    const WeekOutcome outcome = settle_week(in, pool);
    ASSERT_FALSE(outcome.fatal);
    ASSERT_EQ(pool.size(), (row.free_record ? 9 : 10) * players::kRecordSize);
    const PlayerRecord zed = record_at(pool, row.zed_at);
    EXPECT_EQ(zed.name, "ZED");
    EXPECT_EQ(zed.week_points, 1);  // the new record's picks are all H
    EXPECT_EQ(zed.weeks_scored, 1);
    EXPECT_TRUE(outcome.add_own_name_to_roster);
    EXPECT_EQ(outcome.roster_added, std::vector<std::string>{"SAM SYSOP"});
    EXPECT_EQ(record_at(pool, 2).weeks_scored, 1);  // the caller was scored
    EXPECT_EQ(outcome.own_record_no, 2);
  }
}

// A winning percentage is shown once a player has played the minimum of
// games (configuration line 16).
TEST(SettleWeek, ThePercentageShowsFromTheMinimumOfGames) {
  struct Row {
    std::int16_t min_games;
    const char* shown;
  };
  for (const Row row : {Row{0, "66.67%"}, Row{3, "66.67%"}, Row{4, "0.00%"}}) {
    std::vector<PlayerRecord> records{player("ANN", "HVV", {}, 0)};
    for (const PlayerRecord& t : teams()) records.push_back(t);
    std::string pool = pool_of(records);
    WeekInputs in = week_two({"ANN"});
    in.min_games = row.min_games;
    const WeekOutcome outcome = settle_week(in, pool);
    for (const char* bulletin : {"SCORES", "CASH"}) {
      const std::string text = written(outcome, bulletin);
      EXPECT_THAT(text, HasSubstr(row.shown)) << bulletin << " " << row.min_games;
      EXPECT_THAT(text, HasSubstr("ANN")) << bulletin;
    }
  }
}

// The bulletins are ranked on their keys, highest first, and the scores
// put the season leader's line before the rest: in week 1 the leader is
// the week's winner, whatever the points brought from before.
TEST(SettleWeek, TheBulletinsAreRankedWithTheLeaderFirst) {
  std::vector<PlayerRecord> records{player("ANN", "VVV", {}, 0), player("BOB", "HVT", {}, 0),
                                    player("CAT", "HVH", {}, 0)};
  records[0].season_points = 20;
  records[0].cash = 2000;
  records[2].cash = 1500;
  for (const PlayerRecord& t : teams()) records.push_back(t);
  std::string pool = pool_of(records);
  WeekInputs in = week_two({"ANN", "BOB", "CAT"});
  in.week = 1;
  in.config.current_week = 1;
  const WeekOutcome outcome = settle_week(in, pool);
  auto in_order = [](const std::string& text, const std::vector<const char*>& names) {
    std::vector<std::size_t> at;
    for (const char* name : names) at.push_back(text.find(name));
    return std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos;
  };
  EXPECT_EQ(written(outcome, "high.vpm"), "BOB\r\n3\r\n");
  const std::string scores = written(outcome, "SCORES");
  EXPECT_TRUE(in_order(scores, {"BOB", "ANN", "CAT"})) << scores;
  EXPECT_THAT(scores, HasSubstr("@X0C      21\r\n"));
  EXPECT_TRUE(in_order(written(outcome, "CASH"), {"ANN", "CAT", "BOB"}));
}

TEST(SettleWeek, AWeekThatCannotBeSettledCommitsNothing) {
  struct Row {
    const char* results;
    bool one_file;
    const char* fatal;
  };
  for (const Row row :
       {Row{"H\r\nV\r\nT\r\nXX\r\n", false,
            "results.vpm: line 4: the total points are not a number"},
        Row{"H\r\nV\r\nT\r\n45\r\n", true, "CASH: line 7: the key is not a number"}}) {
    std::vector<PlayerRecord> records{player("ANN", "HVT", {}, 45)};
    for (const PlayerRecord& t : teams()) records.push_back(t);
    std::string pool = pool_of(records);
    WeekInputs in = week_two({"ANN"});
    in.results_entry = row.results;
    in.bulletins_one_file = row.one_file;
    in.config.cash_bulletin = row.one_file ? "CASH" : in.config.cash_bulletin;
    const WeekOutcome outcome = settle_week(in, pool);
    EXPECT_EQ(outcome.fatal, row.fatal);
    EXPECT_TRUE(outcome.changes.empty());
  }
}

}  // namespace
}  // namespace pool::maintenance
