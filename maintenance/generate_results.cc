#include "maintenance/generate_results.h"

#include <vector>

#include "files/letter_case.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {

std::string draw_game_result(std::int16_t visitor_wins, std::int16_t home_wins, int r) {
  if (visitor_wins > home_wins) return r > 200 ? "V" : "H";
  if (visitor_wins < home_wins) return r > 900 ? "V" : "H";
  if (r == 888) return "T";
  return r > 675 ? "V" : "H";
}

std::int16_t draw_last_game_total(RandomDraws& draws) {
  int total = 3 * draws.random(4) + 7 * draws.random(8) + 3;
  if (total < 7) total = 7;
  return static_cast<std::int16_t>(total);
}

std::int16_t draw_last_game_home_score(std::int16_t total, RandomDraws& draws) {
  int home = total - 3 * draws.random(3);
  if (total > 30) home = total - 7 * draws.random(2);
  if (total > 40) home = total - 6 * draws.random(3);
  if (total > 50) home = total - 3 * draws.random(8);
  if (total > 60) home = total - 7 * draws.random(4);
  if (home > total) home = total;
  if (home < 10) home = total;
  return static_cast<std::int16_t>(home);
}

void generate_results(PoolState& state, RunProgress& progress, players::RecordIndex& index,
                      WeekRunValues& values, RandomDraws& draws) {
  door::files::DoorFiles& files = state.files;
  values.week_high = 0;
  progress.show_line("@X0DFinding last week's winning Teams");

  std::vector<std::int16_t> team_wins;
  for (const week_files::GameTeams& game : week_files::read_teams_of_week(files)) {
    for (const std::string* team : {&game.visitor, &game.home}) {
      std::string lookup_name = *team;
      door::upcase(lookup_name);
      team_wins.push_back(index.find_or_enrol(state, lookup_name).team_wins());
    }
  }
  week_files::write_odds(files, team_wins);

  std::vector<std::string> results;
  for (const week_files::GameOdds& odds : week_files::read_odds(files)) {
    results.push_back(draw_game_result(odds.visitor_wins, odds.home_wins, draws.random(1000) + 1));
  }
  files.remove(week_files::kOddsFile);

  values.last_game_total = draw_last_game_total(draws);
  values.last_game_home_score = draw_last_game_home_score(values.last_game_total, draws);
  week_files::write_results_entry(files, results, values.last_game_total);
}

}  // namespace pool::maintenance
