#include "door/enrolment_screens.h"

#include <string>

#include "players/player_record.h"
#include "session/session.h"
#include "visit_state/visit.h"

namespace pool::door {

void EnrolmentScreens::name_missing(std::string_view lookup_name) {
  visit_state::Visit& visit = visit_;
  services::DoorServices& door = visit.door;
  door.display_line("$RED$" + std::string(lookup_name) + "@X0E not found!");
  door.press_enter();
  visit_state::clear_if_ansi(door, visit.session);
}

void EnrolmentScreens::enrolled(std::string_view lookup_name) {
  visit_state::Visit& visit = visit_;
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  const std::int16_t week = session.config.current_week;
  if (week >= 1) door.beep();
  if (week != 0) {
    if (!session.team_loading) {
      visit_state::clear_if_ansi(door, session);
      session.new_player = true;
      show_new_player_letter(visit);
    }
    door.newline();
  }
  if (session.team_loading && !session.auto_magic()) {
    door.display_line("@X0EAdding Team @X0C" + std::string(lookup_name));
  }
}

void EnrolmentScreens::after_enrolment() {
  if (visit_.session.config.current_week >= 1) visit_.door.press_enter();
}

void show_new_player_letter(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  const session::Session& session = visit.session;
  door.display_line("@X0EYou wander to the back room, as the door creeks open you are greeted");
  door.display_line("by a stout gentleman. \"Come on in, I have been expecting you.\"");
  door.newline();
  door.display_line("\"I have an envelope here for you.\"");
  door.newline();
  door.display_line("You open the envelope and find a letter which reads...");
  door.newline();
  door.display_line("@X0B        Dear " + session.own_name);
  door.newline();
  door.display_line("    Tavik will take good care of you. If you need anything just");
  door.display_line("    ask for help. I am also leaving you some money to help you out.");
  door.display_line("    Don't lose it all!");
  door.newline();
  door.display_line(std::string(27, ' ') + session.config.sysop_name);
  door.newline();
  door.newline();
  static_assert(players::kStartingCash == 1000, "the letter hands over $1000");
  door.display_line("@X0ETaped to the back of the letter you find@X0C $1000 @X0Ein cash!!!");
  door.newline();
  door.press_enter();
  door.newline();
  if (session.auto_magic()) {
    door.display_line("@X0AThis pool is running on random games picked by the computer.");
  } else {
    door.display_line("@X0AThis is a \"REAL TIME\" sports pool door!");
  }
  door.newline();
  if (session.auto_magic()) {
    door.display_line("@X09A Team's win loss record is used in calculating the winner.");
  }
  door.newline();
  door.display_line("$RED$Please read the On-Line help so you understand the rules here!");
  door.newline();
}

}  // namespace pool::door
