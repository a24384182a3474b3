#pragma once
// A record of pool.vpm as a look-up hands it out: the record, its number and
// the record as the file held it when it was read or last written. The one
// who looked it up changes the record and passes the handle back to
// save_player (player_file.h), which tells by the rest whether another node
// changed the record on file since.

#include <cstdint>
#include <optional>

#include "players/player_record.h"

namespace pool::visit_state {

struct PlayerHandle {
  players::PlayerRecord record = players::blank_record();
  std::int32_t number = 0;
  // The record as pool.vpm held it when it was last read or written through
  // this handle; save_player tells by it whether a processing run on
  // another node has scored the record since, and merges over what another
  // visit of the player wrote since (only what was changed from it goes
  // over the record on file). Nothing: a record never read (the new-record
  // values), which a save writes as it stands.
  std::optional<players::PlayerRecord> as_stored{};
  // The exclusive hold of the lock (DoorFiles::hold) in which as_stored was
  // read or written, if it was. While that hold lasts no other node can
  // change the record, so save_player need not read it back to tell.
  std::optional<std::uint64_t> hold{};
};

}  // namespace pool::visit_state
