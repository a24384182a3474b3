#include "maintenance/change_user.h"

#include "door/services/text_ops.h"
#include "players/player_file.h"

namespace pool::maintenance {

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
    players::find_or_enrol_player(visit);
    if (session.report_missing == "0") {
      session.lookup_name = session.own_name;
      players::find_or_enrol_player(visit);
    }
  }
  session.report_missing = "N";
  door.pause_if_needed();
}

}  // namespace pool::maintenance
