#pragma once
// Catching up with a processing run made on another node: the run turns the
// week over in the configuration file and scores every roster record, while
// this visit still holds the configuration and the record it read before.

#include "visit_state/pool_state.h"

namespace pool::maintenance {

inline constexpr const char* kProcessedElsewhere =
    "@X0CThis week was processed on another node meanwhile.";

// true when the configuration file names another week than the visit holds
// (a run elsewhere turned the week over). The visit then takes the file's
// configuration, keeping its own time stamp (line 23), and its current
// record is saved by the rule of save_player, which keeps a record the run
// scored. Waits (the caller told so) while a run holds the files. In the
// same week only the file's lock state (line 12) is taken.
bool catch_up_with_other_run(visit_state::PoolState& state);

}  // namespace pool::maintenance
