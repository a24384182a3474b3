#include "maintenance/season_reset.h"

#include <string>

#include "files/letter_case.h"
#include "files/text_file.h"
#include "maintenance/maint_file.h"
#include "maintenance/run_log_entry.h"
#include "maintenance/team_records.h"
#include "players/player_store.h"
#include "players/roster.h"
#include "services/number_text.h"
#include "week_files/season_ledger.h"
#include "week_files/teams_file.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {

namespace {

std::string first_week_file(visit_state::Visit& visit) {
  const session::Session& session = visit.session;
  if (session.auto_magic()) return week_files::week_file_name(1);
  std::string start = session.config.season_start;
  if (start.find_first_of("/\\:") != std::string::npos) {
    visit.door.fatal_error(visit.door.config_file_name() + ": line 20: the starting week " + start +
                           " is not a week number");
  }
  // A reset leaves the week file's name in line 20 ("WEEK3"); the next
  // season's reset starts from that file, not from "WEEKWEEK3".
  std::string prefix = start.substr(0, 4);
  files::upcase(prefix);
  if (prefix == "WEEK") start.erase(0, 4);
  return week_files::week_file_name(start);
}

void delete_if_there(files::DoorFiles& files, const char* name) {
  if (files.exists(name)) files.remove(name);
}

// The ended season's ledger is kept under the first archive name not
// taken; the new season starts without one (its first run writes it).
void archive_the_ledger(files::DoorFiles& files) {
  if (!files.exists(week_files::kLedgerFile)) return;
  int number = 1;
  while (files.exists(week_files::archived_ledger_name(number))) ++number;
  files.rename(week_files::kLedgerFile, week_files::archived_ledger_name(number));
}

// Every team line of the week file, in order, as teams.vpm takes them. An
// odd last name has no home team: its empty partner is no team.
void write_new_teams(files::DoorFiles& files, const week_files::WeekFile& week) {
  files::TextFile teams(files);
  teams.assign(week_files::kTeamsFile);
  teams.create();
  for (std::size_t game = 0; game < week.games_teams.size(); ++game) {
    const week_files::Matchup& matchup = week.games_teams[game];
    teams.write_line(matchup.visitor);
    teams.write_line(week_files::kNewTeamRecord);
    if (game + 1 == week.games_teams.size() && matchup.home.empty()) break;
    teams.write_line(matchup.home);
    teams.write_line(week_files::kNewTeamRecord);
  }
  teams.close();
}

}  // namespace

// Under the lock: when the file's current week is no longer the one this
// visit read, another node has started the season (or moved it on) since;
// this visit takes the configuration as it stands instead of a second reset.
bool another_node_reset_first(visit_state::PoolState& state) {
  session::Session& session = state.session;
  session::Configuration on_disk;
  session::read_configuration(state.files, state.config_file_name, on_disk);
  if (on_disk.current_week == session.config.current_week) return false;
  on_disk.visit_stamp = session.config.visit_stamp;
  on_disk.remote_sysop = files::upper(on_disk.remote_sysop.text());
  session.config = on_disk;
  return true;
}

void season_reset(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  session::Configuration& config = session.config;
  const bool manual = !session.auto_magic();

  if (!manual) door.display("@X0ESeason Reset in progress, please wait.");
  const std::string week_name = first_week_file(visit);
  files::DoorFiles& files = door.files();
  {
    // The old season's files go, the new week's and the team records come
    // in one hold of the lock between nodes, committed whole: a reset cut
    // short leaves the old season as it was, to be reset again. The waits
    // for the sysop's Enter come after it.
    files::FileLock held = files.lock_exclusive();
    if (another_node_reset_first(visit)) return;
    files.begin_changes();
    const week_files::WeekFile week =
        week_files::read_week_file(files, week_name, week_files::kSeasonResetLoad);
    delete_if_there(files, players::kPlayerFile);
    delete_if_there(files, players::kRosterFile);
    delete_if_there(files, kOldPickListing);
    archive_the_ledger(files);
    write_maint_file(door.files(), config.cycle_days);
    for (const char* name : {week_files::kResultsFile, week_files::kSeasonLeaderFile,
                             week_files::kCashLeaderFile, week_files::kLastWeekWinnerFile}) {
      files.create_empty(name);
    }
    config.season_start = week_name;
    week_files::write_empty_bulletins(files, config.scores_bulletin, config.cash_bulletin);

    config.games_this_week = week.games;
    config.lock_time = week.lock_time;
    config.lock_text = week.lock_text;
    // The last season ended locked (its "00000000" deadline always counts
    // as passed); the first week of the new one is open, as every loaded
    // week is.
    config.lock_state = session::LockState::unlocked;
    session::write_configuration(door.files(), door.config_file_name(), config);
    write_new_teams(files, week);

    config.current_week = 0;
    session.team_loading = true;
    update_team_records(visit);
    config.current_week = services::digits_value16(config.season_start);
    session::write_configuration(door.files(), door.config_file_name(), config);
    week_files::write_weekly_header(files);
    files.note_change(season_reset_entry(visit));
    files.commit_changes();
  }

  if (manual) {
    door.display_line("@X0EReady to create the team records.");
    door.newline();
    door.press_enter();
  }
  if (manual) {
    door.display_line("@X0ADoor ready for Play.");
    door.press_enter();
  }
}

}  // namespace pool::maintenance
