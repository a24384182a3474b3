#include "door/main_menu.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files/letter_case.h"
#include "files/text_file.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance/other_node_run.h"
#include "picking/line_mode_picking.h"
#include "picking/next_week_picks.h"
#include "picking/pick_sheet.h"
#include "services/number_text.h"
#include "standings/last_week.h"
#include "standings/pick_listing.h"
#include "visit_state/visit.h"
#include "week_files/leader_file.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::door {

namespace {

// Code page 437 characters of the box.
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kTeeLeft = '\xC3';
constexpr char kTeeRight = '\xB4';
constexpr char kFullBlock = '\xDB';
constexpr char kUpperHalf = '\xDF';
constexpr char kShade = '\xB1';

constexpr int kBoxLeft = 2;    // blue from here ...
constexpr int kFrameLeft = 3;  // ... the frame ...
constexpr int kFrameRight = 71;
constexpr int kShadowColumn = 73;
constexpr int kInside = kFrameRight - kFrameLeft - 1;  // columns 4 to 70

// One text of the box: shown at (row, column), starting in colour (an "@X"
// code). A command item has its letter: "(", ")" and the blank in bright
// cyan, the letter in bright white, then the text in its colour.
struct MenuText {
  int row;
  int column;
  std::string_view colour;
  std::string text;
  char command = '\0';
};

std::string shown_form(const MenuText& entry) {
  std::string out;
  if (entry.command != '\0') out = std::string("@X1B(@X1F") + entry.command + "@X1B) ";
  return out + std::string(entry.colour) + entry.text;
}

// One row of the box: blue from column 2 to 72 with the frame characters in
// columns 3 and 71, and the shadow block in column 73.
void box_row(services::DoorServices& door, int row, char left, char fill, char right) {
  door.cursor_to(kBoxLeft, row);
  door.display("@X1E " + std::string(1, left) + std::string(kInside, fill) + std::string(1, right) +
               " @X08" + std::string(1, kFullBlock));
}

int centred(std::size_t width) { return kFrameLeft + 1 + (kInside - static_cast<int>(width)) / 2; }

std::string cycle_text(const session::Session& session) {
  std::string text =
      services::long_text(session.config.cycle_days) + " Day Cycle.  New Games will be put up ";
  if (session.days_to_new_games <= 1) return text + "tomorrow.";
  return text + "in " + services::int_text(session.days_to_new_games) + " days.";
}

// The deadline line of row 14, when there is one.
std::optional<MenuText> deadline_text(const session::Session& session) {
  const session::Configuration& config = session.config;
  if (config.games_this_week == 0) return MenuText{14, 18, "@X1D", config.lock_text};
  if (config.lock_state.is(session::LockState::unlocked)) {
    if (!session.auto_magic()) {
      return MenuText{14, 6, "@X1A", "Deadline for Game Picking is " + config.lock_text};
    }
    return MenuText{14, 6, "@X1A", "       " + cycle_text(session)};
  }
  if (config.lock_state.is(session::LockState::locked)) {
    return MenuText{14, 6, "@X1C", "Game Picking was Locked on " + config.lock_text};
  }
  return std::nullopt;
}

// Every text of the box but the leaders, in the order drawn.
std::vector<MenuText> menu_texts(const visit_state::Visit& visit) {
  const session::Session& session = visit.session;
  const session::Configuration& config = session.config;
  const players::PlayerRecord& record = visit.caller.record;
  const std::string shade(3, kShade);
  const std::string title = " Vexlowpickmaster ";
  const std::string statistics = "Your Statistics";
  const bool early = config.allows_early_picking();

  std::vector<MenuText> texts = {
      {3, centred(title.size() + 2 * shade.size()), "@X14",
       shade + "@X4E" + title + "@X14" + shade},
      {5, 11, "@X1B", "Current Champion:"},
      {6, 9, "@X1B", "Last Week's Winner:"},
      {7, 10, "@X1B", "Cash Money Leader:"},
      {9, 6, "", "Pick This Weeks Games", 'P'},
      {9, 36, "", "Rankings of all Players", 'R'},
      {10, 6, "", "TTY Line Mode Picking", 'T'},
      {10, 36, "", "Cash Money Leaders", 'C'},
      early ? MenuText{11, 6, "", "Pick Next Weeks Games", 'N'}
            : MenuText{11, 6, "", "Help Information", 'H'},
      {11, 36, "", "Good-Bye (Logoff)", 'G'},
      {12, 6, "", "Last Week's Results", 'L'},
      {12, 36, "@X1E", "Quit to", 'Q'},
      {12, 48, "@X1E", config.bbs_name},
      {13, 6, "", "View All Players Picks", 'V'},
  };
  if (!config.news_bulletin.is(session::NewsFile::none))
    texts.push_back({13, 36, "", "System News", 'S'});
  if (std::optional<MenuText> deadline = deadline_text(session)) texts.push_back(*deadline);
  texts.push_back(session.sysop_rights ? MenuText{15, 25, "@X1D", "Door Maintenance", 'D'}
                                       : MenuText{15, 25, "@X1D", "Expert Menu On/Off", 'X'});
  std::vector<MenuText> statistics_row = {
      {16, centred(statistics.size()), "@X1B", statistics},
      {18, 6, "@X1B", "Total Won:"},
      {18, 21, "@X1B", "Won Last Week:"},
      {18, 40, "@X1B", "Games Played:"},
      {18, 58, "@X1B", "Cash:"},
      {18, 17, "@X1D", services::int_text(record.season_points)},
      {18, 36, "@X1D", services::int_text(record.week_points)},
      {18, 54, "@X1D", services::int_text(record.games_played)},
      {18, 64, "@X1D", "$" + services::long_text(record.cash)},
  };
  // A long figure (cash of 7 digits and more) is cut where the frame begins,
  // as the leaders are, so the frame and the shadow stay whole.
  for (MenuText& entry : statistics_row) {
    entry.text.resize(
        std::min(entry.text.size(), static_cast<std::size_t>(kFrameRight - entry.column)));
  }
  texts.insert(texts.end(), statistics_row.begin(), statistics_row.end());
  return texts;
}

constexpr int kLeaderColumn = 30;

// A leader's line from its coloured parts, cut where the box's frame begins
// (a long name or value would run over the frame and the shadow). Codes and
// macros inside a part count as characters, so the cut only comes earlier.
std::string leader_line(
    std::initializer_list<std::pair<std::string_view, std::string_view>> parts) {
  std::size_t room = static_cast<std::size_t>(kFrameRight - kLeaderColumn);
  std::string line;
  for (const auto& [colour, text] : parts) {
    if (room == 0) break;
    line += colour;
    line += text.substr(0, room);
    room -= std::min(room, text.size());
  }
  return line;
}

// One leader's row: the name, the joint, the value and what comes after,
// each in its colour; "NO ONE" when the file names nobody.
void draw_leader(services::DoorServices& door, int row, const week_files::LeaderEntry& leader,
                 std::string_view joint, const std::string& value, std::string_view after) {
  door.cursor_to(kLeaderColumn, row);
  door.display(
      leader.name.empty()
          ? "@X1ENO ONE"
          : leader_line(
                {{"@X1E", leader.name}, {"@X1A", joint}, {"@X1C", value}, {"@X1A", after}}));
}

void draw_leaders(services::DoorServices& door) {
  using namespace week_files;
  if (!door.files().exists(kSeasonLeaderFile)) {
    for (int row = 5; row <= 7; ++row) {
      door.cursor_to(kLeaderColumn, row);
      door.display("@X1ENO ONE");
    }
    return;
  }
  week_files::LeaderEntry high = read_leader(door.files(), kSeasonLeaderFile);
  draw_leader(door, 5, high, " with", " " + high.value, " Total Points.");
  week_files::LeaderEntry last = read_leader(door.files(), kLastWeekWinnerFile);
  draw_leader(door, 6, last, " with", " " + last.value, " Correct Picks.");
  if (!door.files().exists(kCashLeaderFile)) door.files().create_empty(kCashLeaderFile);
  week_files::LeaderEntry cash = read_leader(door.files(), kCashLeaderFile);
  draw_leader(door, 7, cash, " has won ", "$" + cash.value, ".");
}

void show_file_and_pause(visit_state::Visit& visit, const std::string& name) {
  visit_state::clear_if_ansi(visit.door, visit.session);
  visit.door.display_file(name);
  visit.door.press_enter();
}

// G: log off (after the joke), or refused and back to the board; true when
// the caller leaves the menu.
bool good_bye(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const session::GoodbyeRule rule = visit.session.options.goodbye_rule();
  if (rule == session::GoodbyeRule::log_off) {
    door.newline();
    door.display_line("@X8FR A I D ! ! !");
    door.newline();
    door.display_line("@X0CCheese it, the cops!!!");
    door.newline();
    door.display_line("@X0AExit...stage left...");
    door.delay_ms(2500);
    door.request_logoff();
    return false;
  }
  if (rule == session::GoodbyeRule::refused) {
    door.display_line("@X0CSorry, option not supported by this system.");
    door.display_line("@X0CYou must log off normally from the board.");
    door.press_enter();
    return true;
  }
  return false;
}

// The menu as the caller left it between commands.
struct MenuState {
  bool expert = false;  // the short expert menu instead of the full one
};

// --- the commands: each runs to its end; true when the caller leaves ----

bool pick_this_week(visit_state::Visit& visit, MenuState&) {
  if (visit.session.ansi_mode) picking::run_pick_sheet(visit);
  return false;
}

bool pick_line_mode(visit_state::Visit& visit, MenuState&) {
  picking::run_line_mode_picking(visit);
  return false;
}

bool rankings(visit_state::Visit& visit, MenuState&) {
  const session::Configuration& config = visit.session.config;
  show_file_and_pause(visit, config.scores_bulletin);
  if (config.current_week >= 2) show_file_and_pause(visit, config.winners_bulletin);
  return false;
}

bool cash_leaders(visit_state::Visit& visit, MenuState&) {
  visit_state::clear_if_ansi(visit.door, visit.session);
  visit.door.display_file(visit.session.config.cash_bulletin);
  visit.door.newline();
  visit.door.press_enter();
  return false;
}

bool system_news(visit_state::Visit& visit, MenuState&) {
  session::Configuration& config = visit.session.config;
  // "none" in any letter case turns the news off from now on; a path keeps
  // the sysop's spelling, for the look-up and for the rewrite.
  if (config.news_bulletin.is(session::NewsFile::file)) {
    show_file_and_pause(visit, config.news_bulletin.text());
  } else {
    config.news_bulletin = session::NewsFile::none;
  }
  return false;
}

bool next_week_picks(visit_state::Visit& visit, MenuState&) {
  picking::run_next_week_picks(visit);
  return false;
}

bool last_week(visit_state::Visit& visit, MenuState&) {
  standings::show_last_week(visit);
  return false;
}

bool view_all_picks(visit_state::Visit& visit, MenuState&) {
  standings::view_picks(visit);
  return false;
}

bool help(visit_state::Visit& visit, MenuState&) {
  visit_state::clear_if_ansi(visit.door, visit.session);
  visit.door.display_file(visit.session.auto_magic() ? "help2" : "help");
  visit.door.newline();
  visit.door.press_enter();
  return false;
}

bool full_menu(visit_state::Visit&, MenuState& state) {
  state.expert = false;
  return false;
}

bool toggle_expert(visit_state::Visit&, MenuState& state) {
  state.expert = !state.expert;
  return false;
}

bool quit(visit_state::Visit&, MenuState&) { return true; }

bool say_good_bye(visit_state::Visit& visit, MenuState&) { return good_bye(visit); }

bool door_maintenance(visit_state::Visit& visit, MenuState&) {
  maintenance::maintenance_menu(visit);
  return false;
}

// The commands by their letter, as the screen texts above list them. A
// letter that is not here does nothing.
struct MenuCommand {
  char letter;
  bool (*run)(visit_state::Visit& visit, MenuState& state);
};

constexpr MenuCommand kCommands[] = {
    {'P', pick_this_week}, {'T', pick_line_mode},   {'R', rankings},      {'C', cash_leaders},
    {'S', system_news},    {'N', next_week_picks},  {'L', last_week},     {'V', view_all_picks},
    {'H', help},           {'M', full_menu},        {'X', toggle_expert}, {'Q', quit},
    {'G', say_good_bye},   {'D', door_maintenance},
};

const MenuCommand* find_command(char letter) {
  for (const MenuCommand& command : kCommands) {
    if (command.letter == letter) return &command;
  }
  return nullptr;
}

// The menu's face: the full screen (ANSI), the line-mode menu or the expert
// menu.
void show_menu(visit_state::Visit& visit, const MenuState& state) {
  if (visit.session.ansi_mode) {
    visit.door.clear_screen();
    if (!state.expert) draw_full_screen_menu(visit);
  } else if (!state.expert) {
    show_line_mode_menu(visit);
  }
  if (state.expert) show_expert_menu(visit);
}

// The prompt and the caller's answer: the first letter of its first word,
// or '\0'.
char read_command(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  door.show_time_status();
  door.display(visit.session.config.allows_early_picking() ? "$YELLOW$ (H)elp, What's your play? "
                                                           : "$YELLOW$ What's your play? ");
  std::string line = door.input_line();
  door.newline();
  const std::string command_word = services::next_word(line).command_word;
  // A run on another node may have turned the week over while the caller
  // sat here: the command works on the new week and the scored record.
  maintenance::catch_up_with_other_run(visit);
  return command_word.empty() ? '\0' : command_word[0];
}

}  // namespace

void draw_full_screen_menu(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;

  door.newline();
  box_row(door, 2, kTopLeft, kHorizontal, kTopRight);
  for (int row = 3; row <= 18; ++row) {
    if (row == 4 || row == 17) {
      box_row(door, row, kTeeLeft, kHorizontal, kTeeRight);
    } else {
      box_row(door, row, kVertical, ' ', kVertical);
    }
  }
  box_row(door, 19, kBottomLeft, kHorizontal, kBottomRight);
  door.cursor_to(kFrameLeft, 20);
  door.display("@X08" + std::string(kShadowColumn - kFrameLeft + 1, kUpperHalf));

  for (const MenuText& entry : menu_texts(visit)) {
    door.cursor_to(entry.column, entry.row);
    door.display(shown_form(entry));
  }

  draw_leaders(door);
  door.cursor_to(1, 23);
  door.display("@X0E");
  door.newline();
}

void show_line_mode_menu(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const session::Session& session = visit.session;
  const session::Configuration& config = session.config;
  door.newline();
  door.display_line("Main Menu:");
  door.newline();
  door.display_line("(T) TTY Line Mode Picking     (R) Rankings of all Players");
  door.display_line("(L) Last Week's Results       (C) Cash Money Leaders");
  door.display_line(config.allows_early_picking()
                        ? "(N) Pick Next weeks games     (G) Good-Bye (Logoff)"
                        : "(H) Help Information          (G) Good-Bye (Logoff)");
  door.display_line("(V) View All Picks            (Q) Quit to " + config.bbs_name);
  if (!config.news_bulletin.is(session::NewsFile::none))
    door.display("(S) System News               ");
  if (session.sysop_rights) door.display_line("(D) Door Maintenance");
  door.newline();
  if (!session.auto_magic()) {
    door.display_line("Picking Deadline: " + config.lock_text);
  } else {
    door.display_line(" " + cycle_text(session));
  }
  door.newline();
}

void show_expert_menu(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const session::Session& session = visit.session;
  const session::Configuration& config = session.config;
  door.newline();
  door.display_line("@X0A               Expert Menu");
  door.newline();
  door.display("@X0E(@X0CM@X0E)enu (@X0CP@X0E)ick (@X0CT@X0E)ty ");
  door.display_line("@X0E(@X0CR@X0E)ank (@X0CC@X0E)ash (@X0CL@X0E)ast ");
  door.display(config.allows_early_picking() ? "@X0E(@X0CN@X0E)ext " : "@X0E(@X0CH@X0E)elp ");
  door.display("@X0E(@X0CV@X0E)iew e(@X0CX@X0E)pert ");
  if (!config.news_bulletin.is(session::NewsFile::none)) door.display("@X0E(@X0CS@X0E)ys-news ");
  if (session.sysop_rights) door.display("@X0E(@X0DD@X0E)oor-Maint ");
  if (session.options.goodbye_rule() == session::GoodbyeRule::log_off)
    door.display("@X0E(@X0AG@X0E)oodbye ");
  door.display_line("@X0E(@X0CQ@X0E)uit");
  door.newline();
}

void run_main_menu(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  MenuState state;
  for (;;) {
    show_menu(visit, state);
    const MenuCommand* command = find_command(read_command(visit));
    if (command && command->run(visit, state)) return;
    if (door.session_over() || door.minutes_left() < 1) {
      door.newline();
      return;
    }
  }
}

}  // namespace pool::door
