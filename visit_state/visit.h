#pragma once
// One visit as the game code sees it: the door services, the session values
// and the one current PlayerRecord with its record number. The door's files
// are visit.door.files().

#include <cstdint>
#include <optional>

#include "players/player_record.h"
#include "services/door_services.h"
#include "session/session.h"
#include "visit_state/enrolment_prompts.h"

namespace pool::players {
class PlayerStore;
}

namespace pool {

struct Visit {
  door::DoorServices& door;
  door::session::Session& session;
  players::PlayerRecord current = players::blank_record();
  std::int32_t current_record_no = 0;
  // The current record as pool.vpm held it when this visit last read or
  // wrote it; save_player tells by it whether a processing run on another
  // node has scored the record since.
  std::optional<players::PlayerRecord> as_stored{};
  // The exclusive hold of the lock (DoorFiles::hold) in which as_stored was
  // read or written, if it was. While that hold lasts no other node can
  // change the record, so save_player need not read it back to tell.
  std::optional<std::uint64_t> as_stored_hold{};
  // The store save_player writes through while a walk over pool.vpm keeps
  // one open (see RecordIndex); nullptr: each save opens the file itself.
  players::PlayerStore* kept_store = nullptr;
  // The screens of a lookup (door/ gives the visit's); nullptr: silent.
  players::EnrolmentPrompts* prompts = nullptr;
};

}  // namespace pool

namespace pool::door::session {

// The door's one clear-screen step: clears only when ansi_mode is on.
void clear_if_ansi(DoorServices& door, const Session& session);

}  // namespace pool::door::session
