#include "maintenance/result_entry.h"

#include <utility>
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

// The figure typed at the prompt (up to two characters, digits only) and
// whether any digit was typed at all.
struct Figure {
  std::int16_t value = 0;
  bool given = false;
};

Figure read_figure(services::DoorServices& door, std::string_view prompt) {
  door.display(prompt);
  const std::string typed = door.edit_field(kFigureChars, true, false);
  return {services::digits_value16(typed), typed.find_first_of("0123456789") != std::string::npos};
}

// The letter the last game's two figures make: the home team against the
// rest of the total.
char letter_of_scores(std::int16_t total, std::int16_t home) {
  const int visitor = total - home;
  if (home > visitor) return 'H';
  if (home < visitor) return 'V';
  return 'T';
}

// One game's answer, asked again while it is not acceptable and the visit
// goes on.
std::string ask_result(services::DoorServices& door, const week_files::GameTeams& game) {
  std::string answer;
  do {
    door.display("$RED$" + cut(game.visitor) + " at " + cut(game.home) + " ");
    answer = door.input_line();
    if (!check_result_answer(door, answer)) answer = "N";
  } while (answer == "N" && !door.session_over());
  return answer;
}

// Both figures, again after a refusal while the home score is above the
// total (the total may be what was mistyped) and the visit goes on.
std::pair<Figure, Figure> ask_figures(services::DoorServices& door) {
  Figure total;
  Figure home;
  bool refused = false;
  do {
    if (refused) {
      door.newline();
      door.display_line(kHomeAboveTotal);
    }
    door.newline();
    total = read_figure(door, "$BLUE$Total number of points for the last game listed? ");
    door.newline();
    home = read_figure(door, "@X0DHow many points did the Home Team Score? ");
    refused = home.value > total.value;
  } while (refused && !door.session_over());
  return {total, home};
}

}  // namespace

bool check_result_answer(services::DoorServices& door, const std::string& answer) {
  if (answer == "H" || answer == "V" || answer == "T") return true;
  door.display_line("@X0ENot acceptable, enter H V or T.");
  return false;
}

void enter_results(visit_state::Visit& visit, WeekRunValues& values) {
  services::DoorServices& door = visit.door;
  visit_state::clear_if_ansi(door, visit.session);
  door.display("$YELLOW$Enter V for Visitor, H for Home or T for Tie. ");
  door.newline();
  door.newline();
  door.display("$MAGENTA$   Visitor   -   Home ");
  door.newline();
  door.newline();

  const week_files::TeamsOfWeek teams = week_files::read_teams_of_week(door.files());
  std::vector<std::string> answers;
  answers.reserve(teams.size());
  for (const week_files::GameTeams& game : teams) answers.push_back(ask_result(door, game));
  // The last game's letter must agree with its two figures when both are
  // typed: after a refusal the letter and both figures are asked again,
  // either side being as likely the mistyped one.
  for (;;) {
    const auto [total, home] = ask_figures(door);
    values.last_game_total = total.value;
    values.last_game_home_score = home.value;
    if (teams.empty() || !total.given || !home.given || door.session_over()) break;
    const std::string made(1, letter_of_scores(total.value, home.value));
    if (answers.back() == made) break;
    door.newline();
    door.display_line("@X0ENot acceptable, the last game is entered as " + answers.back() +
                      " but its scores (" + services::int_text(home.value) + " of " +
                      services::int_text(total.value) + " for the home team) make it " + made +
                      ".");
    door.newline();
    answers.back() = ask_result(door, teams.back());
    if (door.session_over()) break;
  }
  week_files::write_results_entry(door.files(), answers, values.last_game_total);

  // The echo reads back what was written.
  const week_files::WeekResults written = week_files::read_results(
      door.files(), week_files::kResultsEntryFile, static_cast<int>(teams.size()));
  visit_state::clear_if_ansi(door, visit.session);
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
  door.display_line(
      "@X09Total points for the last game was @X0E" + services::int_text(values.last_game_total) +
      "@X09 and the home team scored@X0E " + services::int_text(values.last_game_home_score) + ".");
}

std::string confirm_results(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  door.newline();
  door.display_line("@X0CRecheck your entrys. Last chance!!! ");
  door.newline();
  door.display("@X0EAre you @X0CSURE @X0Ethese are correct? Enter=N ");
  return door.input_line();
}

}  // namespace pool::maintenance
