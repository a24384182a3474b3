/*
 * Runs the two roster subcommands: each checks its argument count, makes the door's directory the
 * current one, has the file layer finish a commit that an earlier run left half done, then hands
 * over to the repair functions and prints what they return. Entering the directory has to come
 * first, because the file names used from there on are relative to it. A refusal in the file layer
 * arrives here as a DoorExit exception, which both commands turn into the refused exit code
 * without printing more.
 */
#include "setup/roster_commands.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "files/clock.h"
#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/environment_settings.h"
#include "players/player_file_check.h"
#include "session/commit_paths.h"
#include "setup/file_set.h"
#include "setup/roster_repair.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::setup {

namespace {

// The door's directory entered, its files with their reports on err.
struct RosterDirectory {
  explicit RosterDirectory(std::ostream& err)
      : reports(err, files::posix_file_system(), clock, "poolsetup"),
        files(files::posix_file_system(), clock, reports,
              {files::retry_count_setting(), files::delays_setting()}) {}
  // The order of these members matters: they are constructed from top to bottom, and reports is
  // given clock while files is given both, so files has to stay last.
  files::SystemClock clock;
  files::ConsoleFileReports reports;
  files::DoorFiles files;
};

bool enter(SetupConsole& console, const std::string& dir) {
  std::error_code error;
  std::filesystem::current_path(dir, error);
  if (error) {
    console.err << "poolsetup: cannot enter " << dir << ": " << error.message() << "\n";
    return false;
  }
  return true;
}

// teams.all's names: their records are never a player's.
std::vector<std::string> league_teams(files::DoorFiles& files) {
  // Without teams.all the list is empty, and a team is then known only by the mark in its own
  // record.
  if (!files.exists(week_files::kLeagueTeamsFile)) return {};
  return week_files::read_league_teams(files);
}

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int command_roster(const std::vector<std::string>& args, SetupConsole& console) {
  if (args.size() != 1) {
    console.err << "poolsetup: roster takes the door's directory\n";
    return kExitUsage;
  }
  const std::string& dir = args[0];
  if (!enter(console, dir)) return kExitRefused;
  RosterDirectory directory(console.err);
  RosterRebuild rebuild;
  try {
    // This comes before the first read, since a commit cut short could leave pool.vpm and
    // users.vpm out of step with each other. The league_teams call below is inside the try too, so
    // a DoorExit while teams.all is read ends the same way.
    directory.files.finish_interrupted_commit(
        [&directory] { return session::commit_paths(directory.files, kSetupConfigFile); });
    rebuild = rebuild_roster(directory.files, league_teams(directory.files));
  } catch (const files::DoorExit&) {
    return kExitRefused;
  }
  // Builds a phrase such as "1 team record and 0 free records"; the part about nameless records
  // goes in the middle and only when there are some.
  std::string left_out = counted(rebuild.team_records, "team record", "team records");
  if (rebuild.nameless_records > 0) {
    left_out += ", " + counted(rebuild.nameless_records, "record", "records") + " without a name";
  }
  left_out += " and " + counted(rebuild.free_records, "free record", "free records");
  console.out << "poolsetup: " << dir << ": users.vpm written with "
              << counted(rebuild.names.size(), "name", "names")
              << " from pool.vpm's player records, in record order (" << left_out << " left out)\n";
  console.out << "  it held " << counted(rebuild.old_names, "name", "names") << " before";
  if (!rebuild.added.empty()) {
    console.out << "; " << rebuild.added.size()
                << " written that were not on it: " << players::listed_names(rebuild.added);
  }
  console.out << "\n";
  if (!rebuild.dropped.empty()) {
    console.out << "  left out, having no record: " << players::listed_names(rebuild.dropped)
                << "\n";
  }
  return kExitDone;
}

int command_remove(const std::vector<std::string>& args, SetupConsole& console) {
  if (args.size() != 2) {
    console.err << "poolsetup: remove takes the door's directory and the player's name\n";
    return kExitUsage;
  }
  const std::string& dir = args[0];
  if (!enter(console, dir)) return kExitRefused;
  RosterDirectory directory(console.err);
  RemovedPlayer removed;
  try {
    directory.files.finish_interrupted_commit(
        [&directory] { return session::commit_paths(directory.files, kSetupConfigFile); });
    removed = remove_player(directory.files, args[1], league_teams(directory.files));
  } catch (const files::DoorExit&) {
    return kExitRefused;
  }
  console.out << "poolsetup: " << dir << ": " << removed.name << " taken off:";
  for (const std::int32_t number : removed.freed) {
    // Record numbers count from 0 in the code and from 1 in messages, so number 2 is printed as
    // record 3.
    console.out << " record " << number + 1 << " of pool.vpm freed (the next new player takes it);";
  }
  // At most one of the two "nothing there" phrases is printed, because remove_player is fatal when
  // neither file holds the name.
  if (removed.freed.empty()) console.out << " no record in pool.vpm;";
  for (const int line : removed.lines) console.out << " line " << line << " of users.vpm";
  console.out << (removed.lines.empty() ? " not on users.vpm" : " removed") << "\n";
  return kExitDone;
}

}  // namespace pool::setup
