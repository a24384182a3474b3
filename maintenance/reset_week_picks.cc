#include "maintenance/reset_week_picks.h"

#include "players/player_file.h"

namespace pool::maintenance {

void reset_picks_of_record(players::PlayerRecord& record, std::string_view reset_picks) {
  const char* fresh = reset_picks == "HOME" ? "H" : " ";
  for (std::string& pick : record.picks) pick = fresh;
  record.wagers.fill(0);
  if (record.next_picks[0] == " ") return;
  record.picks = record.next_picks;
  record.wagers = record.next_wagers;
  record.total_guess = record.next_total_guess;
  record.home_guess = record.next_home_guess;
  record.played = "Y";
  record.next_picks[0] = " ";
  record.next_wagers.fill(0);
}

void reset_week_picks(Visit& visit) {
  reset_picks_of_record(visit.current, visit.session.config.reset_picks);
  players::save_player(visit);
}

}  // namespace pool::maintenance
