#include "picking/next_week_picks.h"

#include <numeric>
#include <string_view>

#include "files/text_file.h"
#include "picking/house_limit.h"
#include "picking/kept_picks.h"
#include "picking/work_file_names.h"
#include "services/number_text.h"
#include "session/session.h"
#include "visit_state/visit.h"
#include "week_files/week_file.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::picking {
namespace {

using services::long_text;
using week_files::Matchup;

// The line of an already made pick; nothing for no pick.
std::string pick_sentence(const Matchup& game, std::string_view pick, std::int32_t wager) {
  const std::string wagered = " @X0E and you wagered @X0F$" + long_text(wager);
  if (pick == "V") return "@X0A" + game.visitor + "@X0E  will defeat  @X09" + game.home + wagered;
  if (pick == "H") return "@X09" + game.home + "@X0E  will defeat  @X0A" + game.visitor + wagered;
  if (pick == "T") {
    return "@X09" + game.visitor + "@X0E  and  @X0A" + game.home +
           " @X0E  will tie,  and you wagered @X0F$" + long_text(wager);
  }
  return "";
}

// Shows the picks already made (through the work file, from the record) and
// asks whether to change them.
bool wants_to_change(visit_state::Visit& visit, const std::vector<Matchup>& games,
                     const std::string& work) {
  services::DoorServices& door = visit.door;
  players::PlayerRecord& me = visit.caller.record;
  files::TextFile file(door.files());
  file.assign(work);
  file.create();
  for (int k = 0; k < players::kGames; ++k) {
    file.write_line(me.next_picks[static_cast<std::size_t>(k)]);
    file.write_line(long_text(me.next_wagers[static_cast<std::size_t>(k)]));
  }
  file.close();
  file.open_read();
  visit_state::clear_if_ansi(door, visit.session);
  door.newline();
  door.display_line("@X0EYou have already picked next weeks games.");
  door.newline();
  for (const Matchup& game : games) {
    const std::string pick = file.read_line(1);
    const std::int32_t wager = file.read_number();
    if (std::string line = pick_sentence(game, pick, wager); !line.empty()) door.display_line(line);
  }
  file.close();
  door.files().remove(work);
  door.newline();
  door.display_line("@X0ELast game Total Points is @X0C" + services::int_text(me.next_total_guess) +
                    "@X0E, and the Home Team will score @X0C" +
                    services::int_text(me.next_home_guess) + "@X0E.");
  door.newline();
  door.display("@X0ADo you want to change these picks? (Y/N) > ");
  return door.input_line() == "Y";
}

// The pick for one game: H, V or T; Enter is H; a wrong answer is asked once
// more and then taken as H. Empty for Q, or when the caller is gone.
std::string ask_pick(services::DoorServices& door, const Matchup& game) {
  const std::string question = "@X0A(V) " + game.visitor + "@X0E at@X09 (H) " + game.home;
  door.display(question + "@X0E (Enter=H) > ");
  std::string answer = door.input_line();
  if (answer == "Q" || door.session_over()) return "";
  if (answer.empty()) return "H";
  if (answer == "H" || answer == "V" || answer == "T") return answer;
  door.display_line("@X0CError, enter H V T or Q to Quit.");
  door.display(question);
  door.display("@X0E > ");
  answer = door.input_line();
  if (answer == "Q" || door.session_over()) return "";
  if (answer == "H" || answer == "V" || answer == "T") return answer;
  return "H";
}

std::int32_t ask_amount(services::DoorServices& door, std::string_view prompt) {
  door.display(prompt);
  return services::digits_value(door.edit_field(3, true, false));
}

// A tie-breaker figure on a line of its own: 1 to 99, anything else 0.
std::int16_t ask_figure(services::DoorServices& door, std::string_view prompt) {
  door.newline();
  const std::int32_t value = ask_amount(door, prompt);
  return value > 99 || value <= 0 ? std::int16_t{0} : static_cast<std::int16_t>(value);
}

void say_when_picks_can_change(visit_state::Visit& visit, std::int16_t next_week) {
  services::DoorServices& door = visit.door;
  door.newline();
  door.newline();
  door.display_line("@X0EYou can view your picks by selecting (N) again.");
  door.newline();
  if (visit.session.config.cycle_days != 0) {
    door.display("@X0BYou can change your picks until the scores are updated");
    door.display_line("@X0B for week " + services::int_text(next_week) + ".");
  } else {
    door.display_line("@X0BYou can change your picks or wager anytime");
    door.display_line("@X0Bbefore the door locks next week.");
  }
  door.press_enter();
}

// Reads the work file's pairs back into the record: positions without a
// pair get an empty pick and 0.
void take_work_file(visit_state::Visit& visit, const std::string& work) {
  files::TextFile file(visit.door.files());
  file.assign(work);
  file.open_read();
  players::PlayerRecord& me = visit.caller.record;
  for (std::size_t k = 0; k < players::kGames; ++k) {
    me.next_picks[k] = file.read_line(1);
    me.next_wagers[k] = file.read_number();
  }
  file.close();
  visit.door.files().remove(work);
}

// Every game asked in turn; false (nothing kept) for Q or a hang-up. On
// true the answers wait in the work file and *available is the cash left;
// the record is not touched yet.
bool pick_games(visit_state::Visit& visit, const std::vector<Matchup>& games,
                std::int16_t next_week, const std::string& work, std::int32_t* available_after) {
  services::DoorServices& door = visit.door;
  players::PlayerRecord& me = visit.caller.record;
  files::TextFile file(door.files());
  file.assign(work);
  file.create();
  visit_state::clear_if_ansi(door, visit.session);
  std::int32_t available = std::accumulate(me.next_wagers.begin(), me.next_wagers.end(), me.cash);
  door.display_line("@X0FYou have @X0C$" + long_text(available) +
                    " @X0FYou can only wager your available money.");
  door.newline();
  door.display_line("@X0AGames for Week " + services::int_text(next_week) +
                    "@X0A have been enabled.");
  door.newline();
  door.display_line("@X0EEnter H for Home, V for Visitor, T for Tie");
  door.display_line("@X0EQ Quits without saving.");
  for (const Matchup& game : games) {
    door.newline();
    const std::string pick = ask_pick(door, game);
    if (pick.empty()) {
      // The work file so far is thrown away with the answers in it.
      file.close();
      door.files().remove(work);
      return false;
    }
    file.write_line(pick);
    const std::int32_t wager = ask_next_week_wager(door, available);
    file.write_line(long_text(wager));
    available -= wager;
  }
  file.close();
  if (door.session_over()) {
    door.files().remove(work);
    return false;
  }
  *available_after = available;
  return true;
}

}  // namespace

std::int32_t ask_next_week_wager(services::DoorServices& door, std::int32_t available) {
  const std::string left = "@X0C$" + long_text(available);
  std::int32_t value =
      ask_amount(door, left + "@X0F Left, Amount to wager on this game? (Enter=0) > ");
  if (value > kHouseLimit) {
    door.newline();
    static_assert(kHouseLimit == 500, "the screens say $500");
    door.display_line("@X0CYou can not wager more than $500.");
    value = ask_amount(door, left + "@X0FAmount to wager on this game? (Enter=0) > ");
  }
  if (value > available) {
    door.newline();
    door.display_line(available <= 0 ? std::string("@X0CYou are out of cash! Just press enter.")
                                     : "@X0CYou only have $" + long_text(available) +
                                           " Left! Enter a lower Number.");
    value = ask_amount(door, "@X0FAmount to wager on this game? (Enter=0) > ");
  }
  if (value <= 0 || value > kHouseLimit || value > available) return 0;
  return value;
}

void run_next_week_picks(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  if (!visit.session.config.allows_early_picking()) {
    door.display_line("@X0CSorry, this option is not enabled on this system.");
    door.newline();
    door.press_enter();
    return;
  }
  const week_files::NextWeek next = week_files::next_week_file_name(visit.session.config);
  // The games are the ones line 1 announces (at most 14), as the run will
  // load them: a trailing empty line or an extra pair asked for a wager
  // that no run would ever settle. A file announcing none has no games.
  const std::vector<Matchup> games =
      door.files().exists(next.file_name)
          ? week_files::read_week_file(door.files(), next.file_name, week_files::kNextWeekPicks)
                .games_teams
          : std::vector<Matchup>{};
  if (games.empty()) {
    door.display_line("@X0CSorry there are no games scheduled for next week.");
    door.newline();
    door.press_enter();
    return;
  }
  const std::string work = next_work_file(door.node());
  players::PlayerRecord& me = visit.caller.record;
  if (me.next_picks[0] != " " && !wants_to_change(visit, games, work)) return;
  std::int32_t available = 0;
  if (!pick_games(visit, games, next.number, work, &available)) return;

  const std::int16_t total =
      ask_figure(door, "@X0DHow many points will be scored in the last game? > ");
  const std::int16_t home = ask_figure(door, "@X0DHow many points will the home team score? > ");
  // A hang-up at the tie-breakers is a Q too: nothing of the picks is kept.
  if (door.session_over()) {
    door.files().remove(work);
    return;
  }
  me.cash = available;
  take_work_file(visit, work);
  me.next_total_guess = total;
  me.next_home_guess = home;
  say_when_picks_can_change(visit, next.number);
  KeptPicks(visit).finish();
}

}  // namespace pool::picking
