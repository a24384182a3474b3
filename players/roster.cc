#include "players/roster.h"

#include "files/text_file.h"
#include "players/player_record.h"
#include "players/player_store.h"

namespace pool::players {

namespace {

std::vector<std::string> read_names(door::files::DoorFiles& files) {
  std::vector<std::string> names;
  if (!files.exists(kRosterFile)) return names;
  door::files::TextFile roster(files);
  roster.assign(kRosterFile);
  roster.open_read();
  while (!roster.at_end()) names.push_back(roster.read_line(kNameLength));
  roster.close();
  return names;
}

bool holds(const std::vector<std::string>& names, std::string_view key) {
  for (const std::string& line : names) {
    if (line == key) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> read_roster(door::files::DoorFiles& files) {
  door::files::FileLock consistent = files.lock_shared();
  return read_names(files);
}

bool add_roster_name(door::files::DoorFiles& files, std::string_view name) {
  const std::string_view key = stored_form(name);
  {
    // Most visits find the name there: a shared look first. No node is
    // changing the roster now, so a users.bak seen here is left over.
    door::files::FileLock consistent = files.lock_shared();
    if (holds(read_names(files), key)) {
      if (files.exists(kRosterBackup)) files.remove(kRosterBackup);
      return false;
    }
  }
  door::files::FileLock held = files.lock_exclusive();
  const bool had_roster = files.exists(kRosterFile);
  std::vector<std::string> names = read_names(files);
  if (holds(names, key)) {
    if (files.exists(kRosterBackup)) files.remove(kRosterBackup);
    return false;
  }
  if (files.exists(kRosterBackup)) files.remove(kRosterBackup);
  door::files::TextFile backup(files);
  backup.assign(kRosterBackup);
  backup.create();
  if (had_roster) {
    for (const std::string& line : names) backup.write_line(line);
  }
  backup.write_line(name);
  backup.close();
  // The rename replaces users.vpm in one step, so no other node ever finds
  // the roster missing or half written.
  files.rename(kRosterBackup, kRosterFile);
  return true;
}

}  // namespace pool::players
