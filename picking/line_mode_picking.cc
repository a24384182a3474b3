#include "picking/line_mode_picking.h"

#include <optional>
#include <string>

#include "files/text_file.h"
#include "picking/kept_picks.h"
#include "picking/pick_sentence.h"
#include "picking/work_file_names.h"
#include "services/number_text.h"
#include "visit_state/visit.h"
#include "week_files/week_file_store.h"
#include "week_picks/lock_deadline.h"

namespace pool::picking {

namespace {

constexpr std::size_t kNameChars = 14;

bool refused(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const session::Configuration& config = visit.session.config;
  if (config.lock_time == "00000000") {
    visit_state::clear_if_ansi(door, visit.session);
    door.display_line("$YELLOW$The season is over! Here are the final results...");
    door.newline();
    door.display_file(config.scores_bulletin);
    door.press_enter();
    return true;
  }
  if (config.lock_state.is(session::LockState::locked)) {
    door.newline();
    door.display_line("$RED$Sorry, picking is disabled while the games are in progress.");
    door.newline();
    door.display_line("$GREEN$The door will be available for next week after the final Game.");
    door.newline();
    door.newline();
    door.press_enter();
    return true;
  }
  return false;
}

// The caller's pick for one game: "V", "H" or "T"; nothing for Q or when
// the caller is gone.
std::optional<std::string> ask_game(services::DoorServices& door, const std::string& visitor,
                                    const std::string& home) {
  for (;;) {
    door.display("$YELLOW$(1) " + visitor + "  at  (2) " + home + "   Your pick? > ");
    const std::string answer = door.input_line();
    if (door.session_over()) return std::nullopt;
    if (answer == "Q") return std::nullopt;
    if (answer == "1") return "V";
    if (answer == "2") return "H";
    if (answer == "3") return "T";
  }
}

std::int16_t ask_tie_breaker(services::DoorServices& door) {
  return services::digits_value16(door.edit_field(2, true, false));
}

void show_back(visit_state::Visit& visit, const std::string& select_name) {
  services::DoorServices& door = visit.door;
  const players::PlayerRecord& record = visit.caller.record;
  door.newline();
  door.display_file(select_name);
  door.newline();
  door.display_line("$GREEN$Total Points for last game is > " +
                    services::int_text(record.total_guess));
  door.display_line("$WHITE$The Home Team's score will be > " +
                    services::int_text(record.home_guess));
  door.newline();
  door.display_line("$RED$You can change your picks anytime before the Deadline!");
}

// picks: the work file's lines to games A, B, ... (one character each);
// games after the last line get empty picks.
void read_back(visit_state::Visit& visit, const std::string& picks_name) {
  files::TextFile picks(visit.door.files());
  picks.assign(picks_name);
  picks.open_read();
  while (!picks.at_end()) {
    for (std::string& pick : visit.caller.record.picks) pick = picks.read_line(1);
  }
  picks.close();
}

}  // namespace

void run_line_mode_picking(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  week_picks::check_lock_deadline(visit);
  if (refused(visit)) return;

  const std::string picks_name = picks_work_file(door.node());
  const std::string select_name = select_work_file(door.node());
  const week_files::TeamsOfWeek teams = week_files::read_teams_of_week(door.files());
  files::TextFile sentences(door.files());
  sentences.assign(select_name);
  sentences.create();
  files::TextFile picks(door.files());
  picks.assign(picks_name);
  picks.create();

  visit_state::clear_if_ansi(door, visit.session);
  door.display_line("$BLUE$Enter 1 for Visitor, 2 for Home, 3 for Tie game or Q to Quit");
  door.newline();
  for (const week_files::GameTeams& game : teams) {
    const std::string visitor = game.visitor.substr(0, kNameChars);
    const std::string home = game.home.substr(0, kNameChars);
    const std::optional<std::string> pick = ask_game(door, visitor, home);
    if (!pick) {
      sentences.close();
      picks.close();
      return;
    }
    picks.write_line(*pick);
    sentences.write_line(*pick_sentence(*pick, visitor, home));
  }

  door.newline();
  door.newline();
  door.display("$GREEN$Enter @X0CTotal Points@X0A scored in the last game listed. > ");
  const std::int16_t total_guess = ask_tie_breaker(door);
  door.newline();
  door.display("$WHITE$How many points will the @X0CHome Team @X0Fscore? ");
  const std::int16_t home_guess = ask_tie_breaker(door);
  // A caller who is gone before the end keeps the picks of before.
  if (door.session_over()) {
    sentences.close();
    picks.close();
    return;
  }
  players::PlayerRecord& record = visit.caller.record;
  record.total_guess = total_guess;
  record.home_guess = home_guess;

  visit_state::clear_if_ansi(door, visit.session);
  door.display_line("$YELLOW$Here are your picks for this week.");
  sentences.close();
  picks.close();
  show_back(visit, select_name);
  read_back(visit, picks_name);
  record.played = "Y";
  door.newline();
  door.press_enter();
  KeptPicks(visit).finish();
}

}  // namespace pool::picking
