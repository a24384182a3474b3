/*
 * Checks the payout of one wager, then the scoring of a whole week on three-game records. The week
 * tests call the decoded-record form of score_week, which encodes the record, scores its bytes and
 * decodes it again, so the byte-level scoring is exercised too. They share one set of results and
 * a record builder with known balances, so an expected total is a starting value plus what the
 * week adds.
 */
#include "maintenance/score_player_week.h"

#include <gtest/gtest.h>

#include <string>

namespace pool::maintenance {
namespace {

// The rows meet the charge on both sides of its limit: $10 returns 2 x 10 = 20 and wins 10, while
// $11 returns 22 - 10 = 12 and wins only 1.
TEST(SettleWager, PayoutsAndLosses) {
  struct Row {
    const char* result;
    const char* pick;
    std::int32_t wager;
    bool correct;
    std::int32_t won, lost, returned;
  } const rows[] = {
      {"H", "H", 10, true, 10, 0, 20},     // exactly $10 pays in full
      {"V", "V", 11, true, 1, 0, 12},      // over $10: the charge
      {"T", "T", 500, true, 490, 0, 990},  // the house limit
      {"H", "H", 0, true, 0, 0, 0},
      {"H", "V", 500, false, 0, 500, 0},  // a losing wager is gone
      {"T", "H", 40, false, 0, 40, 0},    // a tie loses a side's pick
      {"T", "V", 40, false, 0, 40, 0},
      {"H", "T", 40, false, 0, 40, 0},  // a tie pick on a won game
      {"V", " ", 25, false, 0, 25, 0},  // no pick
  };
  for (const Row& row : rows) {
    const WagerSettlement s = settle_wager(row.result, row.pick, row.wager);
    SCOPED_TRACE(std::string(row.result) + " " + row.pick + " " + std::to_string(row.wager));
    EXPECT_EQ(s.correct, row.correct);
    EXPECT_EQ(s.won, row.won);
    EXPECT_EQ(s.lost, row.lost);
    EXPECT_EQ(s.returned, row.returned);
  }
}

// Cash, season_points and games_played start above zero so that adding to them differs from
// overwriting them, and played starts at "Y" so that its change to "N" shows.
players::PlayerRecord player(std::array<const char*, 3> picks, std::array<std::int32_t, 3> wagers,
                             std::int16_t total_guess) {
  players::PlayerRecord record = players::blank_record();
  record.name = "ANN";
  for (std::size_t k = 0; k < 3; ++k) {
    record.picks[k] = picks[k];
    record.wagers[k] = wagers[k];
  }
  record.total_guess = total_guess;
  record.cash = 400;
  record.season_points = 7;
  record.games_played = 9;
  record.played = "Y";
  return record;
}

// score_week reads only the result letters from here; the total it compares is passed as a
// separate argument.
const week_files::WeekResults kResults{{"H", "V", "T"}, "45", 45};
const ScoreRules kRules{3, 2, true};

// Picks H, V, H against results H, V, T give two points, as the third pick loses to the tie. The
// guess of 44 misses 45, so there is no bonus: season_points goes 7 + 2 = 9.
TEST(ScoreWeek, SettlesEveryGameAndArchivesTheWeek) {
  players::PlayerRecord record = player({"H", "V", "H"}, {10, 500, 30}, 44);
  std::int16_t week_high = 1, correct = -1;
  ASSERT_TRUE(score_week(record, kResults, 45, kRules, week_high, &correct));
  EXPECT_EQ(correct, 2);
  EXPECT_EQ(record.week_points, 2);
  EXPECT_EQ(record.season_points, 9);
  EXPECT_EQ(record.games_played, 12);
  EXPECT_EQ(record.week_won, 10 + 490);
  EXPECT_EQ(record.week_lost, 30);
  // The lost 30 goes to week_lost and takes nothing from cash here; only what the winning wagers
  // return is added.
  EXPECT_EQ(record.cash, 400 + 20 + 990);
  EXPECT_EQ(week_high, 2);
  EXPECT_EQ(record.last_picks[2], "H");
  EXPECT_EQ(record.last_wagers[0], 10);
  EXPECT_EQ(record.last_wagers[1], 490);  // the net amount won
  EXPECT_EQ(record.last_wagers[2], 30);   // a lost wager as it stood
  EXPECT_EQ(record.picks[0], "H");
  EXPECT_EQ(record.wagers[1], 0);
  EXPECT_EQ(record.played, "N");
}

// The picks miss in all three games, so points can come only from the bonus of 2. A guess one off
// on either side earns nothing.
TEST(ScoreWeek, BonusOnlyForAnExactTotal) {
  struct Row {
    std::int16_t guess;
    std::int16_t points;
  } const rows[] = {{45, 2}, {44, 0}, {46, 0}, {0, 0}};
  for (const Row& row : rows) {
    players::PlayerRecord record = player({"V", "H", "H"}, {0, 0, 0}, row.guess);  // all wrong
    std::int16_t week_high = 0, correct = 0, picks_right = -1;
    score_week(record, kResults, 45, kRules, week_high, &correct, &picks_right);
    EXPECT_EQ(correct, row.points) << "guess " << row.guess;
    EXPECT_EQ(picks_right, 0) << "guess " << row.guess;  // the bonus is no correct pick
  }
}

// Two rows reach 3 points in different ways, by three correct picks or by one plus the bonus of 2,
// and only picks_right tells them apart. Without picks the scoring stops before the total is
// compared, so the exact guess earns nothing.
TEST(ScoreWeek, PicksRightLeaveTheBonusOut) {
  struct Row {
    const char* label;
    std::array<const char*, 3> picks;
    std::int16_t guess;
    std::int16_t points, picks_right;
  } const rows[] = {
      {"all right, exact total", {"H", "V", "T"}, 45, 5, 3},
      {"all right, total missed", {"H", "V", "T"}, 44, 3, 3},
      {"one right, exact total", {"H", "H", "H"}, 45, 3, 1},
      {"no picks", {" ", " ", " "}, 45, 0, 0},
  };
  for (const Row& row : rows) {
    players::PlayerRecord record = player(row.picks, {0, 0, 0}, row.guess);
    std::int16_t week_high = 0, correct = -1, picks_right = -1;
    score_week(record, kResults, 45, kRules, week_high, &correct, &picks_right);
    EXPECT_EQ(correct, row.points) << row.label;
    EXPECT_EQ(record.week_points, row.points) << row.label;
    EXPECT_EQ(picks_right, row.picks_right) << row.label;
  }
}

// A record without picks is not scored, but its week turns over as every
// other's: the empty week archived, the picks reset, next week's early
// picks carried in (line 11 "NULL" leaves the reset picks empty).
TEST(ScoreWeek, NoPicksSkipsOnlyTheScoring) {
  const struct {
    const char* label;
    bool reset_to_home;
    bool early_picks;
  } rows[] = {
      {"HOME, no early picks", true, false},
      {"NULL, no early picks", false, false},
      {"NULL, early picks", false, true},
      {"HOME, early picks", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    players::PlayerRecord record = player({" ", " ", " "}, {0, 0, 0}, 45);
    // These two must come through unchanged: a record without picks returns before week_won and
    // week_lost are written.
    record.week_won = 30;
    record.week_lost = 20;
    record.week_points = 4;
    record.last_picks.fill("V");  // an older week's picks
    record.last_wagers.fill(50);
    if (row.early_picks) {
      record.next_picks[0] = "V";
      record.next_picks[1] = "T";
      record.next_wagers[0] = 300;
      record.next_total_guess = 12;
      record.next_home_guess = 7;
    }
    // Starting from a copy of the input makes the whole-record comparison catch a change to a
    // field not listed below.
    players::PlayerRecord expected = record;
    expected.week_points = 0;
    expected.played = "N";
    expected.last_picks = record.picks;  // this week's, without picks
    expected.last_wagers = record.wagers;
    expected.picks.fill(row.reset_to_home ? "H" : " ");
    expected.total_guess = 0;  // the guess of 45 was made for another week
    expected.home_guess = 0;
    if (row.early_picks) {
      expected.picks = record.next_picks;
      expected.wagers = record.next_wagers;
      expected.total_guess = 12;
      expected.home_guess = 7;
      expected.played = "Y";
      // A blank first letter is what marks early picks as absent, so the later letters and the
      // next guesses may stay.
      expected.next_picks[0] = " ";
      expected.next_wagers.fill(0);
    }
    ScoreRules rules = kRules;
    rules.reset_to_home = row.reset_to_home;
    std::int16_t week_high = 0, correct = 0;
    EXPECT_FALSE(score_week(record, kResults, 45, rules, week_high, &correct));
    EXPECT_EQ(record, expected);
    EXPECT_EQ(week_high, 0);
    EXPECT_EQ(correct, 0);
  }
}

// The whole row of early picks is copied over the reset one, so a game without an early pick ends
// up blank.
TEST(ScoreWeek, EarlyPicksAreCarriedIn) {
  players::PlayerRecord record = player({"H", "V", "T"}, {0, 0, 0}, 44);
  record.home_guess = 21;
  record.next_picks[0] = "V";
  record.next_picks[1] = "T";
  record.next_wagers[0] = 20;
  record.next_wagers[1] = 30;
  record.next_total_guess = 10;
  record.next_home_guess = 5;
  std::int16_t week_high = 0, correct = 0;
  ScoreRules blank_reset = kRules;
  blank_reset.reset_to_home = false;
  score_week(record, kResults, 45, blank_reset, week_high, &correct);
  EXPECT_EQ(record.picks[0], "V");
  EXPECT_EQ(record.picks[1], "T");
  EXPECT_EQ(record.picks[2], " ");
  EXPECT_EQ(record.wagers[0], 20);
  EXPECT_EQ(record.wagers[1], 30);
  EXPECT_EQ(record.total_guess, 10);
  EXPECT_EQ(record.home_guess, 5);
  EXPECT_EQ(record.played, "Y");
  EXPECT_EQ(record.next_picks[0], " ");
  EXPECT_EQ(record.next_picks[1], "T");  // only position 1 is cleared
  EXPECT_EQ(record.next_wagers[0], 0);
  EXPECT_EQ(record.next_wagers[1], 0);
}

// With 0 games the record still counts as scored, and week_won is set to 0 before the early
// return, but week_points, picks and wagers stay. The reported points are 0 although the record
// keeps its 6.
TEST(ScoreWeek, NoGamesScoresNothing) {
  players::PlayerRecord record = player({"H", "V", "T"}, {10, 0, 0}, 0);
  record.week_points = 6;
  record.week_won = 50;
  ScoreRules none = kRules;
  none.games = 0;
  std::int16_t week_high = 0, correct = 0;
  EXPECT_TRUE(score_week(record, {{}, "45", 45}, 45, none, week_high, &correct));
  EXPECT_EQ(record.week_points, 6);
  EXPECT_EQ(record.week_won, 0);
  EXPECT_EQ(record.games_played, 9);
  EXPECT_EQ(record.picks[1], "V");
  EXPECT_EQ(record.wagers[0], 10);
}

}  // namespace
}  // namespace pool::maintenance
