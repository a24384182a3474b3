#include "maintenance/score_player_week.h"

#include <algorithm>

namespace pool::maintenance {
namespace {

using players::RecordLayout;
constexpr std::size_t kGames = players::kGames;
constexpr std::int32_t kCharge = 10;  // kept from every winning wager over $10

// The sum is made in 64 bits and its low 32 are kept, so a sum out of range wraps instead of being
// undefined: 2147483647 + 1 gives -2147483648.
std::int32_t wrap_add(std::int32_t a, std::int64_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) + b));
}

void archive_week(players::RecordView r) {
  r.copy_letters(RecordLayout::picks, RecordLayout::last_picks);
  r.copy_wagers(RecordLayout::wagers, RecordLayout::last_wagers);
}

// The picks reset for the new week: all "H" (or " "), no wagers; the
// tie-breaker guesses go with the picks they were made for (kept, a week
// without picks would be ranked, or win the bonus, on them). Next week's
// early picks, when there are any, are carried in.
void reset_for_new_week(players::RecordView r, bool reset_to_home) {
  for (std::size_t k = 0; k < kGames; ++k) {
    r.set_letter(RecordLayout::picks, k, reset_to_home ? 'H' : ' ');
    r.set_wager(RecordLayout::wagers, k, 0);
  }
  r.set_int16(RecordLayout::total_guess, 0);
  r.set_int16(RecordLayout::home_guess, 0);
  if (r.letter_at(RecordLayout::next_picks) != " ") {
    r.copy_letters(RecordLayout::next_picks, RecordLayout::picks);
    r.copy_wagers(RecordLayout::next_wagers, RecordLayout::wagers);
    r.set_int16(RecordLayout::total_guess, r.int16_at(RecordLayout::next_total_guess));
    r.set_int16(RecordLayout::home_guess, r.int16_at(RecordLayout::next_home_guess));
    r.set_letter(RecordLayout::played, 0, 'Y');
    r.set_letter(RecordLayout::next_picks, 0, ' ');
    for (std::size_t k = 0; k < kGames; ++k) r.set_wager(RecordLayout::next_wagers, k, 0);
  }
}

}  // namespace

WagerSettlement settle_wager(std::string_view result, std::string_view pick, std::int32_t w) {
  WagerSettlement settlement;
  if (!pick.empty() && pick != " " && result == pick) {
    settlement.correct = true;
    settlement.won = w;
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

bool score_week(players::RecordView r, const week_files::WeekResults& results,
                std::int32_t actual_total, const ScoreRules& rules, std::int16_t& week_high,
                ScoredGuesses* guesses) {
  guesses->total = r.int16_at(RecordLayout::total_guess);
  guesses->home = r.int16_at(RecordLayout::home_guess);
  guesses->picks_right = 0;
  r.set_letter(RecordLayout::played, 0, 'N');
  const int games = std::clamp(rules.games, 0, players::kGames);
  if (r.letter_at(RecordLayout::picks) == " ") {
    // Nothing to score, but the week still turns over for this player: the
    // empty week is archived (L shows it, not an older one) and the reset
    // carries next week's early picks in, as for everyone else.
    r.set_int16(RecordLayout::week_points, 0);
    if (games > 0) {
      archive_week(r);
      reset_for_new_week(r, rules.reset_to_home);
    }
    return false;
  }
  r.set_int16(RecordLayout::games_played,
              static_cast<std::int16_t>(r.int16_at(RecordLayout::games_played) + games));
  std::int32_t won = 0;
  std::int32_t lost = 0;
  std::int32_t cash = r.int32_at(RecordLayout::cash);
  int points = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(games); ++k) {
    const std::string_view result =
        k < results.results.size() ? std::string_view(results.results[k]) : std::string_view();
    const WagerSettlement settled = settle_wager(result, r.letter_at(RecordLayout::picks, k),
                                                 r.wager_at(RecordLayout::wagers, k));
    if (settled.correct) {
      ++points;
      won = wrap_add(won, settled.won);
      cash = wrap_add(cash, settled.returned);
      r.set_wager(RecordLayout::wagers, k, settled.won);
    } else {
      lost = wrap_add(lost, settled.lost);
    }
  }
  r.set_int32(RecordLayout::cash, cash);
  r.set_int32(RecordLayout::week_won, won);
  r.set_int32(RecordLayout::week_lost, lost);
  // With no games there is nothing to score: the week is not archived and
  // the picks stay.
  if (games == 0) return true;

  guesses->picks_right = static_cast<std::int16_t>(points);
  if (actual_total == r.int16_at(RecordLayout::total_guess)) points += rules.bonus;
  const auto correct = static_cast<std::int16_t>(points);
  r.set_int16(RecordLayout::season_points,
              static_cast<std::int16_t>(r.int16_at(RecordLayout::season_points) + points));
  r.set_int16(RecordLayout::week_points, correct);
  if (week_high < correct) week_high = correct;
  archive_week(r);
  reset_for_new_week(r, rules.reset_to_home);
  return true;
}

bool score_week(players::PlayerRecord& record, const week_files::WeekResults& results,
                std::int32_t actual_total, const ScoreRules& rules, std::int16_t& week_high,
                std::int16_t* correct, std::int16_t* picks_right) {
  std::string bytes = players::encode_record(record);
  const players::RecordView view(bytes.data());
  ScoredGuesses guesses;
  const bool scored = score_week(view, results, actual_total, rules, week_high, &guesses);
  record = *players::decode_record(bytes);
  *correct = scored && rules.games > 0 ? record.week_points : std::int16_t{0};
  if (picks_right) *picks_right = guesses.picks_right;
  return scored;
}

}  // namespace pool::maintenance
