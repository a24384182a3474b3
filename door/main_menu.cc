#include "door/main_menu.h"

#include <string>

#include "door/services/text_file.h"
#include "door/services/text_ops.h"
#include "maintenance/maintenance_menu.h"
#include "picking/line_mode_picking.h"
#include "picking/next_week_picks.h"
#include "picking/pick_sheet.h"
#include "standings/last_week.h"
#include "standings/pick_listing.h"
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

std::string item(char letter, std::string_view label) {
  return std::string("@X1B(@X1F") + letter + "@X1B) " + std::string(label);
}

// One row of the box: blue from column 2 to 72 with the frame characters in
// columns 3 and 71, and the shadow block in column 73.
void box_row(DoorServices& door, int row, char left, char fill, char right) {
  door.cursor_to(kBoxLeft, row);
  door.display("@X1E " + std::string(1, left) + std::string(kInside, fill) + std::string(1, right) +
               " @X08" + std::string(1, kFullBlock));
}

int centred(std::size_t width) { return kFrameLeft + 1 + (kInside - static_cast<int>(width)) / 2; }

bool auto_magic(const session::Session& session) { return session.config.cycle_days != 0; }

std::string cycle_text(const session::Session& session) {
  std::string text =
      long_text(session.config.cycle_days) + " Day Cycle.  New Games will be put up ";
  if (session.days_to_new_games <= 1) return text + "tomorrow.";
  return text + "in " + int_text(session.days_to_new_games) + " days.";
}

void draw_deadline(DoorServices& door, const session::Session& session) {
  const session::Configuration& config = session.config;
  if (config.games_this_week == 0) {
    door.cursor_to(18, 14);
    door.display("@X1D" + config.lock_text);
    return;
  }
  if (config.lock_state == "UNLOCKED") {
    door.cursor_to(6, 14);
    if (!auto_magic(session)) {
      door.display("@X1ADeadline for Game Picking is " + config.lock_text);
    } else {
      door.display("@X1A       " + cycle_text(session));
    }
  } else if (config.lock_state == "LOCKED") {
    door.cursor_to(6, 14);
    door.display("@X1CGame Picking was Locked on " + config.lock_text);
  }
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

void draw_leaders(DoorServices& door) {
  using namespace week_files;
  if (!door.files().exists(kSeasonLeaderFile)) {
    for (int row = 5; row <= 7; ++row) {
      door.cursor_to(kLeaderColumn, row);
      door.display("@X1ENO ONE");
    }
    return;
  }
  week_files::LeaderEntry high = read_leader(door.files(), kSeasonLeaderFile);
  door.cursor_to(kLeaderColumn, 5);
  door.display(high.name.empty() ? "@X1ENO ONE"
                                 : leader_line({{"@X1E", high.name},
                                                {"@X1A", " with"},
                                                {"@X1C", " " + high.value},
                                                {"@X1A", " Total Points."}}));
  week_files::LeaderEntry last = read_leader(door.files(), kLastWeekWinnerFile);
  door.cursor_to(kLeaderColumn, 6);
  door.display(last.name.empty() ? "@X1ENO ONE"
                                 : leader_line({{"@X1E", last.name},
                                                {"@X1A", " with"},
                                                {"@X1C", " " + last.value},
                                                {"@X1A", " Correct Picks."}}));
  if (!door.files().exists(kCashLeaderFile)) door.files().create_empty(kCashLeaderFile);
  week_files::LeaderEntry cash = read_leader(door.files(), kCashLeaderFile);
  door.cursor_to(kLeaderColumn, 7);
  door.display(cash.name.empty() ? "@X1ENO ONE"
                                 : leader_line({{"@X1E", cash.name},
                                                {"@X1A", " has won "},
                                                {"@X1C", "$" + cash.value},
                                                {"@X1A", "."}}));
}

void show_file_and_pause(Visit& visit, const std::string& name) {
  session::clear_if_ansi(visit.door, visit.session);
  visit.door.display_file(name);
  visit.door.press_enter();
}

void good_bye(Visit& visit, bool* leave) {
  DoorServices& door = visit.door;
  const std::string& setting = visit.session.options.goodbye;
  if (setting == "Y") {
    door.newline();
    door.display_line("@X8FR A I D ! ! !");
    door.newline();
    door.display_line("@X0CCheese it, the cops!!!");
    door.newline();
    door.display_line("@X0AExit...stage left...");
    door.delay_ms(2500);
    door.request_logoff();
  } else if (setting == "N") {
    door.display_line("@X0CSorry, option not supported by this system.");
    door.display_line("@X0CYou must log off normally from the board.");
    door.press_enter();
    *leave = true;
  }
}

}  // namespace

void draw_full_screen_menu(Visit& visit) {
  DoorServices& door = visit.door;
  const session::Session& session = visit.session;
  const session::Configuration& config = session.config;
  const players::PlayerRecord& record = visit.current;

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

  const std::string shade(3, kShade);
  const std::string title = " Vexlowpickmaster ";
  door.cursor_to(centred(title.size() + 2 * shade.size()), 3);
  door.display("@X14" + shade + "@X4E" + title + "@X14" + shade);

  door.cursor_to(11, 5);
  door.display("@X1BCurrent Champion:");
  door.cursor_to(9, 6);
  door.display("@X1BLast Week's Winner:");
  door.cursor_to(10, 7);
  door.display("@X1BCash Money Leader:");

  const bool early = config.early_picking == "Y";
  door.cursor_to(6, 9);
  door.display(item('P', "Pick This Weeks Games"));
  door.cursor_to(36, 9);
  door.display(item('R', "Rankings of all Players"));
  door.cursor_to(6, 10);
  door.display(item('T', "TTY Line Mode Picking"));
  door.cursor_to(36, 10);
  door.display(item('C', "Cash Money Leaders"));
  door.cursor_to(6, 11);
  door.display(early ? item('N', "Pick Next Weeks Games") : item('H', "Help Information"));
  door.cursor_to(36, 11);
  door.display(item('G', "Good-Bye (Logoff)"));
  door.cursor_to(6, 12);
  door.display(item('L', "Last Week's Results"));
  door.cursor_to(36, 12);
  door.display(item('Q', "@X1EQuit to"));
  door.cursor_to(48, 12);
  door.display("@X1E" + config.bbs_name);
  door.cursor_to(6, 13);
  door.display(item('V', "View All Players Picks"));
  if (config.news_bulletin != "NONE") {
    door.cursor_to(36, 13);
    door.display(item('S', "System News"));
  }
  draw_deadline(door, session);
  door.cursor_to(25, 15);
  door.display(session.sysop_rights == "Y" ? item('D', "@X1DDoor Maintenance")
                                           : item('X', "@X1DExpert Menu On/Off"));
  const std::string statistics = "Your Statistics";
  door.cursor_to(centred(statistics.size()), 16);
  door.display("@X1B" + statistics);

  door.cursor_to(6, 18);
  door.display("@X1BTotal Won:");
  door.cursor_to(21, 18);
  door.display("@X1BWon Last Week:");
  door.cursor_to(40, 18);
  door.display("@X1BGames Played:");
  door.cursor_to(58, 18);
  door.display("@X1BCash:");
  door.cursor_to(17, 18);
  door.display("@X1D" + int_text(record.season_points));
  door.cursor_to(36, 18);
  door.display("@X1D" + int_text(record.week_points));
  door.cursor_to(54, 18);
  door.display("@X1D" + int_text(record.games_played));
  door.cursor_to(64, 18);
  door.display("@X1D$" + long_text(record.cash));

  draw_leaders(door);
  door.cursor_to(1, 23);
  door.display("@X0E");
  door.newline();
}

void show_line_mode_menu(Visit& visit) {
  DoorServices& door = visit.door;
  const session::Session& session = visit.session;
  const session::Configuration& config = session.config;
  door.newline();
  door.display_line("Main Menu:");
  door.newline();
  door.display_line("(T) TTY Line Mode Picking     (R) Rankings of all Players");
  door.display_line("(L) Last Week's Results       (C) Cash Money Leaders");
  door.display_line(config.early_picking == "Y"
                        ? "(N) Pick Next weeks games     (G) Good-Bye (Logoff)"
                        : "(H) Help Information          (G) Good-Bye (Logoff)");
  door.display_line("(V) View All Picks            (Q) Quit to " + config.bbs_name);
  if (config.news_bulletin != "NONE") door.display("(S) System News               ");
  if (session.sysop_rights == "Y") door.display_line("(D) Door Maintenance");
  door.newline();
  if (!auto_magic(session)) {
    door.display_line("Picking Deadline: " + config.lock_text);
  } else {
    door.display_line(" " + cycle_text(session));
  }
  door.newline();
}

void show_expert_menu(Visit& visit) {
  DoorServices& door = visit.door;
  const session::Session& session = visit.session;
  const session::Configuration& config = session.config;
  door.newline();
  door.display_line("@X0A               Expert Menu");
  door.newline();
  door.display("@X0E(@X0CM@X0E)enu (@X0CP@X0E)ick (@X0CT@X0E)ty ");
  door.display_line("@X0E(@X0CR@X0E)ank (@X0CC@X0E)ash (@X0CL@X0E)ast ");
  door.display(config.early_picking == "Y" ? "@X0E(@X0CN@X0E)ext " : "@X0E(@X0CH@X0E)elp ");
  door.display("@X0E(@X0CV@X0E)iew e(@X0CX@X0E)pert ");
  if (config.news_bulletin != "NONE") door.display("@X0E(@X0CS@X0E)ys-news ");
  if (session.sysop_rights == "Y") door.display("@X0E(@X0DD@X0E)oor-Maint ");
  if (session.options.goodbye == "Y") door.display("@X0E(@X0AG@X0E)oodbye ");
  door.display_line("@X0E(@X0CQ@X0E)uit");
  door.newline();
}

void run_main_menu(Visit& visit) {
  DoorServices& door = visit.door;
  session::Session& session = visit.session;
  session::Configuration& config = session.config;
  bool expert = false;
  for (;;) {
    if (session.ansi_mode != "N") {
      door.clear_screen();
      if (!expert) draw_full_screen_menu(visit);
    } else if (!expert) {
      show_line_mode_menu(visit);
    }
    if (expert) show_expert_menu(visit);

    door.show_time_status();
    door.display(config.early_picking == "Y" ? "$YELLOW$ (H)elp, What's your play? "
                                             : "$YELLOW$ What's your play? ");
    door.input_line();
    door.newline();
    door.next_word();

    const char command = door.command_word.empty() ? '\0' : door.command_word[0];
    bool leave = false;
    switch (command) {
      case 'P':
        if (session.ansi_mode != "N") picking::run_pick_sheet(visit);
        break;
      case 'T':
        picking::run_line_mode_picking(visit);
        break;
      case 'R':
        show_file_and_pause(visit, config.scores_bulletin);
        if (config.current_week >= 2) show_file_and_pause(visit, config.winners_bulletin);
        break;
      case 'C':
        session::clear_if_ansi(door, session);
        door.display_file(config.cash_bulletin);
        door.newline();
        door.press_enter();
        break;
      case 'S': {
        // "none" in any letter case turns the news off from now on; a path
        // keeps the sysop's spelling, for the look-up and for the rewrite.
        std::string setting = config.news_bulletin;
        upcase(setting);
        if (setting == "NONE") {
          config.news_bulletin = setting;
        } else {
          show_file_and_pause(visit, config.news_bulletin);
        }
        break;
      }
      case 'N':
        picking::run_next_week_picks(visit);
        break;
      case 'L':
        standings::show_last_week(visit);
        break;
      case 'V':
        standings::view_picks(visit);
        break;
      case 'H':
        session::clear_if_ansi(door, session);
        door.display_file(auto_magic(session) ? "help2" : "help");
        door.newline();
        door.press_enter();
        break;
      case 'M':
        expert = false;
        break;
      case 'X':
        expert = !expert;
        break;
      case 'Q':
        return;
      case 'G':
        good_bye(visit, &leave);
        break;
      case 'D':
        maintenance::maintenance_menu(visit);
        break;
      default:
        break;
    }
    if (leave) return;
    if (door.session_over() || door.minutes_left() < 1) {
      door.newline();
      return;
    }
  }
}

}  // namespace pool::door
