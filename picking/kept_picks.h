#pragma once
// What the caller picks is written to pool.vpm as it is made: every change
// on the pick sheet (a pick, a wager placed, the tie-breakers) and the end
// of line-mode picking and of next week's picks, each under the exclusive
// lock. So a processing run on another node scores what was picked before
// it, and a door that is killed at a hang-up loses nothing already made.
//
// Once a run on another node has scored the caller's record since this
// visit read it, nothing more is written (save_player's rule): the picks
// made since then belong to a week that is closed. The caller goes on with
// what the screen shows and is told on leaving; the scored record is then
// the visit's current record again.

#include <optional>

#include "players/player_record.h"
#include "visit_state/visit.h"

namespace pool::picking {

inline constexpr const char* kWeekProcessedMeanwhile =
    "@X0CThis week was processed on another node meanwhile.";
inline constexpr const char* kPicksNotCounted =
    "@X0CThe picks and wagers you made since then were not counted.";

class KeptPicks {
 public:
  explicit KeptPicks(visit_state::Visit& visit) : visit_(visit) {}

  // Writes the current record now. false once the week was processed
  // meanwhile (nothing is written then).
  bool keep();
  // Leaving: the record is written a last time; when the week was
  // processed meanwhile the scored record becomes current again and the
  // caller is told (and, when something made since was not counted, that
  // too), then waits for Enter. true when the week was processed.
  bool finish();

 private:
  visit_state::Visit& visit_;
  std::optional<players::PlayerRecord> scored_;  // the record the run scored
  players::PlayerRecord unwritten_;              // the caller's, when last kept after it
  bool lost_ = false;                            // a change made after the run was not written
};

}  // namespace pool::picking
