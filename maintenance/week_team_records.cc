#include "maintenance/week_team_records.h"

#include <string>
#include <vector>

#include "maintenance/door_run_progress.h"
#include "visit_state/player_file.h"
#include "week_files/result_sentences.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"
#include "week_files/week_games.h"

namespace pool::maintenance {
namespace {

// The team's record after the game.
void count_game(players::PlayerRecord& team, const week_files::GameResult& game, bool visitor) {
  switch (week_files::team_outcome(game, visitor)) {
    case week_files::TeamOutcome::win:
      ++team.team_wins();
      break;
    case week_files::TeamOutcome::loss:
      ++team.team_losses();
      break;
    case week_files::TeamOutcome::tie:
      ++team.team_ties();
      break;
    case week_files::TeamOutcome::none:
      break;
  }
  team.picks[0] = "A";
}

}  // namespace

void add_week_to_team_records(visit_state::Visit& visit, visit_state::RecordIndex& index) {
  DoorRunProgress progress(visit.door);
  add_week_to_team_records(visit, progress, index);
}

void add_week_to_team_records(visit_state::PoolState& state, RunProgress& progress,
                              visit_state::RecordIndex& index) {
  files::DoorFiles& files = state.files;
  auto& session = state.session;
  const bool week_zero = session.config.current_week == 0;
  const week_files::TeamsOfWeek teams = week_files::read_teams_of_week(files);
  const week_files::WeekResults results =
      week_files::read_results(files, week_files::kResultsFile, static_cast<int>(teams.size()));

  const std::vector<week_files::GameResult> games =
      week_files::games_of_week(teams, results, week_zero);
  for (const week_files::GameResult& game : games) {
    if (!week_zero) progress.show(".");
    visit_state::PlayerHandle away = index.find_or_enrol(state, game.visitor, state.prompts);
    count_game(away.record, game, true);
    index.save(state, away);

    progress.show(".");
    visit_state::PlayerHandle host = index.find_or_enrol(state, game.home, state.prompts);
    count_game(host.record, game, false);
    index.save(state, host);
  }
  week_files::write_result_sentences(files, games);
  week_files::write_last_game_points(files, session.config.current_week, results.total_text);
}

}  // namespace pool::maintenance
