#include "week_picks/reset_week_picks.h"

#include "visit_state/player_file.h"

namespace pool::week_picks {

void reset_picks_for_new_week(players::PlayerRecord& record, bool reset_to_home) {
  record.picks.fill(reset_to_home ? "H" : " ");
  record.wagers.fill(0);
  // The tie-breaker guesses belong to the week they were made for: kept,
  // a week without picks would be ranked (or win the bonus) on them.
  record.total_guess = 0;
  record.home_guess = 0;
  if (record.next_picks[0] != " ") {
    record.picks = record.next_picks;
    record.wagers = record.next_wagers;
    record.total_guess = record.next_total_guess;
    record.home_guess = record.next_home_guess;
    record.played = "Y";
    record.next_picks[0] = " ";
    record.next_wagers.fill(0);
  }
}

void reset_week_picks(visit_state::Visit& visit) {
  reset_picks_for_new_week(visit.caller.record,
                           visit.session.config.reset_picks.is(session::ResetPicks::home));
  visit_state::save_player(visit, visit.caller);
}

}  // namespace pool::week_picks
