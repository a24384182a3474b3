#pragma once
// What the game's work on the files needs and nothing more: the door
// directory's files, the session values, the configuration file's name and
// the caller's own record (a PlayerHandle). The weekly run and the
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
#include "visit_state/player_handle.h"

namespace pool::visit_state {

struct PoolState {
  PoolState(files::DoorFiles& the_files, session::Session& the_session,
            std::string configuration_file)
      : files(the_files), session(the_session), config_file_name(std::move(configuration_file)) {}

  files::DoorFiles& files;
  session::Session& session;
  std::string config_file_name;  // the configuration (the door's first argument)
  // The caller's own record: looked up once the caller is known (and again
  // only where the visit becomes another player's, the sysop's change of
  // user, or a run rewrote it), and passed to save_player to be written.
  // Look-ups of other players hand out handles of their own and leave it
  // alone.
  PlayerHandle caller{};
  // The screens of a lookup (door/ gives the visit's); nullptr: silent.
  EnrolmentPrompts* prompts = nullptr;
};

}  // namespace pool::visit_state
