#pragma once
// Scoring one player's week: each correct pick is a point and settles its
// wager (2 x w back, less a $10 charge when w is over $10, the net amount
// kept in the wager), a losing wager counts as lost, and an exact guess of
// the last game's total adds the bonus.

#include <cstdint>
#include <string_view>

#include "players/player_record.h"
#include "players/record_view.h"
#include "week_files/results_file.h"

namespace pool::maintenance {

// What the week's games paid on one wager.
struct WagerSettlement {
  bool correct = false;
  std::int32_t won = 0;       // added to week_won; also the net left in the wager
  std::int32_t lost = 0;      // added to week_lost
  std::int32_t returned = 0;  // added to cash
};

// One game: result against pick with wager w. A tie is correct only for a
// "T" pick; a blank pick never matches a result.
WagerSettlement settle_wager(std::string_view result, std::string_view pick, std::int32_t w);

struct ScoreRules {
  int games = 0;               // configuration line 18
  std::int16_t bonus = 0;      // configuration line 15
  bool reset_to_home = false;  // configuration line 11 is "HOME"
};

// The guesses a record's week was scored on, and its correct picks alone
// (the points without the exact-total bonus).
struct ScoredGuesses {
  std::int16_t total = 0;
  std::int16_t home = 0;
  std::int16_t picks_right = 0;
};

// Scores the record, in its bytes, against the results: played becomes
// "N"; a record without picks (first pick " ") is not scored: it gets
// week_points 0 and, unless there were 0 games, its (empty) week archived
// and its picks reset like every other record's. Then games_played grows by
// the games, week_won and week_lost start at 0, every game is settled, the
// bonus is given on an exact total, season_points and week_points are set,
// week_high is raised, and unless there were 0 games the week is archived
// (last_picks, last_wagers) and the picks are reset for the new week: every
// pick "H" (or " "), no wagers or guesses, next week's early picks carried
// in when there are any. Returns true when the record was scored; *guesses
// are the guesses it was scored on and its correct picks. The record's
// strings are taken as decode_record reads them; the caller writes the
// record as encode_record would (RecordView::normalize) before.
bool score_week(players::RecordView record, const week_files::WeekResults& results,
                std::int32_t actual_total, const ScoreRules& rules, std::int16_t& week_high,
                ScoredGuesses* guesses);

// The same on a decoded record; *correct is the week's points, and
// *picks_right, when given, the correct picks alone.
bool score_week(players::PlayerRecord& record, const week_files::WeekResults& results,
                std::int32_t actual_total, const ScoreRules& rules, std::int16_t& week_high,
                std::int16_t* correct, std::int16_t* picks_right = nullptr);

}  // namespace pool::maintenance
