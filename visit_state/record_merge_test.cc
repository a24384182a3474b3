/*
 * Tests merge_record on sets of three records: a shared base, the saving visit's copy and the
 * other visit's. The table applies small changes to copies of one base and compares the whole
 * result, while the second test follows the money through overlapping wagers. Bets go through
 * helpers that move cash and wager together, so each starting record is consistent.
 */
#include "visit_state/record_merge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace pool::visit_state {
namespace {

// Counted here separately, so the expected totals do not rest on the sum used by the code under
// test.
std::int64_t money(const players::PlayerRecord& record) {
  std::int64_t sum = record.cash;
  for (std::int32_t wager : record.wagers) sum += wager;
  for (std::int32_t wager : record.next_wagers) sum += wager;
  return sum;
}

// A wager placed as the sheet places it: out of cash.
void bet(players::PlayerRecord& record, std::size_t game, std::int32_t amount) {
  // The old stake returns to cash before the new one leaves: raising a wager from 100 to 300 takes
  // 200, and an amount of 0 gives it all back. Nothing stops cash from going below 0, so a case
  // has to stay within it.
  record.cash += record.wagers[game] - amount;
  record.wagers[game] = amount;
}

void bet_next(players::PlayerRecord& record, std::size_t game, std::int32_t amount) {
  record.cash += record.next_wagers[game] - amount;
  record.next_wagers[game] = amount;
}

players::PlayerRecord base_record() {
  players::PlayerRecord record = players::blank_record();
  record.name = "TEST CALLER";
  record.played = "Y";
  return record;
}

TEST(RecordMerge, WhatTheVisitChangedGoesOverTheRecordOnFile) {
  using Change = std::function<void(players::PlayerRecord&)>;
  // Each row's three changes start from the same base, which has cash 900 and a wager of 100 on
  // game 4.
  const struct {
    const char* name;
    Change mine;    // what the saving visit changed since it read the record
    Change theirs;  // what the other visit wrote meanwhile
    Change merged;  // from the record as read: the merge
  } cases[] = {
      {"the visit changed nothing: the record on file stands", [](players::PlayerRecord&) {},
       [](players::PlayerRecord& r) {
         r.picks[1] = "V";
         bet(r, 0, 100);
         r.total_guess = 45;
       },
       [](players::PlayerRecord& r) {
         r.picks[1] = "V";
         bet(r, 0, 100);
         r.total_guess = 45;
       }},
      {"picks of other games: both kept", [](players::PlayerRecord& r) { r.picks[2] = "T"; },
       [](players::PlayerRecord& r) { r.picks[1] = "V"; },
       [](players::PlayerRecord& r) {
         r.picks[1] = "V";
         r.picks[2] = "T";
       }},
      {"the same pick: the later save wins", [](players::PlayerRecord& r) { r.picks[3] = "T"; },
       [](players::PlayerRecord& r) { r.picks[3] = "V"; },
       [](players::PlayerRecord& r) { r.picks[3] = "T"; }},
      {"one visit's tie-breakers, the other's next week",
       [](players::PlayerRecord& r) {
         r.total_guess = 45;
         r.home_guess = 24;
       },
       [](players::PlayerRecord& r) {
         r.next_picks[0] = "V";
         r.next_total_guess = 30;
       },
       [](players::PlayerRecord& r) {
         r.total_guess = 45;
         r.home_guess = 24;
         r.next_picks[0] = "V";
         r.next_total_guess = 30;
       }},
      {"wagers on other games: both placed, both out of cash",
       [](players::PlayerRecord& r) { bet(r, 0, 100); },
       [](players::PlayerRecord& r) { bet(r, 1, 50); },
       [](players::PlayerRecord& r) {
         // Cash comes to 900 - 100 - 50 = 750, although neither visit saw both bets.
         bet(r, 0, 100);
         bet(r, 1, 50);
       }},
      {"the same wager: the later one, and the other's stake back in cash",
       [](players::PlayerRecord& r) { bet(r, 0, 100); },
       [](players::PlayerRecord& r) { bet(r, 0, 200); },
       [](players::PlayerRecord& r) { bet(r, 0, 100); }},
      {"a wager taken back while the other visit bet next week",
       [](players::PlayerRecord& r) { bet(r, 4, 0); },
       [](players::PlayerRecord& r) { bet_next(r, 2, 80); },
       [](players::PlayerRecord& r) {
         // The stake of 100 returns and 80 goes to next week, so cash ends at 900 + 100 - 80 =
         // 920.
         bet(r, 4, 0);
         bet_next(r, 2, 80);
       }},
      {"both spent the same dollars: the saving visit's money whole",
       [](players::PlayerRecord& r) {
         bet(r, 0, 500);
         bet(r, 1, 400);
       },
       [](players::PlayerRecord& r) {
         // Keeping both visits' bets would need 1900 in wagers out of 1000, leaving cash at -900,
         // so the merge falls back to the saving visit's money.
         bet(r, 2, 500);
         bet(r, 3, 400);
         r.picks[5] = "V";
       },
       [](players::PlayerRecord& r) {
         bet(r, 0, 500);
         bet(r, 1, 400);
         // The fallback covers money alone; the other visit's pick still comes through.
         r.picks[5] = "V";
       }},
      {"money given to the visit adds to the cash on file",
       [](players::PlayerRecord& r) { r.cash += 250; },
       [](players::PlayerRecord& r) { bet(r, 1, 50); },
       [](players::PlayerRecord& r) {
         // The gift of 250 raises the total to 1250, and wagers of 100 and 50 leave 1100 in cash.
         bet(r, 1, 50);
         r.cash += 250;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    players::PlayerRecord base = base_record();
    bet(base, 4, 100);  // a wager both visits saw
    players::PlayerRecord mine = base;
    c.mine(mine);
    players::PlayerRecord theirs = base;
    c.theirs(theirs);
    players::PlayerRecord expected = base;
    c.merged(expected);
    const players::PlayerRecord got = merge_record(base, mine, theirs);
    // Whole records are compared, so a change leaking into a field the row does not mention also
    // fails.
    EXPECT_EQ(got, expected);
    EXPECT_GE(got.cash, 0);
  }
}

// The money the player controls is the money on file plus what the saving
// visit itself added or took, whatever the two visits did with wagers.
TEST(RecordMerge, NoDollarIsMadeOrLost) {
  players::PlayerRecord base = base_record();
  base.cash = 600;
  // Four wagers of 100 and cash of 600 make 1000 in all.
  base.wagers = {100, 100, 100, 100};
  players::PlayerRecord mine = base;
  bet(mine, 0, 300);
  bet(mine, 1, 0);
  bet_next(mine, 0, 40);
  // The one change to this visit's total, now 1010; the bets above only move money between cash
  // and wagers.
  mine.cash += 10;  // a bankroll topped up
  players::PlayerRecord theirs = base;
  bet(theirs, 0, 50);
  bet(theirs, 2, 20);
  bet_next(theirs, 1, 200);
  const players::PlayerRecord got = merge_record(base, mine, theirs);
  EXPECT_EQ(money(got), money(theirs) + money(mine) - money(base));
  // Both visits changed game 0, so the saving visit's 300 wins over 50. Games 1 and 2 were changed
  // by one visit each, and game 3 by neither.
  EXPECT_EQ(got.wagers[0], 300);
  EXPECT_EQ(got.wagers[1], 0);
  EXPECT_EQ(got.wagers[2], 20);
  EXPECT_EQ(got.wagers[3], 100);
  EXPECT_EQ(got.next_wagers[0], 40);
  EXPECT_EQ(got.next_wagers[1], 200);
  // The total of 1010 less this week's wagers (300 + 0 + 20 + 100) and next week's (40 + 200)
  // leaves 350.
  EXPECT_EQ(got.cash, 1010 - 420 - 240);
}

}  // namespace
}  // namespace pool::visit_state
