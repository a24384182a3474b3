#pragma once
// What the game's work on the files needs and nothing more: the door
// directory's files, the session values, the configuration file's name and
// the one current PlayerRecord with its number. The weekly run and the
// look-ups and saves of players work on a PoolState; a Visit (visit.h) is
// one with a caller's door services, and a run without a caller (a
// benchmark, a test of the files) builds one on DoorFiles alone.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "files/door_files.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "session/session.h"
#include "visit_state/enrolment_prompts.h"

namespace pool::visit_state {

struct PoolState {
  PoolState(files::DoorFiles& the_files, session::Session& the_session,
            std::string configuration_file)
      : files(the_files), session(the_session), config_file_name(std::move(configuration_file)) {}

  files::DoorFiles& files;
  session::Session& session;
  std::string config_file_name;  // the configuration (the door's first argument)
  players::PlayerRecord current = players::blank_record();
  std::int32_t current_record_no = 0;
  // The current record as pool.vpm held it when this visit last read or
  // wrote it; save_player tells by it whether a processing run on another
  // node has scored the record since, and merges over what another visit of
  // the player wrote since (only what this visit changed from it goes over
  // the record on file).
  std::optional<players::PlayerRecord> as_stored{};
  // The exclusive hold of the lock (DoorFiles::hold) in which as_stored was
  // read or written, if it was. While that hold lasts no other node can
  // change the record, so save_player need not read it back to tell.
  std::optional<std::uint64_t> as_stored_hold{};
  // The screens of a lookup (door/ gives the visit's); nullptr: silent.
  EnrolmentPrompts* prompts = nullptr;
};

}  // namespace pool::visit_state
