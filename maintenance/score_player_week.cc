/*
 * Settles one player's week on the record in memory; score_player_week adds the configuration's
 * rules and saves a scored record. score_week walks the games, lets settle_wager judge each one
 * and adds the outcome to the record. The order at the end matters: settled amounts go into wagers
 * before the archive copies them, and the archive is made before the reset overwrites the picks.
 * week_high belongs to the caller and is only ever raised, so it can be passed from player to
 * player.
 */
#include "maintenance/score_player_week.h"

#include <algorithm>

#include "visit_state/player_file.h"
#include "week_picks/reset_week_picks.h"

namespace pool::maintenance {
namespace {

constexpr std::int32_t kCharge = 10;  // kept from every winning wager over $10

// The sum is made in 64 bits and its low 32 are kept, so a sum out of range wraps instead of being
// undefined: 2147483647 + 1 gives -2147483648.
std::int32_t wrap_add(std::int32_t a, std::int64_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) + b));
}

}  // namespace

WagerSettlement settle_wager(const std::string& result, const std::string& pick, std::int32_t w) {
  WagerSettlement settlement;
  // The test for an empty pick matters when a game has no result: score_week then passes an empty
  // result, which an empty pick would equal.
  if (!pick.empty() && pick != " " && result == pick) {
    settlement.correct = true;
    settlement.won = w;
    // The stake comes back with the winnings: a wager of 11 gives 22, less the charge 12, of which
    // 1 is won.
    settlement.returned = wrap_add(0, 2 * static_cast<std::int64_t>(w));
    if (w > kCharge) {
      settlement.won = w - kCharge;
      settlement.returned = wrap_add(settlement.returned, -kCharge);
    }
  } else {
    settlement.lost = w;
  }
  return settlement;
}

void archive_week_picks(players::PlayerRecord& record) {
  record.last_picks = record.picks;
  record.last_wagers = record.wagers;
}

bool score_player_week(PoolState& state, const week_files::WeekResults& results,
                       std::int32_t actual_total, std::int16_t& week_high, std::int16_t* correct,
                       std::int16_t* picks_right) {
  const auto& config = state.session.config;
  const ScoreRules rules{config.games_this_week, config.bonus_points, config.reset_picks == "HOME"};
  if (!score_week(state.current, results, actual_total, rules, week_high, correct, picks_right)) {
    return false;
  }
  players::save_player(state);
  return true;
}

bool score_week(players::PlayerRecord& record, const week_files::WeekResults& results,
                std::int32_t actual_total, const ScoreRules& rules, std::int16_t& week_high,
                std::int16_t* correct, std::int16_t* picks_right) {
  // Set before the reset, which can turn it back to "Y" when early picks are carried in.
  record.played = "N";
  *correct = 0;
  if (picks_right) *picks_right = 0;
  const int games = std::clamp(rules.games, 0, players::kGames);
  // The first slot alone decides whether the record has picks.
  if (record.picks[0] == " ") {
    // Nothing to score, but the week still turns over for this player: the
    // empty week is archived (L shows it, not an older one) and the reset
    // carries next week's early picks in, as for everyone else.
    record.week_points = 0;
    if (games > 0) {
      archive_week_picks(record);
      reset_picks_for_new_week(record, rules.reset_to_home);
    }
    return false;
  }
  record.games_played = static_cast<std::int16_t>(record.games_played + games);
  record.week_won = 0;
  record.week_lost = 0;
  // With no games there is nothing to score: the week is not archived and
  // the picks stay.
  if (games == 0) return true;

  int points = 0;
  for (int k = 0; k < games; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    // A game beyond the end of the results gets an empty result, which matches no pick, so its
    // wager counts as lost.
    const std::string& result =
        slot < results.results.size() ? results.results[slot] : std::string();
    const WagerSettlement settled = settle_wager(result, record.picks[slot], record.wagers[slot]);
    if (settled.correct) {
      ++points;
      record.week_won = wrap_add(record.week_won, settled.won);
      record.cash = wrap_add(record.cash, settled.returned);
      record.wagers[slot] = settled.won;
    } else {
      // Cash is left alone for a lost wager; only the week's loss grows.
      record.week_lost = wrap_add(record.week_lost, settled.lost);
    }
  }
  if (picks_right) *picks_right = static_cast<std::int16_t>(points);
  if (actual_total == record.total_guess) points += rules.bonus;

  *correct = static_cast<std::int16_t>(points);
  record.season_points = static_cast<std::int16_t>(record.season_points + points);
  record.week_points = *correct;
  if (week_high < *correct) week_high = *correct;

  archive_week_picks(record);
  reset_picks_for_new_week(record, rules.reset_to_home);
  return true;
}

}  // namespace pool::maintenance
