#include "picking/kept_picks.h"

#include "visit_state/player_file.h"

namespace pool::picking {

bool KeptPicks::keep() {
  if (scored_) {
    lost_ = lost_ || visit_.current != unwritten_;
    unwritten_ = visit_.current;
    return false;
  }
  const bool changed = !visit_.as_stored || visit_.current != *visit_.as_stored;
  players::PlayerRecord mine = visit_.current;
  if (visit_state::save_player(visit_)) return true;
  // save_player kept the scored record and made it current; the caller goes
  // on with what the screen shows until he leaves.
  scored_ = visit_.current;
  visit_.current = mine;
  unwritten_ = std::move(mine);
  lost_ = changed;
  return false;
}

bool KeptPicks::finish() {
  keep();
  if (!scored_) return false;
  visit_.current = *scored_;
  visit_.as_stored = *scored_;
  services::DoorServices& door = visit_.door;
  door.newline();
  door.display_line(kWeekProcessedMeanwhile);
  if (lost_) door.display_line(kPicksNotCounted);
  door.newline();
  door.press_enter();
  return true;
}

}  // namespace pool::picking
