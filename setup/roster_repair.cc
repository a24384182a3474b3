/*
 * Rebuilds the roster from the player records, and takes one player out of both files. Both
 * operations take the exclusive lock, read everything they need through the same two readers,
 * settle every refusal of their own, and only then open a group of changes that is committed as
 * one. That order is what makes "nothing was changed" true in the messages: a fatal call before
 * begin_changes has no write behind it. The code after a fatal call relies on it not returning.
 */
#include "setup/roster_repair.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "files/letter_case.h"
#include "files/text_file.h"
#include "files/text_reader.h"
#include "players/player_file_check.h"
#include "players/player_record.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "session/callers_in_door.h"
#include "week_files/week_file_names.h"

namespace pool::setup {

namespace {

using files::upper;
using players::kPlayerFile;
using players::kRecordSize;
using players::kRosterFile;

constexpr char kTeamRecordMark = 'A';  // picks position 1 of a team's record

// A whole record of pool.vpm as the walk below sees it.
struct StoredName {
  std::int32_t number = 0;
  std::string name;
  bool team = false;
};

// The name of every whole record, in file order; fatal on a record the
// door could not have written. A torn tail is no record (the door counts
// whole records only).
std::vector<StoredName> stored_names(files::DoorFiles& files,
                                     const std::vector<std::string>& team_names) {
  std::vector<StoredName> names;
  // A missing pool.vpm counts as one without records; each caller then decides whether that is
  // fatal.
  if (!files.exists(kPlayerFile)) return names;
  const std::string bytes = files::read_whole_file(files, kPlayerFile);
  std::unordered_set<std::string> teams;
  // Team names are brought to the form record names are compared in, so "Lions" from teams.all
  // matches a record named LIONS.
  for (const std::string& team : team_names) teams.insert(upper(players::stored_form(team)));
  const std::size_t whole = bytes.size() / kRecordSize;
  for (std::size_t number = 0; number < whole; ++number) {
    const std::string_view record =
        std::string_view(bytes).substr(number * kRecordSize, kRecordSize);
    // The check comes before the fields are read, because the length byte below is used as it
    // stands: a damaged one could take in bytes beyond the name.
    if (const std::optional<std::string> damage = players::record_damage(record)) {
      files.fatal(std::string(kPlayerFile) + ": record " + std::to_string(number + 1) + " of " +
                  std::to_string(whole) + " is no record the door writes: " + *damage +
                  "; nothing was changed");
    }
    // The name is stored as a length byte followed by its characters. The cast keeps a byte above
    // 127 from turning into a negative length where char is signed.
    const auto length = static_cast<unsigned char>(record[players::RecordLayout::name]);
    std::string name(record.substr(players::RecordLayout::name + 1, length));
    // The first pick must have length 1 and be exactly "A". Either sign is enough for a team: this
    // mark, or a name found among the team names.
    const bool marked = record[players::RecordLayout::picks] == 1 &&
                        record[players::RecordLayout::picks + 1] == kTeamRecordMark;
    const bool team = marked || teams.contains(upper(name));
    // The name is moved away here, so the lookup among the teams has to be done before this line.
    names.push_back({static_cast<std::int32_t>(number), std::move(name), team});
  }
  return names;
}

// users.vpm's names as the door reads them; fatal on a damaged roster.
std::vector<std::string> roster_lines(files::DoorFiles& files) {
  std::vector<std::string> names;
  if (!files.exists(kRosterFile)) return names;
  const std::string bytes = files::read_whole_file(files, kRosterFile);
  // A damaged roster is refused before it is split into lines, so a rewrite is never based on
  // names read from it.
  if (const std::optional<std::string> damage = players::roster_damage(bytes)) {
    files.fatal(*damage + "; nothing was changed");
  }
  files::TextReader reader(bytes);
  while (!reader.at_end()) names.push_back(reader.read_line(players::kNameLength));
  return names;
}

// users.vpm replaced by these names (inside a group of changes: the
// rewrite reaches the disk whole at its commit).
void write_roster(files::DoorFiles& files, const std::vector<std::string>& names) {
  // The text is built complete and written in one call. With no names left, as when the only
  // player on the roster is taken off, the roster becomes an empty file and is not deleted.
  std::string lines;
  for (const std::string& name : names) files::append_line(lines, name);
  files::TextFile roster(files);
  roster.assign(kRosterFile);
  roster.create();
  roster.write(lines);
  roster.close();
}

}  // namespace

RosterRebuild rebuild_roster(files::DoorFiles& files, const std::vector<std::string>& team_names) {
  // The lock is held until the function returns, so no other holder of it can change either file
  // between the reads and the commit.
  files::FileLock held = files.lock_exclusive();
  RosterRebuild rebuild;
  std::unordered_set<std::string> written;
  for (StoredName& record : stored_names(files, team_names)) {
    // The order of these tests decides how a record is counted: one with an empty name counts as
    // nameless even if it carries the team mark. A second record with a name already written is
    // passed over and appears in none of the counts.
    if (record.name == "*") {
      ++rebuild.free_records;
    } else if (record.name.empty()) {
      ++rebuild.nameless_records;  // no caller's name (the door enrols none)
    } else if (record.team) {
      ++rebuild.team_records;
    } else if (written.insert(record.name).second) {
      rebuild.names.push_back(std::move(record.name));
    }
  }
  if (rebuild.names.empty()) {
    files.fatal(std::string(kPlayerFile) + " holds no player record to rebuild " + kRosterFile +
                " from; nothing was changed");
  }
  // Read even though it is about to be replaced, for the report. Lines are counted as they stand,
  // so a name that is on the roster twice adds 2 to old_names.
  const std::vector<std::string> old_roster = roster_lines(files);
  rebuild.old_names = old_roster.size();
  const std::unordered_set<std::string> on_roster(old_roster.begin(), old_roster.end());
  for (const std::string& name : rebuild.names) {
    if (!on_roster.contains(name)) rebuild.added.push_back(name);
  }
  // The set keeps a name that stood on the old roster twice from being listed twice. With an old
  // roster of CAT, ZED, ANN and records for ANN, BOB, GUEST 1 and CAT, added becomes BOB and GUEST
  // 1, and dropped becomes ZED.
  std::unordered_set<std::string> dropped;
  for (const std::string& name : old_roster) {
    if (!written.contains(name) && dropped.insert(name).second) rebuild.dropped.push_back(name);
  }
  files.begin_changes();
  write_roster(files, rebuild.names);
  // Removed inside the same group, so the backup goes only if the new roster is committed.
  if (files.exists(players::kRosterBackup)) files.remove(players::kRosterBackup);
  files.commit_changes();
  return rebuild;
}

RemovedPlayer remove_player(files::DoorFiles& files, std::string_view name,
                            const std::vector<std::string>& team_names) {
  RemovedPlayer removed;
  removed.name = std::string(players::stored_form(upper(name)));
  // Both values would match records that are no player's: "*" is the name of every free record,
  // and an empty name that of the nameless ones.
  if (removed.name.empty() || removed.name == "*") {
    files.fatal("\"" + std::string(name) + "\" is no player's name");
  }
  files::FileLock held = files.lock_exclusive();
  // Looked up under the lock and before either file is read. The caller's name is put through the
  // same upper-casing and cutting as the argument, so the two compare alike.
  for (const session::CallerInDoor& caller : session::callers_in_door(files)) {
    if (players::stored_form(upper(caller.name)) == removed.name) {
      files.fatal(removed.name + " is in the door on node " + std::to_string(caller.node) +
                  " now; take him off once he has left");
    }
  }
  // A name on this list is refused even when pool.vpm has no record for it. The loop over the
  // records below catches a team known only by its mark.
  for (const std::string& team : team_names) {
    if (upper(players::stored_form(team)) == removed.name) {
      files.fatal(removed.name + " is a team of " + week_files::kLeagueTeamsFile +
                  "; teams are not taken off");
    }
  }
  const std::vector<StoredName> records = stored_names(files, team_names);
  // The walk does not stop at the first match: every record with the name is freed, and a single
  // team record among them refuses the whole removal. Numbers are only collected here, nothing is
  // written yet.
  for (const StoredName& record : records) {
    if (record.name != removed.name) continue;
    if (record.team) {
      files.fatal(removed.name + " is a team (record " + std::to_string(record.number + 1) +
                  " of " + kPlayerFile + " holds its won-lost record); teams are not taken off");
    }
    removed.freed.push_back(record.number);
  }
  const std::vector<std::string> old_roster = roster_lines(files);
  std::vector<std::string> kept;
  kept.reserve(old_roster.size());
  for (std::size_t i = 0; i < old_roster.size(); ++i) {
    // Every line with the name goes, and lines are numbered from 1. Taking GUEST 1 off ANN, BOB,
    // GUEST 1, CAT gives lines {3} and keeps ANN, BOB, CAT in that order.
    if (old_roster[i] == removed.name) {
      removed.lines.push_back(static_cast<int>(i + 1));
    } else {
      kept.push_back(old_roster[i]);
    }
  }
  // A trace in one of the files is enough, so a player with a record but no roster line, or the
  // reverse, can still be taken off.
  if (removed.freed.empty() && removed.lines.empty()) {
    files.fatal("No player " + removed.name + " in " + kPlayerFile + " or " + kRosterFile +
                "; nothing was changed");
  }
  files.begin_changes();
  // The freed records and the new roster belong to one group, so the commit carries both.
  players::PlayerStore store(files);
  for (const std::int32_t number : removed.freed) store.write(number, players::blank_record());
  // When the name was not on the roster, users.vpm is not rewritten at all.
  if (!removed.lines.empty()) write_roster(files, kept);
  files.commit_changes();
  return removed;
}

}  // namespace pool::setup
