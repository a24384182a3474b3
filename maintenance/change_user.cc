#include "maintenance/change_user.h"

#include <string>

#include "files/letter_case.h"
#include "players/roster.h"
#include "visit_state/player_file.h"

namespace pool::maintenance {
namespace {

// Only a player can be taken over. A team's record shares pool.vpm and its
// tie-breaker fields hold the team's wins, losses and ties, so picking for
// it would change the team's record.
bool on_roster(door::files::DoorFiles& files, const std::string& name) {
  for (std::string line : players::read_roster(files)) {
    door::upcase(line);
    if (line == name) return true;
  }
  return false;
}

}  // namespace

void change_user(Visit& visit) {
  door::DoorServices& door = visit.door;
  door::session::Session& session = visit.session;
  session.report_missing = "Y";
  door.newline();
  door.display_line("$YELLOW$Current name in use is " + session.lookup_name);
  door.display("$YELLOW$Change to what user name? ");
  door.input_buffer.clear();
  door.edit_field(26, true, false);
  door.newline();
  door.newline();
  std::string name = door.input_buffer;
  door::upcase(name);
  if (!name.empty()) {
    players::save_player(visit);
    session.lookup_name = name;
    if (on_roster(door.files(), name)) {
      players::find_or_enrol_player(visit);
    } else {
      if (visit.prompts) visit.prompts->name_missing(visit);
      session.report_missing = "0";
    }
    if (session.report_missing == "0") {
      session.lookup_name = session.own_name;
      players::find_or_enrol_player(visit);
    }
  }
  session.report_missing = "N";
  door.pause_if_needed();
}

}  // namespace pool::maintenance
