#include "maintenance/week_team_records.h"

#include <string>
#include <vector>

#include "files/letter_case.h"
#include "maintenance/door_run_progress.h"
#include "visit_state/player_file.h"
#include "week_files/result_sentences.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {
namespace {

enum class Side { visitor, home };

// The team's record after the game: the side named by the letter wins.
void count_game(players::PlayerRecord& team, Side side, const std::string& letter) {
  const std::string own = side == Side::visitor ? "V" : "H";
  const std::string other = side == Side::visitor ? "H" : "V";
  if (letter == own) ++team.team_wins();
  if (letter == other) ++team.team_losses();
  if (letter == "T") ++team.team_ties();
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

  std::vector<week_files::GameResult> sentences;
  for (std::size_t game = 0; game < teams.size(); ++game) {
    const std::string letter =
        week_zero ? "0" : (game < results.results.size() ? results.results[game] : "");
    std::string visitor = teams[game].visitor;
    std::string home = teams[game].home;
    files::upcase(visitor);
    files::upcase(home);

    if (!week_zero) progress.show(".");
    visit_state::PlayerHandle away = index.find_or_enrol(state, visitor, state.prompts);
    count_game(away.record, Side::visitor, letter);
    index.save(state, away);

    progress.show(".");
    visit_state::PlayerHandle host = index.find_or_enrol(state, home, state.prompts);
    count_game(host.record, Side::home, letter);
    sentences.push_back({letter, visitor, home});
    index.save(state, host);
  }
  week_files::write_result_sentences(files, sentences);
  week_files::write_last_game_points(files, session.config.current_week, results.total_text);
}

}  // namespace pool::maintenance
