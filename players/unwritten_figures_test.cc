/*
 * Exercises unwritten_figure on records built as PlayerRecord values and passed through
 * encode_record, so the byte offsets are tested along with the limits. One table damages a sound
 * record in a single field per row and expects the exact phrase; the other test expects no phrase
 * for sound, team and free records. Both start from played_week or blank_record.
 */
#include "players/unwritten_figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "players/player_record.h"

namespace pool::players {
namespace {

// A sound record that sits on several limits: cash 0, guesses of 99 and 0, and the four accepted
// picks including the blank. The name matters, since a record named "*" would be skipped before
// its figures are read.
PlayerRecord played_week() {
  PlayerRecord record = blank_record();
  record.name = "BOB";
  record.picks = {"H", "V", "T", " ", "H", "H", "H", "H", "H", "H", "H", "H", "H", "H"};
  record.wagers[0] = 500;
  record.next_picks[0] = "V";
  record.next_wagers[0] = 10;
  record.last_wagers[0] = 490;
  record.cash = 0;
  record.total_guess = 99;
  record.home_guess = 0;
  record.next_total_guess = 45;
  record.played = "Y";
  return record;
}

TEST(UnwrittenFigures, EachFigureTheDoorNeverWritesIsNamed) {
  struct Row {
    const char* figure;
    std::function<void(PlayerRecord&)> damage;
  };
  // The rows reach the first, middle and last games (A, C, N) as well as the lowest 16-bit and
  // 32-bit values, so a wrong stride or lost sign shows up in the text.
  const Row rows[] = {
      {"cash -50", [](PlayerRecord& r) { r.cash = -50; }},
      {"money won this week -1", [](PlayerRecord& r) { r.week_won = -1; }},
      {"money lost this week -2147483648", [](PlayerRecord& r) { r.week_lost = INT32_MIN; }},
      {"a wager of -10 on game C", [](PlayerRecord& r) { r.wagers[2] = -10; }},
      {"a wager for next week of -1 on game N", [](PlayerRecord& r) { r.next_wagers[13] = -1; }},
      {"a settled wager of -5 on game A", [](PlayerRecord& r) { r.last_wagers[0] = -5; }},
      {"week points -3", [](PlayerRecord& r) { r.week_points = -3; }},
      {"season points -32768", [](PlayerRecord& r) { r.season_points = INT16_MIN; }},
      {"weeks scored -1", [](PlayerRecord& r) { r.weeks_scored = -1; }},
      {"games played -14", [](PlayerRecord& r) { r.games_played = -14; }},
      {"a total guess of 100", [](PlayerRecord& r) { r.total_guess = 100; }},
      {"a home guess of -1", [](PlayerRecord& r) { r.home_guess = -1; }},
      {"a total guess for next week of 450", [](PlayerRecord& r) { r.next_total_guess = 450; }},
      {"a home guess for next week of -7", [](PlayerRecord& r) { r.next_home_guess = -7; }},
      {"pick X on game B", [](PlayerRecord& r) { r.picks[1] = "X"; }},
      {"pick h on game A", [](PlayerRecord& r) { r.picks[0] = "h"; }},
      {"last week's pick A on game N", [](PlayerRecord& r) { r.last_picks[13] = "A"; }},
      {"next week's pick 1 on game D", [](PlayerRecord& r) { r.next_picks[3] = "1"; }},
      {"played mark y", [](PlayerRecord& r) { r.played = "y"; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.figure);
    // A fresh record for each row keeps one row's damage from being reported in place of the next
    // one's.
    PlayerRecord record = played_week();
    row.damage(record);
    EXPECT_EQ(unwritten_figure(encode_record(record)), std::optional<std::string>(row.figure));
  }
}

// What the door writes, at its limits, and what a team's or a free record
// holds in the same bytes, are never named.
TEST(UnwrittenFigures, RecordsTheDoorWritesHaveNone) {
  PlayerRecord empty_fields = played_week();
  // Empty strings, unlike the " " in played_week, are stored with length 0 and must be read as
  // blank too.
  empty_fields.picks[5] = "";
  empty_fields.last_picks.fill("");
  empty_fields.played = "";
  PlayerRecord most = played_week();
  most.cash = INT32_MAX;
  most.season_points = INT16_MAX;
  most.home_guess = 99;
  PlayerRecord team = blank_record();
  team.name = "BEARS";
  team.picks[0] = "A";
  team.team_wins() = 3;
  team.cash = -1;  // a team's record holds no money
  PlayerRecord free_record = blank_record();
  // The negative cash would be named in a player's record, so this passes only because the blank
  // record counts as free.
  free_record.cash = -1;
  for (const PlayerRecord& record :
       {blank_record(), played_week(), empty_fields, most, team, free_record}) {
    SCOPED_TRACE(record.name);
    EXPECT_EQ(unwritten_figure(encode_record(record)), std::nullopt);
  }
}

}  // namespace
}  // namespace pool::players
