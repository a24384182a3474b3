/*
 * Merges a visit's copy of a player record with the copy on file, using the record as first read
 * to tell who changed what. Plain fields are settled one at a time by merged. Cash and the wagers
 * are handled together at the end, because cash depends on which wagers survive.
 */
#include "visit_state/record_merge.h"

#include <cstdint>
#include <limits>

namespace pool::visit_state {
namespace {

// The visit's value where it changed the field, else the value on file.
template <typename T>
T merged(const T& base, const T& mine, const T& theirs) {
  // A field changed and then set back to its base value counts as unchanged, so the value on file
  // is kept.
  return mine != base ? mine : theirs;
}

// Overload for array fields: each element is settled on its own, so one visit's pick for game 1
// and the other's for game 2 both survive.
template <typename T, std::size_t N>
std::array<T, N> merged(const std::array<T, N>& base, const std::array<T, N>& mine,
                        const std::array<T, N>& theirs) {
  std::array<T, N> out;
  for (std::size_t k = 0; k < N; ++k) out[k] = merged(base[k], mine[k], theirs[k]);
  return out;
}

// Summed in 64 bits, as many 32-bit wagers could overflow a 32-bit total.
std::int64_t wagered(const players::PlayerRecord& record) {
  std::int64_t sum = 0;
  for (std::int32_t wager : record.wagers) sum += wager;
  for (std::int32_t wager : record.next_wagers) sum += wager;
  return sum;
}

// Cash plus every wager of this week and the next.
std::int64_t money(const players::PlayerRecord& record) { return record.cash + wagered(record); }

// Compares the parts, not the total: a wager of 100 paid out of cash leaves the total as it was,
// yet it is a change.
bool same_money(const players::PlayerRecord& a, const players::PlayerRecord& b) {
  return a.cash == b.cash && a.wagers == b.wagers && a.next_wagers == b.next_wagers;
}

void take_money(players::PlayerRecord& to, const players::PlayerRecord& from) {
  to.cash = from.cash;
  to.wagers = from.wagers;
  to.next_wagers = from.next_wagers;
}

}  // namespace

// out starts from defaults, so a field added to the record needs its own line here or a merge
// loses it.
players::PlayerRecord merge_record(const players::PlayerRecord& base,
                                   const players::PlayerRecord& mine,
                                   const players::PlayerRecord& theirs) {
  players::PlayerRecord out;
  out.name = merged(base.name, mine.name, theirs.name);
  out.picks = merged(base.picks, mine.picks, theirs.picks);
  out.last_picks = merged(base.last_picks, mine.last_picks, theirs.last_picks);
  out.week_won = merged(base.week_won, mine.week_won, theirs.week_won);
  out.week_lost = merged(base.week_lost, mine.week_lost, theirs.week_lost);
  out.next_picks = merged(base.next_picks, mine.next_picks, theirs.next_picks);
  out.next_total_guess =
      merged(base.next_total_guess, mine.next_total_guess, theirs.next_total_guess);
  out.next_home_guess = merged(base.next_home_guess, mine.next_home_guess, theirs.next_home_guess);
  out.last_wagers = merged(base.last_wagers, mine.last_wagers, theirs.last_wagers);
  out.played = merged(base.played, mine.played, theirs.played);
  out.week_points = merged(base.week_points, mine.week_points, theirs.week_points);
  out.total_guess = merged(base.total_guess, mine.total_guess, theirs.total_guess);
  out.season_points = merged(base.season_points, mine.season_points, theirs.season_points);
  out.home_guess = merged(base.home_guess, mine.home_guess, theirs.home_guess);
  out.weeks_scored = merged(base.weeks_scored, mine.weeks_scored, theirs.weeks_scored);
  out.games_played = merged(base.games_played, mine.games_played, theirs.games_played);

  // Taking the money on file as it stands also keeps it clear of the range check below, which
  // could put the visit's older values in its place.
  if (same_money(mine, base)) {
    take_money(out, theirs);
    return out;
  }
  out.wagers = merged(base.wagers, mine.wagers, theirs.wagers);
  out.next_wagers = merged(base.next_wagers, mine.next_wagers, theirs.next_wagers);
  // Needs the merged wagers first. With 1000 in all three records and merged wagers of 250, cash
  // is 1000 + 0 - 250 = 750.
  const std::int64_t cash = money(theirs) + (money(mine) - money(base)) - wagered(out);
  if (cash < 0 || cash > std::numeric_limits<std::int32_t>::max()) {
    // Replaces the wagers merged above as well, so cash and wagers come from one record; the other
    // fields stay merged.
    take_money(out, mine);
  } else {
    out.cash = static_cast<std::int32_t>(cash);
  }
  return out;
}

}  // namespace pool::visit_state
