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
bool on_roster(files::DoorFiles& files, const std::string& name) {
  for (std::string line : players::read_roster(files)) {
    files::upcase(line);
    if (line == name) return true;
  }
  return false;
}

// The name of the record in memory; the sysop's own in full (the record
// holds it cut to 25 characters).
std::string name_in_use(const visit_state::Visit& visit) {
  const std::string& own_name = visit.session.own_name;
  return visit.caller.record.name == players::stored_form(own_name) ? own_name
                                                                    : visit.caller.record.name;
}

}  // namespace

void change_user(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  door.newline();
  door.display_line("$YELLOW$Current name in use is " + name_in_use(visit));
  door.display("$YELLOW$Change to what user name? ");
  std::string name = door.edit_field(26, true, false);
  door.newline();
  door.newline();
  files::upcase(name);
  if (!name.empty()) {
    visit_state::save_player(visit, visit.caller);
    std::optional<visit_state::FoundPlayer> found;
    if (on_roster(door.files(), name)) found = visit_state::find_player(door.files(), name);
    if (found) {
      // The visit goes on as that player's.
      visit.caller = visit_state::handle_of(door.files(), std::move(*found));
    } else {
      if (visit.prompts) visit.prompts->name_missing(name);
      visit.caller = visit_state::find_or_enrol_player(visit, session.own_name, visit.prompts,
                                                       {visit.caller.number});
    }
  }
  door.pause_if_needed();
}

}  // namespace pool::maintenance
