#include "maintenance/team_records.h"

#include <string>
#include <vector>

#include "door/services/text_ops.h"
#include "players/player_file.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {

namespace {

enum class Side { visitor, home };

// Adds the game's result to one team's record and saves it.
void count_result(Visit& visit, const std::string& name, Side side, char result) {
  if (name.empty()) return;
  std::string lookup = name;
  door::upcase(lookup);
  visit.session.lookup_name = lookup;
  players::find_or_enrol_player(visit);
  players::PlayerRecord& team = visit.current;
  const char won = side == Side::visitor ? 'V' : 'H';
  const char lost = side == Side::visitor ? 'H' : 'V';
  if (result == won) ++team.team_wins();
  if (result == lost) ++team.team_losses();
  if (result == 'T') ++team.team_ties();
  team.picks[0] = "A";
  players::save_player(visit);
}

}  // namespace

void update_team_records(Visit& visit) {
  door::DoorServices& door = visit.door;
  const std::int16_t week = visit.session.config.current_week;
  const week_files::TeamsOfWeek teams = week_files::read_teams_of_week(door);
  const week_files::WeekResults results =
      week_files::read_results(door, week_files::kResultsFile, static_cast<int>(teams.size()));

  std::vector<week_files::GameResult> sentences;
  for (std::size_t game = 0; game < teams.size(); ++game) {
    // Week 0 (the season reset) has no results: "0" matches none.
    const std::string letter = week == 0 ? "0" : results.results[game];
    const char result = letter.empty() ? ' ' : letter[0];
    if (week != 0) door.display(".");
    count_result(visit, teams[game].visitor, Side::visitor, result);
    door.display(".");
    count_result(visit, teams[game].home, Side::home, result);
    sentences.push_back({letter, teams[game].visitor, teams[game].home});
  }
  week_files::write_result_sentences(door, sentences);
  week_files::write_last_game_points(door, week, results.total_text);
}

}  // namespace pool::maintenance
