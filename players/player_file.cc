#include "players/player_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/services/record_file.h"
#include "door/services/text_file.h"

namespace pool::players {

namespace {

constexpr int kScanBuffer = 100;  // records per buffer while looking a name up
constexpr int kSaveBuffer = 1;    // a save touches one record only

// Names are stored cut to 25 characters, so that is the form compared.
std::string_view stored_form(std::string_view name) { return name.substr(0, kNameLength); }

struct Lookup {
  std::optional<std::int32_t> found;  // record number of the name
  std::optional<std::int32_t> free;   // first "*" record in file order
};

// The one place that finds a name in pool.vpm: scans from record 0 to the
// last whole record. The current record and its number follow the scan, so
// on a find they are the player's.
Lookup look_up_name(Visit& visit, door::RecordFile& file, std::string_view name) {
  Lookup result;
  file.seek(0);
  std::string bytes;
  for (;;) {
    const std::int32_t record_no = file.position();
    if (!file.read(&bytes)) break;
    std::optional<PlayerRecord> record = decode_record(bytes);
    if (!record) continue;
    visit.current_record_no = record_no;
    visit.current = std::move(*record);
    if (visit.current.name == "*" && !result.free) result.free = record_no;
    if (visit.current.name == name) {
      result.found = record_no;
      break;
    }
  }
  return result;
}

void show_new_player_letter(Visit& visit) {
  door::DoorServices& door = visit.door;
  const door::session::Session& session = visit.session;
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

}  // namespace

void blank_player(Visit& visit) { visit.current = blank_record(); }

void find_or_enrol_player(Visit& visit) {
  door::DoorServices& door = visit.door;
  door::session::Session& session = visit.session;

  if (!door.file_exists(kPlayerFile)) door.create_empty_file(kPlayerFile);
  door::RecordFile file(door);
  file.open(kPlayerFile, kScanBuffer, static_cast<int>(kRecordSize));

  const Lookup lookup = look_up_name(visit, file, stored_form(session.lookup_name));
  if (lookup.found) {
    file.close();
    return;
  }

  if (session.report_missing == "Y") {
    door.display_line("$RED$" + session.lookup_name + "@X0E not found!");
    session.report_missing = "0";
    door.press_enter();
    door::session::clear_if_ansi(door, session);
    file.close();
    return;
  }

  const std::int16_t week = session.config.current_week;
  if (week >= 1) door.beep();
  if (week != 0) {
    if (session.team_loading == "N") {
      door::session::clear_if_ansi(door, session);
      session.new_player = "Y";
      show_new_player_letter(visit);
    }
    door.newline();
  }
  if (session.team_loading == "Y" && !session.auto_magic()) {
    door.display_line("@X0EAdding Team @X0C" + session.lookup_name);
  }
  add_to_roster(visit);
  if (week >= 1) door.press_enter();

  // A torn last record is not counted, so an append writes over it.
  const std::int32_t record_no = lookup.free ? *lookup.free : file.record_count();
  blank_player(visit);
  visit.current.name = std::string(stored_form(session.lookup_name));
  visit.current_record_no = record_no;
  file.seek(record_no);
  file.write(encode_record(visit.current));
  file.close();
}

void save_player(Visit& visit) {
  door::RecordFile file(visit.door);
  file.open(kPlayerFile, kSaveBuffer, static_cast<int>(kRecordSize));
  file.seek(visit.current_record_no);
  file.write(encode_record(visit.current));
  file.close();
}

void add_to_roster(Visit& visit) {
  door::DoorServices& door = visit.door;
  // Roster lines are read as 25 characters, so a longer name is compared
  // in that form too.
  const std::string_view own_name = visit.session.own_name;
  const std::string_view own_key = stored_form(own_name);

  door::TextFile backup(door);
  backup.assign(kRosterBackup);
  if (door.file_exists(kRosterFile)) {
    door::TextFile roster(door);
    roster.assign(kRosterFile);
    roster.open_read();
    if (door.file_exists(kRosterBackup)) door.delete_file(kRosterBackup);
    backup.create();
    while (!roster.at_end()) {
      const std::string line = roster.read_line(kNameLength);
      if (line == own_key) {
        roster.close();
        backup.close();
        door.delete_file(kRosterBackup);
        return;
      }
      backup.write_line(line);
    }
    backup.write_line(own_name);
    roster.close();
    backup.close();
    // The rename below replaces users.vpm in one step, so no other node
    // ever finds the roster missing.
  } else {
    backup.create();
    backup.write_line(own_name);
    backup.close();
  }
  door.rename_file(kRosterBackup, kRosterFile);
}

}  // namespace pool::players
