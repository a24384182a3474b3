#include "maintenance/user_status_listing.h"

#include <string>
#include <vector>

#include "files/text_file.h"
#include "files/text_reader.h"
#include "players/roster.h"
#include "visit_state/player_file.h"
#include "visit_state/visit.h"

namespace pool::maintenance {

void list_user_status(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  const std::vector<std::string> roster = players::read_roster(door.files());
  files::TextFile listing(door.files());
  listing.assign(kUserStatusFile);
  listing.create();
  listing.write_line("");
  listing.write_line("                      @X0ECurrent User Status Listing");
  listing.write_line("");
  listing.write_line("@X0C                     Name         @X0FPlayed This Week");
  for (const std::string& name : roster) {
    const std::string played =
        visit_state::find_or_enrol_player(visit, name, visit.prompts).record.played;
    // Each field holds its colour code and is filled with blanks in front.
    listing.write_line(files::right_aligned("@X0A" + name, 35) +
                       files::right_aligned((played == "Y" ? "@X09" : "@X0C") + played, 15));
  }
  listing.close();

  visit_state::clear_if_ansi(door, session);
  door.display_file(kUserStatusFile);
  door.files().remove(kUserStatusFile);
  door.press_enter();
}

}  // namespace pool::maintenance
