#include "maintenance/maintenance_menu.h"

#include <string>
#include <vector>

#include "files/door_files.h"
#include "files/letter_case.h"
#include "maintenance/change_user.h"
#include "maintenance/edit_points.h"
#include "maintenance/load_next_week.h"
#include "maintenance/other_node_run.h"
#include "maintenance/result_entry.h"
#include "maintenance/run_start_checks.h"
#include "maintenance/toggle_lock.h"
#include "maintenance/user_status_listing.h"
#include "maintenance/week_run_values.h"
#include "maintenance/weekly_processing.h"
#include "services/number_text.h"
#include "session/callers_in_door.h"
#include "visit_state/player_file.h"
#include "visit_state/visit.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"
#include "week_picks/lock_deadline.h"

namespace pool::maintenance {
namespace {

void show_menu(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  auto& session = visit.session;
  visit_state::clear_if_ansi(door, session);
  door.newline();
  door.newline();
  door.display("    $YELLOW$Maintenance Menu: @X0C  Week " +
               services::int_text(session.config.current_week));
  door.newline();
  door.newline();
  for (const char* line :
       {" @X0E   (R) Results from this week", "    (E) Edit User/Team Points",
        "    (U) User Status Listing", "    (L) Lock the Picks", "    (C) Change to another User",
        "    (Q) Quit back to Main Menu@X0F"}) {
    door.display(line);
    door.newline();
  }
  door.newline();
  // The real figure: long_text keeps 8 digits, and disk_free stops at 2^31-1.
  door.local_console("    Free Disk Space = " + std::to_string(door.files().free_bytes()) +
                     " Bytes");
}

// Before the results are entered: the callers in the door on other nodes
// (their picks of this week are still being made) and a week whose picking
// is still open are named, and the sysop says whether to go on. Nothing is
// asked when nobody else is in and picking is locked.
bool ready_for_results(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const auto& config = visit.session.config;
  const std::vector<session::CallerInDoor> others = session::callers_in_door(door.files());
  auto now = config;
  now.visit_stamp = (door.date_yymmdd() + door.time_hhmm()).substr(0, 8);
  const bool picking_open = !config.lock_state.is(session::LockState::locked) &&
                            !week_picks::lock_deadline_passed(now).value_or(false);
  if (others.empty() && !picking_open) return true;
  door.newline();
  if (!others.empty()) {
    door.display_line("@X0ECallers in the door on other nodes:");
    for (const session::CallerInDoor& caller : others) {
      door.display_line("@X0F   Node " + std::to_string(caller.node) + "  @X0B" + caller.name);
    }
  }
  if (picking_open) {
    door.display_line("@X0CPicking is still open: the deadline (" + config.lock_text +
                      ") is not reached.");
  }
  door.newline();
  door.display("@X0EEnter the results now? (Y/N) > ");
  return door.input_line() == "Y";
}

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// A refusal of R: its lines, then press_enter.
MenuNext refuse(services::DoorServices& door) {
  door.press_enter();
  return MenuNext::leave;
}

// The refusals that come before any question: a run on another node, the
// Auto-Magic mode, the season's end, too little disk space. true when R is
// refused (told, and Enter waited for).
bool refuse_results(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  auto& session = visit.session;
  const auto& config = session.config;
  // A run under way on another node is waited for; once it is done there
  // is nothing left to enter for this week.
  if (catch_up_with_other_run(visit)) {
    door.newline();
    door.display_line(kProcessedElsewhere);
  } else if (session.auto_magic()) {
    visit_state::clear_if_ansi(door, session);
    door.display_line("@X0CThe door is set in Auto-Magic Mode.");
    door.newline();
    door.display_line("@X0AYou can not manually run maintenance.");
    door.newline();
  } else if (config.lock_time == kSeasonOverLockTime) {
    visit_state::clear_if_ansi(door, session);
    door.display_line("@X0EThe season is over. Go have a beer!");
  } else if (const RunSpace space = run_space(door.files());
             door.files().disk_free(0) < files::kDiskFloorBytes || !space.enough()) {
    // The floor, and room for what this week's run will write.
    door.newline();
    door.display("@X0CWarning!!! Low Disk Space, Notify Sysop!@X0F");
    door.newline();
    door.display_line("@X0E" + capitalised(describe_run_space(space)) + ".");
    door.log_error("R refused: " + describe_run_space(space));
  } else {
    return false;
  }
  refuse(door);
  return true;
}

// Next week's file, or the season's end: without the file the sysop may end
// the season, and "Y" (that answer, or what followed "R " on the command
// line) is asked once more. false when the sysop declines.
bool settle_next_week(visit_state::Visit& visit, std::string_view end_season) {
  services::DoorServices& door = visit.door;
  auto& session = visit.session;
  const week_files::NextWeek next = week_files::next_week_file_name(session.config);
  if (door.files().system().is_directory(door.files().resolve_name(next.file_name))) {
    door.fatal_error(next.file_name + " is a directory, not the week file of week " +
                     std::to_string(next.number));
  }
  if (!door.files().exists(next.file_name)) {
    door.newline();
    door.display_line("@X0C\"" + next.file_name + "\" @X0EDoes not exist! @X0FCreate Week " +
                      services::int_text(next.number) + "'s data with the Zimro Utility.");
    door.newline();
    door.display("@X0CDo you want to end this season? (Y/N) > ");
    if (door.input_line() != "Y") return false;
    end_season = "Y";
  }
  if (end_season == "Y") {
    door.newline();
    door.display("@X8CARE YOU SURE??? > ");
    if (door.input_line() != "Y") return false;
    session.season_ending = true;
  }
  // Read now, so a damaged next week stops the door before results are typed.
  if (!session.season_ending) {
    week_files::read_week_file(door.files(), next.file_name, week_files::kNextWeekLoad);
  }
  return true;
}

// The results typed, checked once more and run.
MenuNext enter_and_run(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  WeekRunValues values;
  values.week_high = 0;
  enter_results(visit, values);
  const std::string confirmed = confirm_results(visit);
  if (door.session_over()) {
    // Gone before the results were confirmed: what results.tmp holds (the
    // answers at hand, "N" for the games not reached) is no week's results.
    door.files().remove(week_files::kResultsEntryFile);
    return MenuNext::leave;
  }
  if (confirmed != "Y") return MenuNext::stay;
  visit_state::clear_if_ansi(door, visit.session);
  run_weekly_processing(visit, values);
  return MenuNext::stay;
}

}  // namespace

MenuNext results_command(visit_state::Visit& visit, std::string_view end_season) {
  services::DoorServices& door = visit.door;
  if (refuse_results(visit)) return MenuNext::leave;
  // The week's games are checked before any result is typed for them.
  check_teams_of_week(visit);
  if (!settle_next_week(visit, end_season)) return MenuNext::leave;
  if (!door.files().exists(week_files::kWeeklyWinnersFile)) {
    door.display_line("@X0CError, the file Weekly.VPM does not exist!");
    return refuse(door);
  }
  if (!ready_for_results(visit)) return MenuNext::stay;
  return enter_and_run(visit);
}

void maintenance_menu(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  auto& session = visit.session;
  visit_state::save_player(visit, visit.caller);
  session.team_loading = false;
  if (!session.sysop_rights) return;
  do {
    session.team_loading = false;
    show_menu(visit);
    door.newline();
    door.display(" @X0A   Maintenance Command > ");
    std::string line = door.input_line();
    const std::string command_word = services::next_word(line).command_word;
    if (command_word.empty()) continue;
    MenuNext next = MenuNext::stay;
    switch (command_word[0]) {
      case 'R':
        next = results_command(visit, line);
        break;
      case 'Q':
        next = MenuNext::leave;
        break;
      case 'E':
        edit_points(visit);
        break;
      case 'U':
        list_user_status(visit);
        break;
      case 'L':
        toggle_lock(visit);
        break;
      case 'C':
        change_user(visit);
        break;
      default:
        door.newline();
        door.display("$RED$That's not on the menu!");
        door.newline();
        door.press_enter();
        break;
    }
    if (next == MenuNext::leave) return;
  } while (!door.session_over() && door.minutes_left() >= 1);
}

}  // namespace pool::maintenance
