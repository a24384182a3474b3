/*
 * Decides whether a weekly run may begin, before it scores anyone. The game count, the teams file
 * and the free disk space are hard conditions that end in files.fatal. Disagreements between the
 * roster and the player file are softer: they are logged, shown to a sysop running the week by
 * hand, and the run goes on. The space estimate and its wording are functions of their own.
 */
#include "maintenance/run_start_checks.h"

#include <algorithm>

#include "files/door_files.h"
#include "files/text_file.h"
#include "players/player_file_check.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "week_files/league_teams.h"
#include "week_files/teams_file.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {

namespace {

// A file that does not exist counts as 0 bytes, so the space estimate can still be made without
// it.
std::int64_t file_size(files::DoorFiles& files, const char* name) {
  if (!files.exists(name)) return 0;
  return files::whole_file_size(files, name);
}

// Names that are teams' (their records are never on the roster).
std::vector<std::string> team_names(files::DoorFiles& files) {
  // Either file may be absent and simply adds nothing; a team named in both is listed twice.
  std::vector<std::string> names;
  if (files.exists(week_files::kLeagueTeamsFile)) names = week_files::read_league_teams(files);
  if (files.exists(week_files::kTeamsFile)) {
    for (const week_files::GameTeams& game : week_files::read_teams_of_week(files)) {
      names.push_back(game.visitor);
      names.push_back(game.home);
    }
  }
  return names;
}

// For the sysop: on the console and in the log always, on the screen when
// the caller is the sysop running the week by hand.
void tell_sysop(visit_state::PoolState& state, RunProgress& progress, const std::string& report) {
  state.files.log_error(report);
  if (state.session.sysop_rights && !state.session.auto_magic()) {
    progress.show_line("@X0C" + report);
  }
}

}  // namespace

std::int64_t run_space_needed(std::int64_t pool_bytes, std::size_t players) {
  // The floor holds for a small pool: with 0 bytes and 0 players the answer is kDiskFloorBytes.
  // The player count is widened first so that the product is computed in 64 bits.
  return std::max(std::int64_t{files::kDiskFloorBytes},
                  pool_bytes + static_cast<std::int64_t>(players) * kRunBytesPerPlayer);
}

RunSpace run_space(files::DoorFiles& files) {
  RunSpace space;
  space.needed =
      run_space_needed(file_size(files, players::kPlayerFile), players::roster_size(files));
  space.free = files.free_bytes();
  return space;
}

// A negative free figure means the space could not be found out, so words stand in for the number.
std::string describe_run_space(const RunSpace& space) {
  return "the weekly run needs about " + std::to_string(space.needed) + " bytes free, " +
         (space.free < 0 ? std::string("and the free space cannot be had")
                         : std::to_string(space.free) + " are free");
}

void check_teams_of_week(visit_state::PoolState& state) {
  files::DoorFiles& files = state.files;
  const int games = state.session.config.games_this_week;
  // The count is checked before it is used to judge the teams file: 1 and kGames pass, 0 and
  // kGames + 1 do not.
  if (games < 1 || games > players::kGames) {
    files.fatal(state.config_file_name + ": line 18 holds " + std::to_string(games) +
                " games; a week has 1 to " + std::to_string(players::kGames));
  }
  const std::string bytes = files::read_whole_file(files, week_files::kTeamsFile);
  if (auto damage = week_files::teams_file_damage(bytes, games)) files.fatal(*damage);
}

void check_run_can_start(visit_state::PoolState& state, RunProgress& progress) {
  files::DoorFiles& files = state.files;
  // This comes first because team_names below reads the same teams file, which has by then been
  // checked against the week's game count.
  check_teams_of_week(state);
  const players::PlayerFileCheck check =
      players::check_player_files(files, team_names(files), {}, /*figures=*/true);
  // Space is settled before the findings on players are reported, so a run refused here tells the
  // sysop nothing of them.
  if (const RunSpace space = run_space(files); !space.enough()) {
    files.fatal("Not enough free disk space: " + describe_run_space(space));
  }
  for (const std::string& name : check.missing) {
    // The caller's own name: the season reset's team loading put it on the
    // roster, and the visit enrols it in any case.
    if (name == players::stored_form(state.session.own_name)) continue;
    tell_sysop(state, progress,
               std::string(players::kRosterFile) + " names " + name + ", who has no record in " +
                   players::kPlayerFile + ": enrolled as a new player");
  }
  // One report covers all these records, worded by their number: "1 player record is not on", "2
  // player records are not on".
  if (!check.off_roster.empty()) {
    tell_sysop(state, progress,
               std::to_string(check.off_roster.size()) + " player record" +
                   (check.off_roster.size() == 1 ? " is" : "s are") + " not on " +
                   players::kRosterFile +
                   " and not scored: " + players::listed_names(check.off_roster));
  }
  // Such figures do not stop the run; the records are scored unchanged, and the report names them
  // so the sysop can look at them.
  if (!check.unwritten.empty()) {
    const bool one = check.unwritten.size() == 1;
    tell_sysop(state, progress,
               std::string(players::kPlayerFile) + ": " + std::to_string(check.unwritten.size()) +
                   " player record" + (one ? " holds" : "s hold") +
                   " figures the door never writes, scored as " +
                   (one ? "it stands" : "they stand") + ": " +
                   players::listed_names(check.unwritten));
  }
}

}  // namespace pool::maintenance
