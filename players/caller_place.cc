#include "players/caller_place.h"

#include "players/player_file_check.h"
#include "players/player_index.h"
#include "players/player_store.h"

namespace pool::players {

CallerPlace locate_caller(files::DoorFiles& files, std::string_view name) {
  {
    files::FileLock consistent = files.lock_shared();
    if (stamp_holds(files)) {
      const IndexedName known = look_up_indexed(files, stored_form(name));
      if (known.answer == IndexedName::Answer::found) {
        return {known.record_no, false, known.on_roster, false};
      }
      if (known.answer == IndexedName::Answer::absent) return {std::nullopt, true, false, false};
    }
  }
  const PlayerFileCheck check = check_player_files(files, {}, name);
  rebuild_index(files);
  return {check.looked_for_at, check.looked && !check.looked_for_at, check.looked_for_on_roster,
          true};
}

}  // namespace pool::players
