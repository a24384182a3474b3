#include "maintenance/result_entry.h"

#include <vector>

#include "services/number_text.h"
#include "visit_state/visit.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::maintenance {
namespace {

constexpr std::size_t kTeamChars = 14;
constexpr std::size_t kFigureChars = 2;
constexpr const char* kHomeAboveTotal =
    "@X0ENot acceptable, the home team can not score more than the total.";

std::string cut(const std::string& name) { return name.substr(0, kTeamChars); }

// The figure typed at the prompt: up to two characters, digits only.
std::int16_t read_figure(door::DoorServices& door, std::string_view prompt) {
  door.display(prompt);
  return door::digits_value16(door.edit_field(kFigureChars, true, false));
}

}  // namespace

bool check_result_answer(door::DoorServices& door, const std::string& answer) {
  if (answer == "H" || answer == "V" || answer == "T") return true;
  door.display_line("@X0ENot acceptable, enter H V or T.");
  return false;
}

void enter_results(Visit& visit, WeekRunValues& values) {
  door::DoorServices& door = visit.door;
  door::session::clear_if_ansi(door, visit.session);
  door.display("$YELLOW$Enter V for Visitor, H for Home or T for Tie. ");
  door.newline();
  door.newline();
  door.display("$MAGENTA$   Visitor   -   Home ");
  door.newline();
  door.newline();

  const week_files::TeamsOfWeek teams = week_files::read_teams_of_week(door.files());
  std::vector<std::string> answers;
  for (const week_files::GameTeams& game : teams) {
    std::string answer;
    do {
      door.display("$RED$" + cut(game.visitor) + " at " + cut(game.home) + " ");
      answer = door.input_line();
      if (!check_result_answer(door, answer)) answer = "N";
    } while (answer == "N" && !door.session_over());
    answers.push_back(answer);
  }
  // Both figures again while the home score is above the total (the total
  // may be what was mistyped).
  bool refused = false;
  do {
    if (refused) {
      door.newline();
      door.display_line(kHomeAboveTotal);
    }
    door.newline();
    values.last_game_total =
        read_figure(door, "$BLUE$Total number of points for the last game listed? ");
    door.newline();
    values.last_game_home_score =
        read_figure(door, "@X0DHow many points did the Home Team Score? ");
    refused = values.last_game_home_score > values.last_game_total;
  } while (refused && !door.session_over());
  week_files::write_results_entry(door.files(), answers, values.last_game_total);

  // The echo reads back what was written.
  const week_files::WeekResults written = week_files::read_results(
      door.files(), week_files::kResultsEntryFile, static_cast<int>(teams.size()));
  door::session::clear_if_ansi(door, visit.session);
  door.newline();
  door.display_line("@X0DOk, here is what you entered...");
  door.newline();
  for (std::size_t k = 0; k < teams.size(); ++k) {
    const std::string visitor = cut(teams[k].visitor);
    const std::string home = cut(teams[k].home);
    const std::string& result = k < written.results.size() ? written.results[k] : "";
    if (result == "V") {
      door.display_line("@X0A" + visitor + "@X0E  Defeated @X09 " + home);
    } else if (result == "H") {
      door.display_line("@X09" + home + "@X0E  Defeated @X0A " + visitor);
    } else if (result == "T") {
      door.display_line("@X0A" + visitor + "@X0E  and@X09  " + home + " @X0F Tied!");
    }
  }
  values.last_game_total = static_cast<std::int16_t>(written.total.value_or(0));
  door.newline();
  door.display_line("@X09Total points for the last game was @X0E" +
                    door::int_text(values.last_game_total) + "@X09 and the home team scored@X0E " +
                    door::int_text(values.last_game_home_score) + ".");
}

std::string confirm_results(Visit& visit) {
  door::DoorServices& door = visit.door;
  door.newline();
  door.display_line("@X0CRecheck your entrys. Last chance!!! ");
  door.newline();
  door.display("@X0EAre you @X0CSURE @X0Ethese are correct? Enter=N ");
  return door.input_line();
}

}  // namespace pool::maintenance
