#include "players/player_file.h"

#include <string>

namespace pool::players {

void blank_player(Visit& visit) { visit.current = blank_record(); }

void find_or_enrol_player(Visit& visit) {
  door::files::DoorFiles& files = visit.door.files();
  door::session::Session& session = visit.session;
  PlayerStore store(files);

  NameLookup lookup = store.find(session.lookup_name);
  if (lookup.found) {
    visit.current = std::move(lookup.record);
    visit.current_record_no = *lookup.found;
    return;
  }
  if (session.report_missing == "Y") {
    if (visit.prompts) visit.prompts->name_missing(visit);
    session.report_missing = "0";
    return;
  }

  if (visit.prompts) visit.prompts->before_enrolment(visit);
  PlayerRecord record = blank_record();
  record.name = std::string(stored_form(session.lookup_name));
  bool created = false;
  std::int32_t record_no = 0;
  {
    // The slot is chosen, the record written and then its roster line
    // added in one hold of the lock, so no node takes the same slot and no
    // roster name is ever without its record.
    door::files::FileLock held = files.lock_exclusive();
    record_no = store.enrol(record, &created);
    if (!created) {
      // Another node enrolled the name meanwhile: that record is the one.
      if (std::optional<PlayerRecord> theirs = store.read(record_no)) record = std::move(*theirs);
    }
    add_to_roster(visit);
  }
  visit.current = std::move(record);
  visit.current_record_no = record_no;
  if (visit.prompts) visit.prompts->after_enrolment(visit);
}

void save_player(Visit& visit) {
  PlayerStore(visit.door.files()).write(visit.current_record_no, visit.current);
}

void add_to_roster(Visit& visit) { add_roster_name(visit.door.files(), visit.session.own_name); }

}  // namespace pool::players
