/*
 * Undoing works from the newest backup in the directory: it checks that the names in it may be
 * written, compares each file with the hash the change left, then writes the earlier bytes back.
 * The writes, the removal of that backup and the log note form one commit, so a second undo
 * reaches the change before. Refusals come before that commit begins, while the exclusive lock
 * keeps what was compared the same until it is written. History takes the shared lock and only
 * reads, listing the same backups from the newest down.
 */
#include "setup/run_undo.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "files/door_exit.h"
#include "files/run_backup.h"
#include "files/text_file.h"
#include "files/whole_file.h"
#include "session/commit_paths.h"
#include "session/configuration.h"
#include "setup/file_set.h"
#include "week_files/week_file_names.h"

namespace pool::setup {

namespace {

constexpr const char* kConfigFile = "pool.cnf";

// The backups of the directory, oldest first.
std::vector<int> backup_numbers(files::DoorFiles& files) {
  std::vector<int> numbers;
  for (const std::string& name : files.system().list("")) {
    // A name that gives zero or less is no backup and is passed over.
    if (const int number = files::backup_number(name); number > 0) numbers.push_back(number);
  }
  // Sorted as numbers, so 10 follows 9 however the directory lists them. The undo takes the last
  // element and the history walks back from it.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// What a change of the door writes: its own directory's files, and the
// bulletins the configuration names wherever they are. Nothing else is put
// back or removed, whatever a backup names.
bool may_restore(files::DoorFiles& files, const std::string& name) {
  // A NUL inside the name would end it early in a C file call, so the file touched would not be
  // the name checked here.
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  if (name.find('/') == std::string::npos) {
    // The lock, the journal and the commit's own files are in use by the very commit that does the
    // undo, so a backup may not name them.
    return name != "." && name != ".." && name[0] != '$' && name != files::kLockFile &&
           name != files::kJournalFile && !name.ends_with(files::kCommitSuffix);
  }
  // A name with a slash passes only if the configuration as it stands now names it; with that file
  // missing or unreadable, none does.
  if (!files.exists(kConfigFile)) return false;
  session::Configuration config;
  std::string error;
  if (!session::parse_configuration(files::read_whole_file(files, kConfigFile), &config, &error)) {
    return false;
  }
  for (const std::string& bulletin :
       {config.scores_bulletin, config.cash_bulletin, config.winners_bulletin}) {
    // The bulletin matches either as the configuration spells it or as resolve_name turns it out.
    if (!bulletin.empty() && (name == bulletin || name == files.resolve_name(bulletin))) {
      return true;
    }
  }
  return false;
}

// The sysop's words for a file changed since the change being undone.
std::string what_changed(const std::string& name) {
  if (name == "pool.vpm") return "the player records (picks, wagers or an edit since)";
  if (name == "users.vpm") return "the roster (a player enrolled or removed since)";
  if (name == kConfigFile) return "the configuration (a lock, a setting or a visit since)";
  return "written since";
}

// The file's bytes now; nothing when there is no such file.
std::optional<std::string> current_bytes(files::DoorFiles& files, const std::string& name) {
  // A missing file gives nothing and an empty file an empty string, so unchanged_since can tell
  // the two apart.
  if (!files.system().is_file(name)) return std::nullopt;
  return files::read_whole_file(files, name);
}

// No after_hash means the change left no such file, so the file is unchanged only if there is
// still none. A file gone since, or one that has appeared since, counts as changed without any
// hashing.
bool unchanged_since(files::DoorFiles& files, const files::BackedUpFile& file) {
  const std::optional<std::string> now = current_bytes(files, file.name);
  if (!now || !file.after_hash) return !now && !file.after_hash;
  return files::content_hash(*now) == *file.after_hash;
}

void put_back(files::DoorFiles& files, const files::BackedUpFile& file) {
  // The results typed for the run are not put back: the run is undone to be
  // made again, and R asks for them afresh.
  if (file.name == week_files::kResultsEntryFile) return;
  // Without earlier bytes the change itself made the file, so undoing it means removing the file,
  // if it is still there.
  if (file.before) {
    const files::RewriteResult written =
        files::rewrite_whole_file(files, file.name, *file.before, "open");
    if (!written.ok()) files.fatal("Unable to write file " + file.name);
  } else if (files.system().is_file(file.name)) {
    files.remove(file.name);
  }
}

}  // namespace

int undo_last_change(files::DoorFiles& files, bool drop_changes, const std::string& who,
                     std::ostream& out, std::ostream& err) {
  // Comes before the lock and every read here, so that the backup and the hashes are not taken
  // from a half-finished commit.
  files.finish_interrupted_commit(
      [&files] { return session::commit_paths(files, kSetupConfigFile); });
  files::FileLock held = files.lock_exclusive();
  const std::vector<int> numbers = backup_numbers(files);
  if (numbers.empty()) {
    err << "poolsetup: nothing to undo: no run has left a backup here (" << files::kRunLogFile
        << " and poolsetup history tell what ran)\n";
    return 1;
  }
  // Only the newest will do: an older backup's hashes tell of files that later changes may have
  // written over.
  const std::string backup_name = files::backup_file_name(numbers.back());
  files::RunBackup backup;
  if (const files::Status status =
          files::parse_backup(files::read_whole_file(files, backup_name), &backup);
      !status.ok()) {
    err << backup_name << ": " << status.message() << "\npoolsetup: nothing was changed\n";
    return 1;
  }
  // Every name is checked before the first write, so one bad name refuses the whole undo rather
  // than leaving it half done.
  for (const files::BackedUpFile& file : backup.files) {
    if (!may_restore(files, file.name)) {
      err << backup_name << ": names " << file.name
          << ", which no run of the door writes\npoolsetup: nothing was changed\n";
      return 1;
    }
  }
  std::vector<std::string> changed;
  for (const files::BackedUpFile& file : backup.files) {
    if (!unchanged_since(files, file)) changed.push_back(file.name);
  }
  if (!changed.empty() && !drop_changes) {
    err << "poolsetup: cannot undo " << backup.label << "\nchanged since:\n";
    for (const std::string& name : changed)
      err << "  " << name << ": " << what_changed(name) << "\n";
    err << "poolsetup undo --drop-changes puts the run's files back all the same; what changed "
           "since is then lost. Nothing was changed.\n";
    return 1;
  }
  // The backup goes in the same commit as the files it restores. Removed separately, a kill
  // between the two could leave it behind, and the next undo would take the same change again.
  files.begin_changes();
  for (const files::BackedUpFile& file : backup.files) put_back(files, file);
  files.remove(backup_name);
  files.note_change(who + "  undo of: " + backup.label, -1);
  files.commit_changes();
  out << "poolsetup: undone: " << backup.label << "\n"
      << "poolsetup: " << backup.files.size() << " files put back as they were before it";
  // Getting here with changed files means drop_changes was given.
  if (!changed.empty()) out << " (" << changed.size() << " changed since, now lost)";
  out << "\n";
  return 0;
}

int print_history(files::DoorFiles& files, std::ostream& out) {
  files::FileLock held = files.lock_shared();
  // A missing log does not end the history, as backups may still be there to list.
  if (!files.system().is_file(files::kRunLogFile)) {
    out << "No run recorded yet (" << files::kRunLogFile << " is made by the first run)\n";
  } else {
    std::string log = files::read_whole_file(files, files::kRunLogFile);
    // Drops the carriage returns of CR LF line ends, leaving plain newlines for the output stream.
    log.erase(std::remove(log.begin(), log.end(), '\r'), log.end());
    out << log;
  }
  const std::vector<int> numbers = backup_numbers(files);
  if (numbers.empty()) return 0;
  out << "\npoolsetup undo can take back, the last first:\n";
  for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
    files::RunBackup backup;
    const std::string name = files::backup_file_name(*number);
    // A backup that cannot be parsed gets a line with the reason, and the older ones are still
    // listed.
    if (const files::Status status =
            files::parse_backup(files::read_whole_file(files, name), &backup);
        status.ok()) {
      out << "  " << backup.label << "\n";
    } else {
      out << "  " << name << ": " << status.message() << "\n";
    }
  }
  return 0;
}

}  // namespace pool::setup
