#pragma once
// Checks of pool.vpm and the roster users.vpm for damage the door could
// never have left behind: a roster cut in the middle of a line or holding
// bytes no name can hold, a player file emptied, filled with noise or cut
// inside a player's record. Such files stop the door (naming the file and
// what is wrong) before anything is written, rather than re-enrolling
// players with $1000 and no history or leaving them out of the scoring.
// The pure checks work on bytes; check_player_files reads the files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/door_files.h"

namespace pool::players {

// How many names a report lists before "and n more".
inline constexpr std::size_t kNamesListed = 5;

// What is wrong with the roster's bytes, or nothing. Lines end in CR LF (a
// lone LF is taken too) and a Ctrl-Z may end the text; damage is a last
// line without its line end, an empty line, or a byte no name holds (a
// control byte, DEL). The text names users.vpm and the line.
std::optional<std::string> roster_damage(std::string_view bytes);

// What is wrong with one 308-byte record, or nothing: a record the door
// could never have written (a name longer than 25 or holding a control
// byte, a one-letter field whose length is not 0 or 1 or whose letter is
// not printable).
std::optional<std::string> record_damage(std::string_view record);

struct PlayerFileCheck {
  std::optional<std::string> damage;  // the door must stop: why (names pool.vpm)
  // Roster names without a record (at most one when there is no damage):
  // enrolled by the lookup as a new player, and worth a line in the log.
  std::vector<std::string> missing;
  // Player records whose name is not on the roster (teams excluded): maybe
  // players the sysop took off it, maybe a roster cut at a line end.
  std::vector<std::string> off_roster;
  // When the check was asked to look for a name on the way: whether it was
  // looked for, and the number of its first record (nothing: no record).
  bool looked = false;
  std::optional<std::int32_t> looked_for_at;
  bool looked_for_on_roster = false;  // a roster line holds it
  // When asked for: the player records holding a figure the door never
  // writes (unwritten_figure), each as "NAME (what)", in file order; kept
  // and scored as they stand.
  std::vector<std::string> unwritten;
};

// pool.vpm's bytes against the roster's names (each cut to 25, as stored).
// Damage: pool.vpm empty (or missing, pool_bytes nullopt) while the roster
// names players; a record the door could not have written; a torn last
// record whose name is on the roster (a kill during the append of a new
// player's record leaves a torn record of a name not yet on the roster,
// which the next append writes over); no roster name with a record, or
// more than one without; a roster without a name (roster_missing: no
// users.vpm at all) while pool.vpm holds player records. Team records
// (picks position 1 "A", or a name in team_names) are never off the roster.
PlayerFileCheck check_player_file(const std::optional<std::string>& pool_bytes,
                                  const std::vector<std::string>& roster,
                                  const std::vector<std::string>& team_names = {},
                                  bool roster_missing = false);

// The damage of a roster without a name (missing: no users.vpm) while
// pool.vpm holds player_records players; nothing when it holds none (a
// new season's team records only).
std::optional<std::string> empty_roster_damage(bool missing, std::size_t player_records);

// "ANN, BOB, CAT", or the first kNamesListed and "and 2 more".
std::string listed_names(const std::vector<std::string>& names);

// Reads users.vpm and pool.vpm under a shared lock and checks both. Fatal
// (the fatal error path, nothing written) on damage to either.
// look_for (not empty): a name (as stored) whose record the walk notes,
// so that the visit need not scan the file for it again.
// figures: unwritten is filled in too.
PlayerFileCheck check_player_files(files::DoorFiles& files,
                                   const std::vector<std::string>& team_names = {},
                                   std::string_view look_for = {}, bool figures = false);

}  // namespace pool::players
