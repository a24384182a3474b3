#include "picking/kept_picks.h"

#include "visit_state/player_file.h"

namespace pool::picking {

bool KeptPicks::keep() {
  if (scored_) {
    lost_ = lost_ || visit_.caller.record != unwritten_;
    unwritten_ = visit_.caller.record;
    return false;
  }
  const bool changed = !visit_.caller.as_stored || visit_.caller.record != *visit_.caller.as_stored;
  players::PlayerRecord mine = visit_.caller.record;
  if (visit_state::save_player(visit_, visit_.caller)) return true;
  // save_player kept the scored record and handed it back in the handle; the caller goes
  // on with what the screen shows until he leaves.
  scored_ = visit_.caller.record;
  visit_.caller.record = mine;
  unwritten_ = std::move(mine);
  lost_ = changed;
  return false;
}

bool KeptPicks::finish() {
  keep();
  if (!scored_) return false;
  visit_.caller.record = *scored_;
  visit_.caller.as_stored = *scored_;
  services::DoorServices& door = visit_.door;
  door.newline();
  door.display_line(kWeekProcessedMeanwhile);
  if (lost_) door.display_line(kPicksNotCounted);
  door.newline();
  door.press_enter();
  return true;
}

}  // namespace pool::picking
