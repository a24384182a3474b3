/*
 * Moves the configuration on by one week, either to the games of the next week file or to the
 * season-over state. Both functions change the session's configuration in memory and then write it
 * whole. load_next_week goes on to write teams.vpm, taking each team's record from the player
 * index, while mark_season_over needs no week file.
 */
#include "maintenance/load_next_week.h"

#include <string>

#include "files/letter_case.h"
#include "week_files/teams_file.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {

void load_next_week(PoolState& state, RunProgress& progress, players::RecordIndex& index) {
  door::files::DoorFiles& files = state.files;
  auto& session = state.session;
  auto& config = session.config;
  config.current_week = static_cast<std::int16_t>(config.current_week + 1);
  // The file name comes from the week number just raised, so the increment has to stand before
  // this read.
  const week_files::WeekFile week = week_files::read_week_file(
      files, week_files::week_file_name(config.current_week), week_files::kNextWeekLoad);
  config.games_this_week = week.games;
  config.lock_time = week.lock_time;
  config.lock_text = week.lock_text;
  config.lock_state = "UNLOCKED";
  write_configuration(files, state.config_file_name, config);

  week_files::TeamsOfWeek teams;
  auto with_record = [&](const std::string& name) {
    // The lookup uses a copy in capitals; the spelling of the week file goes to teams.vpm
    // unchanged.
    std::string lookup_name = name;
    door::upcase(lookup_name);
    // A team that has no record yet is enrolled here, so loading a week can add records.
    players::PlayerRecord& team = index.find_or_enrol(state, lookup_name);
    progress.show("@X0B.");
    return week_files::format_team_record(team.team_wins(), team.team_losses(), team.team_ties());
  };
  for (const week_files::Matchup& game : week.games_teams) {
    week_files::GameTeams line;
    line.visitor = game.visitor;
    line.visitor_record = with_record(game.visitor);
    line.home = game.home;
    line.home_record = with_record(game.home);
    teams.push_back(std::move(line));
  }
  week_files::write_teams_of_week(files, teams);
}

void mark_season_over(PoolState& state) {
  auto& config = state.session.config;
  config.current_week = static_cast<std::int16_t>(config.current_week + 1);
  config.games_this_week = 0;
  config.lock_time = kSeasonOverLockTime;
  config.lock_text = kSeasonOverText;
  config.lock_state = "UNLOCKED";
  write_configuration(state.files, state.config_file_name, config);
}

}  // namespace pool::maintenance
