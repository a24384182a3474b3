#include "door/visit_flow.h"

#include <exception>
#include <optional>

#include "door/enrolment_screens.h"
#include "door/main_menu.h"
#include "door/program_title.h"
#include "files/door_files.h"
#include "files/letter_case.h"
#include "maintenance/automatic_cycle.h"
#include "maintenance/hall_of_fame.h"
#include "maintenance/maint_file.h"
#include "maintenance/season_reset.h"
#include "players/caller_place.h"
#include "players/player_record.h"
#include "session/callers_in_door.h"
#include "session/commit_paths.h"
#include "session/configuration_check.h"
#include "session/player_name.h"
#include "session/session.h"
#include "visit_state/player_file.h"
#include "visit_state/visit.h"
#include "week_files/league_teams.h"
#include "week_files/week_file_names.h"
#include "week_files/week_file_store.h"

namespace pool::door {

namespace {

constexpr std::size_t kTeamRecordNameChars = 14;  // week files' names as team records keep them
constexpr const char* kTeamRecordMark = "A";      // picks position 1 of a team's record

// A team's name would take over the team's record in pool.vpm (its wins,
// losses and ties sit in the tie-breaker fields) and put it on the roster.
bool names_a_team(files::DoorFiles& files, const std::string& name) {
  if (!files.exists(week_files::kLeagueTeamsFile)) return false;
  for (const std::string& team : week_files::read_league_teams(files)) {
    if (week_files::league_has_team({team, team.substr(0, kTeamRecordNameChars)}, name)) {
      return true;
    }
  }
  return false;
}

[[noreturn]] void refuse_name(services::DoorServices& door) {
  door.local_console("Caller refused: the board's name \"" + door.caller_name() +
                     "\" cannot be a player's name");
  door.display_line("$RED$Sorry, your name on this board cannot be used as a player's name.");
  door.display_line("@X0CPlease ask the sysop to change it.");
  door.press_enter();
  door.stop(0);
}

// Below the disk floor the visit does not begin.
void refuse_low_disk(services::DoorServices& door) {
  if (door.files().disk_free(0) < files::kDiskFloorBytes) {
    const std::int64_t free_bytes = door.files().free_bytes();
    door.log_error("Insufficient free disk space: " +
                   (free_bytes < 0 ? std::string("the free space cannot be had")
                                   : std::to_string(free_bytes) + " bytes free") +
                   ", the door needs " + std::to_string(files::kDiskFloorBytes));
    door.display_line("Insufficient Free Disk Space!  @X0CNotify SYSOP!!!");
    door.press_enter();
    door.stop(0);
  }
}

// own_name from the board's name; a name no player can have ends the visit.
void take_caller_name(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  // The name as the characters it is: colour codes and macros out before it
  // is looked up, stored or shown to anyone.
  session.own_name = session::plain_player_name(door.caller_name());
  files::upcase(session.own_name);
  if (!session::usable_player_name(session.own_name) ||
      names_a_team(door.files(), session.own_name)) {
    refuse_name(door);
  }
  session.season_ending = false;
  session.new_player = false;
  door.program_title = std::string(kProgramTitle);
}

// What a node killed in the middle of a change left behind: first a run's
// files committed half-way, completed or undone, then the rest.
void recover_interrupted_changes(services::DoorServices& door) {
  switch (door.files().finish_interrupted_commit(
      [&door] { return session::commit_paths(door.files(), door.config_file_name()); })) {
    case files::CommitRecovery::completed:
      door.log_error(std::string("The files of a run cut short were completed from ") +
                     files::kJournalFile);
      break;
    case files::CommitRecovery::undone:
      door.log_error("The files of a run cut short were left as they were before it");
      break;
    case files::CommitRecovery::nothing:
      break;
  }
  door.files().clean_up_leftovers({players::kRosterBackup});
}

// The configuration and options.def into memory; a line the door would
// misread (an empty BBS name too) stops it now, naming the line: exit 99 and
// a report in $door.err.
void read_settings(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  session::read_configuration(door.files(), door.config_file_name(), session.config);
  if (auto error = session::configuration_error(session.config, door.config_file_name())) {
    door.fatal_error(*error);
  }
  session.config.remote_sysop = files::upper(session.config.remote_sysop.text());
  session::read_options(door.files(), session.options);
}

// Sysop rights by security level or by the remote maintenance name.
// "NONAME" names nobody, so a caller who signs up as NONAME gets nothing.
// The caller's whole name must be line 14: compared in the 25 characters
// line 14 keeps, a longer name that begins with it would get in too.
void settle_sysop_rights(visit_state::Visit& visit) {
  session::Session& session = visit.session;
  session.sysop_rights = visit.door.caller_security() >= session.options.sysop_level ||
                         (!session.config.remote_sysop.is(session::RemoteSysop::nobody) &&
                          session.own_name == session.config.remote_sysop.text());
}

// The full-screen layout, unless a caller without graphics answers N.
void ask_screen_mode(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  door.clear_screen();
  session.ansi_mode = true;
  if (!door.caller_graphics()) {
    door.display_line("This door uses extensive Ansi Graphics and plays easier in Color.");
    door.display("Do you have an Ansi Driver Loaded? Enter=Y >");
    if (door.input_line().starts_with('N')) session.ansi_mode = false;
    door.newline();
  }
  door.set_full_screen(session.ansi_mode);
}

// The welcome screen and the banner (an empty BBS name stopped the door in
// read_settings).
void show_welcome(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  const bool ansi = session.ansi_mode;
  visit_state::clear_if_ansi(door, session);
  if (ansi) door.display_file(session.config.welcome_screen);

  if (ansi) door.cursor_to(14, 17);
  door.display_line("@X0FVexlowpickmaster - Version 3.0");
  if (ansi) door.cursor_to(32, 20);
  door.display_line("$BLUE$SYSOP:  " + session.config.sysop_name);
}

void greet(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  refuse_low_disk(door);
  take_caller_name(visit);
  recover_interrupted_changes(door);
  read_settings(visit);
  settle_sysop_rights(visit);
  ask_screen_mode(visit);
  show_welcome(visit);

  session.config.visit_stamp = (door.date_yymmdd() + door.time_hhmm()).substr(0, 8);
  door.newline();
  door.newline();
  session.team_loading = false;
  door.press_enter();
}

// Loads or enrols the caller and runs what is due before the menu.
void settle_in(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  if (session.config.current_week == 0) {
    maintenance::season_reset(visit);
    session.team_loading = false;
  }
  // A damaged roster or player file stops the visit before the caller is
  // looked up (and perhaps enrolled afresh over the damage): files this
  // door did not leave as they are are checked whole first. Either way the
  // caller's place is known, so the look-up need not walk the file.
  const players::CallerPlace place = players::locate_caller(door.files(), session.own_name);
  visit.caller = visit_state::find_or_enrol_player(visit, session.own_name, visit.prompts,
                                                   {place.at, place.absent});
  // A team that teams.all does not list is known by its record's mark.
  if (!session.new_player && visit.caller.record.picks[0] == kTeamRecordMark) refuse_name(door);
  if (!session.new_player) {
    // A node killed between a new record and its roster line left the
    // caller off the roster, where the weekly run would never score him.
    // (The check or the index read it a moment ago; lines are only ever
    // added.)
    if (!place.on_roster) visit_state::add_to_roster(visit);
    maintenance::automatic_cycle_check(visit);
  } else if (session.auto_magic()) {
    maintenance::read_maint_file(visit);
  }
  // The cycle check may have run the week: the caller's record as it left it.
  visit.caller = visit_state::find_or_enrol_player(visit, session.own_name, visit.prompts,
                                                   {visit.caller.number});
}

// Writes the caller's own record back last.
void save_caller(visit_state::Visit& visit) { visit_state::save_player(visit, visit.caller); }

[[noreturn]] void close_visit(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  visit_state::clear_if_ansi(door, session);
  if (session.auto_magic() && door.files().exists(maintenance::kHallOfFame)) {
    door.display("@X0EView the Hall of Fame? [ENTER=N] ");
    if (door.input_line() == "Y") {
      door.display_file(maintenance::kHallOfFame);
      door.press_enter();
    }
  }
  visit_state::clear_if_ansi(door, session);
  door.display_file(session.config.closing_screen);
  // A board that clears the screen the moment the door ends (ENiGMA) would
  // wipe the closing screen before anyone reads it: the sysop may ask for
  // an Enter first. A caller who has gone is not waited for.
  if (door.settings().closing_enter && !door.session_over()) door.press_enter();
  door.return_to_board();
}

}  // namespace

int run_door_visit(services::DoorServices& door) {
  session::Session session;
  visit_state::Visit visit{door, session};
  EnrolmentScreens screens(visit);
  visit.prompts = &screens;
  // Other nodes see who is in the door here until the visit ends.
  std::optional<session::InTheDoor> inside;
  try {
    try {
      greet(visit);
      // A caller who is gone before the record was loaded has nothing to save.
      if (!door.session_over()) {
        inside.emplace(door.files(), door.node(), session.own_name);
        settle_in(visit);
        run_main_menu(visit);
        save_caller(visit);
      }
      close_visit(visit);
    } catch (const files::DoorExit&) {
      throw;
    } catch (const std::exception& fault) {
      door.fatal_error(std::string("Run-time fault: ") + fault.what());
    }
  } catch (const files::DoorExit& exit) {
    return exit.code;
  }
}

}  // namespace pool::door
