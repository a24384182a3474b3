#pragma once
// One player on two nodes at once (a caller who called back before the old
// door noticed the hang-up): each visit holds the record as it read it, and
// a save must not undo what the other visit wrote meanwhile. The save
// merges three records: the record as the visit read it (base), the
// visit's own (mine) and the record on file now (theirs). Every field the
// visit changed since it read the record takes the visit's value; every
// other field keeps the value on file, so the later change of a field wins
// and neither visit's other changes are lost.
//
// Money is the exception: cash is what is left of the player's money after
// the wagers. The wagers are merged field by field, the visit's own change
// of the player's money (cash plus every wager, a rescued bankroll for one)
// is added to the money on file, and cash is what then remains. A merge
// that would leave cash below 0 (both visits spent the same dollars) takes
// the visit's cash and wagers whole instead.

#include "players/player_record.h"

namespace pool::visit_state {

players::PlayerRecord merge_record(const players::PlayerRecord& base,
                                   const players::PlayerRecord& mine,
                                   const players::PlayerRecord& theirs);

}  // namespace pool::visit_state
