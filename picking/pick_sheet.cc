#include "picking/pick_sheet.h"

#include <string>
#include <vector>

#include "picking/bankroll_rescue.h"
#include "picking/cycle_pick.h"
#include "picking/kept_picks.h"
#include "picking/sheet_layout.h"
#include "picking/wager_dialogue.h"
#include "services/number_text.h"
#include "visit_state/visit.h"
#include "week_picks/lock_deadline.h"
#include "week_picks/reset_week_picks.h"

namespace pool::picking {

namespace {

// The caller's screen relies on the blank runs and trailing blanks of these
// prompts to overwrite row 1: local_clear_eol clears only the sysop's side.
constexpr const char* kCommandPrompt =
    "@X0ESelect (@X0DGame Letter@X0E) (@X0DT@X0E)ie (@X0DW@X0E)ager (@X0DQ@X0E)uit >@X7E @X0E";
constexpr const char* kLockedPrompt = "$YELLOW$ Picking disabled while games in progress! ";
constexpr const char* kTotalQuestion =
    "@X8CTie Breaker@X0E  -  Enter @X0CTotal Point's@X0E scored in the last game.  >@X7E  @X0E   ";
constexpr const char* kHomeQuestion =
    "@X8DDouble Tie Breaker@X0E   -   What will the @X0CHome Team's @X0Escore be?  >@X7E  @X0E   ";
constexpr const char* kQuitTotalQuestion =
    "@X8CTie Breaker@X0E -  Enter @X0CTotal Point's @X0Efor the last game listed.  >@X7E  @X0E    ";
constexpr const char* kQuitHomeQuestion =
    "@X8DDouble Tie Breaker@X0E   -   What will the @X0CHome Team's @X0Escore be?  >@X7E  @X0E    "
    " ";
constexpr const char* kInvalidSelection =
    "$RED$Invalid Selection! $YELLOW$ Game @X0DLetter@X0E, (@X0CW@X0E)ager, (@X0CT@X0E)ie or "
    "(@X0CQ@X0E)uit @X0D    Press Enter ";

// An answer to the "Press Enter" notices of row 1: what the next prompt
// clears after them.
constexpr std::size_t kPauseAnswerChars = 3;

struct Sheet {
  visit_state::Visit& visit;
  std::vector<SheetGame> games;
  SheetRows rows;
  KeptPicks* kept = nullptr;  // writes each change as it is made
};

// Asks one tie-breaker on row 1 (two characters at column 64); returns the
// answer.
std::string ask_tie_breaker(services::DoorServices& door, const char* question) {
  door.cursor_to(1, 1);
  door.local_clear_eol();
  door.display(question);
  door.cursor_to(64, 1);
  return door.edit_field(2, true, false);
}

bool season_is_over(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const session::Configuration& config = visit.session.config;
  if (config.lock_time != "00000000") return false;
  door.display_line("$YELLOW$The season is over!  Here are the final results...");
  door.newline();
  door.display_file(config.scores_bulletin);
  door.press_enter();
  return true;
}

// A caller without picks starts with the line-11 default, or with every
// game on the home team when that default is no pick.
void give_starting_picks(visit_state::Visit& visit) {
  players::PlayerRecord& record = visit.caller.record;
  if (record.picks[0] != " ") return;
  week_picks::reset_week_picks(visit);
  if (record.picks[0] != " ") return;
  session::Setting<session::ResetPicks>& reset_picks = visit.session.config.reset_picks;
  const session::Setting<session::ResetPicks> configured = reset_picks;
  reset_picks = session::ResetPicks::home;
  week_picks::reset_week_picks(visit);
  reset_picks = configured;
}

Sheet draw_sheet(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const session::Configuration& config = visit.session.config;
  draw_sheet_heading(door, config);
  give_starting_picks(visit);
  Sheet sheet{visit, read_sheet_games(door), {}};
  sheet.rows.games = static_cast<int>(sheet.games.size());
  for (std::size_t i = 0; i < sheet.games.size(); ++i) {
    draw_game_line(door, sheet.games[i], static_cast<int>(i + 1), visit.caller.record,
                   config.games_this_week == 1);
  }
  draw_sheet_foot(door);
  visit.caller.record.played = "Y";
  draw_tie_breaker(door, sheet.rows.total_row(), visit.caller.record.total_guess);
  draw_tie_breaker(door, sheet.rows.home_row(), visit.caller.record.home_guess);
  return sheet;
}

void change_pick(Sheet& sheet, int position) {
  players::PlayerRecord& record = sheet.visit.caller.record;
  std::string& pick = record.picks[static_cast<std::size_t>(position - 1)];
  pick = cycle_pick(pick);
  // A game the file did not hold has no cell to redraw.
  if (position > sheet.rows.games) return;
  redraw_pick_cell(sheet.visit.door, SheetRows::game_row(position),
                   sheet.games[static_cast<std::size_t>(position - 1)], pick);
}

void enter_tie_breakers(Sheet& sheet) {
  services::DoorServices& door = sheet.visit.door;
  players::PlayerRecord& record = sheet.visit.caller.record;
  // A caller who is gone answered nothing: the tie-breakers of before stand.
  const std::string total = ask_tie_breaker(door, kTotalQuestion);
  if (door.session_over()) return;
  record.total_guess = services::digits_value16(total);
  sheet.kept->keep();
  door.cursor_to(59, sheet.rows.total_row());
  door.display("$GREEN$   ");
  draw_tie_breaker(door, sheet.rows.total_row(), record.total_guess);

  door.cursor_to(62, 1);
  door.display_line(std::string(18, ' '));
  const std::string home = ask_tie_breaker(door, kHomeQuestion);
  if (door.session_over()) return;
  record.home_guess = services::digits_value16(home);
  sheet.kept->keep();
  door.cursor_to(59, sheet.rows.home_row());
  door.display("$GREEN$   ");
  draw_tie_breaker(door, sheet.rows.home_row(), record.home_guess);
}

// Leaving with Q: a caller who never gave the tie-breakers of an open week
// is asked for them; an empty answer keeps the old value.
void ask_before_leaving(Sheet& sheet) {
  services::DoorServices& door = sheet.visit.door;
  players::PlayerRecord& record = sheet.visit.caller.record;
  if (record.total_guess != 0 ||
      !sheet.visit.session.config.lock_state.is(session::LockState::unlocked))
    return;
  const std::string total = ask_tie_breaker(door, kQuitTotalQuestion);
  if (!total.empty()) record.total_guess = services::digits_value16(total);
  door.cursor_to(60, 1);
  door.display_line(std::string(18, ' '));
  const std::string home = ask_tie_breaker(door, kQuitHomeQuestion);
  if (!home.empty()) record.home_guess = services::digits_value16(home);
}

void invalid_selection(services::DoorServices& door) {
  door.newline();
  door.cursor_to(1, 1);
  door.local_clear_eol();
  door.display(kInvalidSelection);
  // The answer starts in column 75; the next prompt blanks up to column 77.
  door.input_line(kPauseAnswerChars);
}

// Row 1 with the prompt (or the lock notice); returns the command letter,
// 'Q' for an empty answer or any answer while locked.
char read_command(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Configuration& config = visit.session.config;
  door.cursor_to(63, 1);
  door.display(std::string(15, ' '));
  door.cursor_to(1, 1);
  door.local_clear_eol();
  door.show_time_status();
  if (config.lock_state.is(session::LockState::unlocked)) week_picks::check_lock_deadline(visit);
  const bool locked = config.lock_state.is(session::LockState::locked);
  if (!locked) {
    door.display(std::string(6, ' '));
    door.cursor_to(21, 1);
    door.display(kCommandPrompt);
  } else {
    door.display(kLockedPrompt);
  }
  std::string line = read_top_command(door);
  const std::string command_word = services::next_word(line).command_word;
  if (locked || command_word.empty()) return 'Q';
  return command_word[0];
}

// One command; false when the caller leaves the sheet.
bool run_command(Sheet& sheet, char command) {
  const std::int16_t games_this_week = sheet.visit.session.config.games_this_week;
  if (command >= 'A' && command <= 'N') {
    const int position = command - 'A' + 1;
    if (position <= games_this_week) {
      change_pick(sheet, position);
      sheet.kept->keep();
    } else if (command == 'N') {
      return false;
    }
    return true;
  }
  switch (command) {
    case 'T':
      enter_tie_breakers(sheet);
      return true;
    case 'W':
      run_wager_dialogue(sheet.visit, sheet.rows, sheet.kept);
      return true;
    case 'Q':
      ask_before_leaving(sheet);
      return false;
    default:
      invalid_selection(sheet.visit.door);
      return true;
  }
}

}  // namespace

void run_pick_sheet(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  visit_state::clear_if_ansi(door, visit.session);
  if (season_is_over(visit)) return;
  rescue_bankroll(visit);
  Sheet sheet = draw_sheet(visit);
  // The opening's rescue and played flag are kept at once too.
  KeptPicks kept(visit);
  sheet.kept = &kept;
  kept.keep();
  for (;;) {
    if (!run_command(sheet, read_command(visit))) break;
    if (door.session_over() || door.minutes_left() < 1) break;
  }
  kept.finish();
}

}  // namespace pool::picking
